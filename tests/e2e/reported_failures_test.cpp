// Failures tavolictl must explain, over a real pty with the simulated phone: what was done
// before the phone refused, and the phone's own reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/simulated_phone_process.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

using testing::BuiltProgram;
using testing::RunProgram;
using testing::RunResult;
using testing::SimulatedPhoneProcess;

struct Ctl {
  explicit Ctl(const std::vector<std::string>& phone_options) : phone(phone_options) {}
  RunResult Run(std::vector<std::string> args, const std::string& input = {}) {
    std::vector<std::string> argv = {BuiltProgram("src/cli/tavolictl"), "--data-dir", dir.path(),
                                     "--device", phone.path()};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, input);
  }
  SimulatedPhoneProcess phone;
  testing::TempDir dir;
};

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

}  // namespace
}  // namespace tavoli
