// The cable pulled in the middle of a long exchange, over a real pty: tavolictl against
// tavoli-phonesim hanging up in the middle of a phonebook reading, of the second part of a
// long message and of the third segment of a melody. The command ends at once and without
// burning the processor, says what happened, keeps what it had, and a later run on a phone
// plugged in again works.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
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

constexpr const char* kLostDevice = "Spojenie s telefónom sa prerušilo (zariadenie odpojené)";

double ChildrenCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct TimedRun {
  RunResult result;
  double wall_seconds;
  double cpu_seconds;
};

// tavolictl with its own data directory on the device of a simulated phone.
TimedRun Tavolictl(const testing::TempDir& dir, const std::string& device,
                   const std::vector<std::string>& args) {
  std::vector<std::string> argv = {BuiltProgram("src/cli/tavolictl"), "--data-dir", dir.path(),
                                   "--device", device};
  argv.insert(argv.end(), args.begin(), args.end());
  const double cpu = ChildrenCpuSeconds();
  const auto started = std::chrono::steady_clock::now();
  TimedRun run{RunProgram(argv), 0, 0};
  run.wall_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  run.cpu_seconds = ChildrenCpuSeconds() - cpu;
  return run;
}

TEST(PulledCable, ALongExchangeEndsAtOnceSaysSoAndTheNextConnectionWorks) {
  testing::TempDir dir;
  std::string melody(500, '\0');  // five segments of the write
  for (std::size_t i = 0; i < melody.size(); ++i) melody[i] = static_cast<char>(i * 3);
  const std::string melody_file = dir.File("tune.mid");
  testing::WriteFileBytes(melody_file, melody);

  struct Case {
    const char* name;
    std::string hangup;  // the scenario's hang-up fault, as JSON
    std::vector<std::string> args;
    std::string out;  // what the cut-short run still prints
  } cases[] = {
      {"phonebook read, position 8 of SM",
       R"({"command": "+CPBR", "occurrence": 8, "after_bytes": 5})",
       {"phonebook", "read", "SM"},
       "\"SM\",1,\"Jano\",\"'+421905123456\",\"!\",145\n"
       "\"SM\",7,\"Mäsiar Peter\",\"'0905111222\",\" \",129\n"},
      {"SMS send, the second part right after its prompt",
       R"({"command": "+CMGS", "occurrence": 2})",
       {"sms", "send", "--to", "+421900000001", "--text", std::string(400, 'x')},
       ""},
      {"object write, the third segment",
       R"({"command": "^SBNW", "occurrence": 3, "after_bytes": 2})",
       {"object", "write", "mid", "5", melody_file},
       ""},
  };
  for (const Case& c : cases) {
    const std::string scenario = dir.File("hangup.json");
    testing::WriteFileBytes(scenario, R"({"faults": {"hangup": )" + c.hangup + "}}");
    {
      SimulatedPhoneProcess phone({"--scenario", scenario, "--baud", "19200"});
      ASSERT_EQ(phone.path().rfind("/dev/", 0), 0u) << "row: " << c.name << ": " << phone.path();
      const TimedRun run = Tavolictl(dir, phone.path(), c.args);
      EXPECT_EQ(run.result.status, 1) << "row: " << c.name;
      EXPECT_EQ(run.result.out, c.out) << "row: " << c.name;
      EXPECT_NE(run.result.err.find(kLostDevice), std::string::npos)
          << "row: " << c.name << ": " << run.result.err;
      // No waiting out a time-out on the dead line, and no spinning on it either.
      EXPECT_LT(run.wall_seconds, 5.0) << "row: " << c.name;
      EXPECT_LT(run.cpu_seconds, 0.5 * run.wall_seconds + 0.5) << "row: " << c.name;
    }

    // The phone plugged in again (a new simulated phone): the same command goes through.
    SimulatedPhoneProcess phone({"--baud", "19200"});
    const TimedRun again = Tavolictl(dir, phone.path(), c.args);
    EXPECT_EQ(again.result.status, 0) << "row: " << c.name << ": " << again.result.err;
    EXPECT_EQ(again.result.err.find(kLostDevice), std::string::npos) << "row: " << c.name;
    if (c.args.front() == "object") {
      const TimedRun read = Tavolictl(dir, phone.path(), {"object", "read", "mid", "5"});
      EXPECT_EQ(read.result.out, melody) << "row: " << c.name << ": the melody is there whole";
    }
    EXPECT_EQ(phone.Stop(), 0) << "row: " << c.name;
  }
}

}  // namespace
}  // namespace tavoli
