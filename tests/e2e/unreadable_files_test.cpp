// tavolictl over a real pty when the file it is given is no list: nothing reaches the phone
// that would empty a storage, and the path is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/folder_lock.h"
#include "support/ctl_over_simulated_phone.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

using testing::RunResult;
using Ctl = testing::CtlOverSimulatedPhone;

constexpr const char* kSim =
    "\"SM\",1,\"Jano\",\"'+421905123456\",\"!\",145\n"
    "\"SM\",7,\"Mäsiar Peter\",\"'0905111222\",\" \",129\n"
    "\"SM\",9,\"Zuzka\",\"'+421244556677\",\" \",145\n";

TEST(UnreadableFiles, APhonebookWriteOfNoListSendsNothingAndSaysWhy) {
  Ctl ctl;
  const std::string folder = ctl.dir.File("lists");
  std::filesystem::create_directory(folder);
  const std::string other = ctl.dir.File("me_only.csv");
  testing::WriteFileBytes(other, "\"ME\",1,\"Mama\",\"'0244001122\",\" \",129\r\n");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* said;
  };
  const Case cases[] = {
      {"a folder", {"phonebook", "write", folder, "SM"}, "priečinok"},
      {"a device", {"phonebook", "write", "/dev/zero", "SM"}, "/dev/zero"},
      {"a file without SM entries", {"phonebook", "write", other, "SM"}, "--allow-erase"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult run = ctl.Run(c.args);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.args[2]), std::string::npos) << "the path is named: " << run.err;
  }
  const RunResult back = ctl.Run({"phonebook", "read", "SM"});
  EXPECT_EQ(back.out, kSim) << "the SIM's entries are all there";

  const RunResult allowed = ctl.Run({"phonebook", "write", other, "SM", "--allow-erase"});
  EXPECT_EQ(allowed.status, 0) << allowed.err;
  EXPECT_EQ(ctl.Run({"phonebook", "read", "SM"}).out, "") << "asked for, the storage is emptied";
  ASSERT_EQ(ctl.phone.Stop(), 0);
}

TEST(UnreadableFiles, AnObjectWriteTakesNoMoreThanTheWindowSends) {
  Ctl ctl;
  const std::string big = ctl.dir.File("big.bmp");
  testing::WriteFileBytes(big, std::string(20001, 'B'));
  for (const std::string& file : {big, std::string("/dev/zero")}) {
    SCOPED_TRACE(file);
    const RunResult run = ctl.Run({"object", "write", "bmp", "1", file});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("20000"), std::string::npos) << run.err;
  }
  ASSERT_EQ(ctl.phone.Stop(), 0);
}

TEST(UnreadableFiles, ASecondTavoliOnTheFolderIsToldAndChangesNothing) {
  Ctl ctl;
  const FolderLock window = FolderLock::Take(ctl.dir.path());
  ASSERT_EQ(window.state(), FolderLock::State::kHeld);
  const RunResult run = ctl.Run({"phonebook", "read", "AD"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("používa iný spustený Tavoli"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(ctl.dir.File("TAVOLI.DBF"))) << "no table was made";
  ASSERT_EQ(ctl.phone.Stop(), 0);
}

}  // namespace
}  // namespace tavoli
