// tavolictl at over a real pty, with the simulated phone as a separate program: the whole
// road from the command line through the connection, termios and back to stdout.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "support/ctl_over_simulated_phone.h"
#include "support/run_program.h"
#include "support/simulated_phone_process.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

using testing::BuiltProgram;
using testing::RunProgram;
using testing::RunResult;
using testing::SimulatedPhoneProcess;

constexpr const char* kCommandFailed = "Chyba: Chyba pri vykonávaní príkazu\n";
constexpr const char* kLostDevice = "Spojenie s telefónom sa prerušilo (zariadenie odpojené)";

// tavolictl with an empty data directory of its own, so no settings file of the machine
// plays a part.
struct Ctl {
  testing::TempDir dir;
  RunResult At(const std::string& device, std::vector<std::string> args) {
    std::vector<std::string> argv = {BuiltProgram("src/cli/tavolictl"), "--data-dir", dir.path(),
                                     "--device", device};
    argv.insert(argv.end(), args.begin(), args.end());
    testing::RunResult run = RunProgram(argv);
    run.err = testing::CtlOverSimulatedPhone::WithoutProbeProgress(run.err);
    return run;
  }
};

TEST(AtCommand, PrintsEachReplyAndFailsWhenAnyLineFails) {
  const std::vector<std::string> tavolictl_sim = {BuiltProgram("src/cli/tavolictl"), "sim"};
  struct Case {
    const char* name;
    std::vector<std::string> phone;  // the program serving the phone; empty: tavoli-phonesim
    std::vector<std::string> lines;
    std::string out;
    int status;
    std::string err;  // the whole of stderr
  } cases[] = {
      {"identity and signal",
       {},
       {"AT+CGMI", "AT+CSQ"},
       "\nSIEMENS\n\nOK\n\n+CSQ: 17,99\n\nOK\n",
       0,
       ""},
      {"served by tavolictl sim", tavolictl_sim, {"AT+CGMM"}, "\nC35i\n\nOK\n", 0, ""},
      {"the last line fails",
       {},
       {"AT+CGMI", "AT+NOSUCH"},
       "\nSIEMENS\n\nOK\n\nERROR\n",
       1,
       kCommandFailed},
      {"every line counts, not only the last",
       {},
       {"AT+NOSUCH", "AT"},
       "\nERROR\n\nOK\n",
       1,
       kCommandFailed},
  };
  for (const Case& c : cases) {
    SimulatedPhoneProcess phone(
        {}, c.phone.empty() ? std::vector{BuiltProgram("tavoli-phonesim")} : c.phone);
    ASSERT_EQ(phone.path().rfind("/dev/", 0), 0u) << "row: " << c.name << ": " << phone.path();
    Ctl ctl;
    const RunResult run = ctl.At(phone.path(), [&] {
      std::vector<std::string> args = {"at"};
      args.insert(args.end(), c.lines.begin(), c.lines.end());
      return args;
    }());
    EXPECT_EQ(run.out, c.out) << "row: " << c.name;
    EXPECT_EQ(run.status, c.status) << "row: " << c.name;
    EXPECT_EQ(run.err, c.err) << "row: " << c.name;
    EXPECT_EQ(phone.Stop(), 0) << "row: " << c.name;
  }
}

TEST(AtCommand, FailsWithTheReasonInsteadOfHanging) {
  struct Case {
    const char* name;
    std::vector<std::string> phone_options;  // empty: no phone at all
    std::vector<std::string> args;
    std::string out;
    std::string err;
    std::chrono::seconds at_most;
  } cases[] = {
      // Ten tries of a quarter of a second and a tenth of a second of silence each.
      {"silent phone",
       {"--scenario", "silent"},
       {"--reply-timeout", "10", "at", "AT+CGMI"},
       "",
       "Modem nebol nájdený",
       std::chrono::seconds(15)},
      {"hang-up in the middle of a reply",
       {"--hangup", "+CSQ:6"},
       {"at", "AT+CGMI", "AT+CSQ", "AT+CBC"},
       "\nSIEMENS\n\nOK\n",
       kLostDevice,
       std::chrono::seconds(5)},
      {"no such device", {}, {"at", "AT"}, "", "Port nie je k dispozícii", std::chrono::seconds(5)},
      {"the advice of the window follows",
       {},
       {"at", "AT"},
       "",
       "ls /dev/ttyUSB* /dev/ttyACM*",
       std::chrono::seconds(5)},
  };
  for (const Case& c : cases) {
    std::optional<SimulatedPhoneProcess> phone;
    std::string device = "/dev/tavoli-no-such-device";
    if (!c.phone_options.empty()) {
      phone.emplace(c.phone_options);
      device = phone->path();
    }
    Ctl ctl;
    const auto started = std::chrono::steady_clock::now();
    const RunResult run = ctl.At(device, c.args);
    EXPECT_LT(std::chrono::steady_clock::now() - started, c.at_most) << "row: " << c.name;
    EXPECT_EQ(run.status, 1) << "row: " << c.name;
    EXPECT_EQ(run.out, c.out) << "row: " << c.name;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << "row: " << c.name << ": " << run.err;
  }
}

TEST(AtCommand, OpenErrorsNameTheDeviceAndWhatTheSystemSays) {
  Ctl ctl;
  // A folder: the system's own text, not a code in hex.
  const RunResult folder = ctl.At(ctl.dir.path(), {"at", "AT"});
  EXPECT_EQ(folder.status, 1);
  EXPECT_NE(folder.err.find(ctl.dir.path() + ": " + std::strerror(EISDIR)), std::string::npos)
      << folder.err;
  EXPECT_EQ(folder.err.find("Unknown error"), std::string::npos) << folder.err;

  // A device another program holds: the busy text names it and that program.
  SimulatedPhoneProcess phone({});
  const int held = ::open(phone.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const RunResult busy = ctl.At(phone.path(), {"at", "AT"});
  EXPECT_EQ(busy.status, 1);
  EXPECT_NE(busy.err.find("Port používa iný program"), std::string::npos) << busy.err;
  EXPECT_NE(busy.err.find("Zariadenie " + phone.path() + " používa iný program: "),
            std::string::npos)
      << busy.err;
  EXPECT_NE(busy.err.find("(PID " + std::to_string(::getpid()) + ")"), std::string::npos)
      << busy.err;
  ::close(held);
  EXPECT_EQ(phone.Stop(), 0);
}

}  // namespace
}  // namespace tavoli
