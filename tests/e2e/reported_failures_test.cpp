// Failures tavolictl must explain, over a real pty with the simulated phone: what was done
// before the phone refused, and the phone's own reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ctl_over_simulated_phone.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

using testing::RunResult;

using Ctl = testing::CtlOverSimulatedPhone;

// The SIM's storage holds 13 messages, of which 9 and 11 are free: a text of three parts
// gets two of them stored before the phone says its memory is full.
TEST(ReportedFailures, ALongMessageStoredInPartSaysWhichPartsAndWhy) {
  testing::TempDir scenario;
  const std::string file = scenario.File("thirteen.json");
  testing::WriteFileBytes(file, R"({"messages": {"sm": {"slots": 13}}})");
  Ctl ctl({"--scenario", file});
  const RunResult run =
      ctl.Run({"sms", "store", "--to", "0900000001", "--text", std::string(400, 'a')});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Uložené časti 1/3 (SM 9), 2/3 (SM 11)."), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Dôvod: memory full"), std::string::npos) << run.err;
  ASSERT_EQ(ctl.phone.Stop(), 0);
}

// A SIM that waits for its PIN: the first command of any run asks for it, reads included.
TEST(ReportedFailures, AWaitingPinIsAskedForBeforeAnyRead) {
  Ctl ctl({"--scenario", "pin"});
  const RunResult cancelled = ctl.Run({"phonebook", "read", "SM"}, "");
  EXPECT_EQ(cancelled.status, 1);
  EXPECT_NE(cancelled.err.find("SIM PIN"), std::string::npos) << cancelled.err;
  const RunResult read = ctl.Run({"phonebook", "read", "SM"}, "1234\n");
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_NE(read.out.find("\"SM\",1,"), std::string::npos) << read.out;
  EXPECT_EQ(read.err.find("1234"), std::string::npos) << "the code is never shown";
  ASSERT_EQ(ctl.phone.Stop(), 0);
}

// Entries a sending cannot place are named before it starts: a second line of a place (the
// first in list order is written), an index past the storage's 250, a name past its 14.
TEST(ReportedFailures, EntriesASendingSkipsAreNamed) {
  Ctl ctl;
  const std::string file = ctl.dir.File("sm.csv");
  testing::WriteFileBytes(file,
                          "\"SM\",2,\"Prvy\",\"'0905000002\",\" \",129\n"
                          "\"SM\",2,\"Druhy\",\"'0905000003\",\" \",129\n"
                          "\"SM\",300,\"Mimo\",\"'0905000300\",\" \",129\n");
  const RunResult run = ctl.Run({"phonebook", "write", file, "SM"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("SM 2 Prvy: pozícia je v súbore viackrát"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("SM 300 Mimo: pozícia mimo 1 až 250"), std::string::npos) << run.err;

  testing::WriteFileBytes(file, "\"SM\",3,\"Meno dlhsie ako styri\",\"'0905\",\" \",129\n");
  const RunResult long_name = ctl.Run({"phonebook", "write", file, "SM", "--range", "3-3"});
  EXPECT_EQ(long_name.status, 1);
  const std::size_t warned = long_name.err.find("telefón neprijme meno dlhšie ako 14 znakov");
  const std::size_t refused = long_name.err.find("Nie je možné zapísať položku");
  ASSERT_NE(warned, std::string::npos) << long_name.err;
  EXPECT_LT(warned, refused) << "said before the write starts";
  ASSERT_EQ(ctl.phone.Stop(), 0);
}

}  // namespace
}  // namespace tavoli
