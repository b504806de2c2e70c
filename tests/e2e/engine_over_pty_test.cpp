// The engine over a real pseudo-terminal served by tavoli-phonesim: termios, poll() and the
// phone's own pacing, as a cable would give them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/phone_link.h"
#include "link/posix_serial_port.h"
#include "support/fake_clock.h"
#include "support/recording_user_interface.h"
#include "support/run_program.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

// tavoli-phonesim running in the background; it serves until its standard input closes.
class SimulatedPhoneProcess {
 public:
  explicit SimulatedPhoneProcess(const std::vector<std::string>& options) {
    int in_pipe[2], out_pipe[2];
    if (::pipe(in_pipe) != 0 || ::pipe(out_pipe) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in_pipe[0], STDIN_FILENO);
      ::dup2(out_pipe[1], STDOUT_FILENO);
      for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1]}) ::close(fd);
      std::vector<std::string> argv = {testing::BuiltProgram("tavoli-phonesim")};
      argv.insert(argv.end(), options.begin(), options.end());
      std::vector<char*> args;
      for (auto& a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
    ::close(in_pipe[0]);
    ::close(out_pipe[1]);
    stdin_ = in_pipe[1];
    // The first line is the device path.
    char c;
    while (::read(out_pipe[0], &c, 1) == 1 && c != '\n') path_ += c;
    ::close(out_pipe[0]);
  }
  ~SimulatedPhoneProcess() { Stop(); }

  const std::string& path() const { return path_; }

  // Closes its standard input, which ends it (and its pty), and waits for it.
  void Stop() {
    if (stdin_ >= 0) ::close(stdin_);
    stdin_ = -1;
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  std::string path_;
};

class EngineOverPty : public ::testing::Test {
 protected:
  SteadyClock clock;
  testing::PollWaiter waiter;
  testing::RecordingUserInterface ui{waiter};
  PosixSerialPort port;
  PhoneLink link{port, clock, ui};
};

TEST_F(EngineOverPty, TalksToTheSimulatedPhoneAtLineSpeedAndNoticesItGoing) {
  SimulatedPhoneProcess phone({"--baud", "9600", "--chunks", "16:40"});
  ASSERT_EQ(phone.path().rfind("/dev/", 0), 0u) << phone.path();
  ASSERT_TRUE(link.Open(phone.path(), 9600));
  link.SendLine("ATZ");
  link.WaitReply();
  ASSERT_TRUE(link.LastOk()) << "the echo of ATZ and OK";
  link.SetPhoneFound(true);
  link.Execute("ATE0");
  ASSERT_TRUE(link.LastOk());

  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(link.Query("AT+CGMI"), "SIEMENS");
  EXPECT_EQ(link.Query("AT+CSQ"), "17,99");
  EXPECT_EQ(link.Query("AT+CREG?"), "0,1,\"0A1B\",\"3C4D\"");
  // About 70 bytes at 9600 baud plus a few chunk gaps: far below one reply time-out.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_TRUE(ui.boxes.empty());

  phone.Stop();
  const auto lost_at = std::chrono::steady_clock::now();
  link.Execute("AT+CSQ");
  EXPECT_LT(std::chrono::steady_clock::now() - lost_at, std::chrono::seconds(2));
  EXPECT_FALSE(link.PortOpen());
  EXPECT_EQ(ui.ErrorTexts(), std::vector<std::string>{std::string(
                                 "Spojenie s telefónom sa prerušilo (zariadenie odpojené)"_cp)});
}

}  // namespace
}  // namespace tavoli
