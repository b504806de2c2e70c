#include "sim/phone_sim_main.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

extern char** environ;

namespace phonesim {
namespace {

TEST(ParsePhoneSimArgs, FaultOptions) {
  PhoneSimArgs a;
  std::string error;
  ASSERT_TRUE(ParsePhoneSimArgs({"--scenario",
                                 "pin",
                                 "--baud=9600",
                                 "--chunks",
                                 "16:40",
                                 "--silent-after",
                                 "7",
                                 "--ignore-lines=1",
                                 "--no-extended",
                                 "--error",
                                 "+CSQ",
                                 "--error",
                                 "#4=+CME ERROR: SIM busy",
                                 "--error",
                                 "+CPBR=cme:22",
                                 "--urc",
                                 "3=RING",
                                 "--urc-before",
                                 "5=+CREG: 1,\"0A1B\",\"3C4D\"",
                                 "--urc-at",
                                 "1500=RING",
                                 "--urc-offset",
                                 "120:7=+CREG: 1,\"0A1B\",\"3C4D\"",
                                 "--echo",
                                 "line",
                                 "--garbage",
                                 "2=FF00",
                                 "--hangup",
                                 "+CPBR:12",
                                 "--pace-input",
                                 "--control",
                                 "/tmp/phone-control"},
                                &a, &error))
      << error;
  EXPECT_EQ(a.scenario, "pin");
  EXPECT_EQ(a.baud, 9600);
  EXPECT_EQ(a.chunk_bytes, 16);
  EXPECT_EQ(a.chunk_gap_ms, 40);
  EXPECT_EQ(a.silent_after, 7);
  EXPECT_EQ(a.ignore_lines, 1);
  EXPECT_TRUE(a.no_extended);
  ASSERT_EQ(a.errors.size(), 3u);
  EXPECT_EQ(a.errors[0].command, "+CSQ");
  EXPECT_EQ(a.errors[0].reply, "");
  EXPECT_EQ(a.errors[1].nth, 4);
  EXPECT_EQ(a.errors[1].reply, "+CME ERROR: SIM busy");
  EXPECT_EQ(a.errors[2].cme, 22);
  ASSERT_EQ(a.unsolicited.size(), 5u);
  EXPECT_EQ(a.unsolicited[0].when.after_command, 3);
  EXPECT_EQ(a.unsolicited[1].when.before_reply, 5);
  EXPECT_EQ(a.unsolicited[1].text, "+CREG: 1,\"0A1B\",\"3C4D\"");
  EXPECT_EQ(a.unsolicited[2].when.at_ms, 1500);
  EXPECT_EQ(a.unsolicited[3].when.at_byte, 120);
  EXPECT_EQ(a.unsolicited[3].split, 7);
  EXPECT_EQ(a.unsolicited[2].split, -1);
  EXPECT_EQ(a.unsolicited[4].bytes, std::string("\xFF\x00", 2));
  EXPECT_EQ(a.echo, EchoMode::kLine);
  ASSERT_TRUE(a.hangup);
  EXPECT_EQ(a.hangup->command, "+CPBR");
  EXPECT_EQ(a.hangup->after_bytes, 12);
  EXPECT_TRUE(a.pace_input);
  EXPECT_EQ(a.control, "/tmp/phone-control");

  Scenario s = *NamedScenario(a.scenario);
  ApplyPhoneSimArgs(a, &s);
  EXPECT_EQ(ValidateScenario(s), "");
  EXPECT_TRUE(s.phone.sim.pin_enabled) << "the scenario's data stays";
  EXPECT_FALSE(s.faults.maker_commands);
  EXPECT_EQ(s.faults.errors.size(), 3u);
  EXPECT_EQ(s.faults.echo, EchoMode::kLine);
  EXPECT_TRUE(s.faults.pace_input);
}

TEST(ParsePhoneSimArgs, HangUpByPosition) {
  PhoneSimArgs a;
  std::string error;
  ASSERT_TRUE(ParsePhoneSimArgs({"--hangup", "#3"}, &a, &error)) << error;
  EXPECT_EQ(a.hangup->nth, 3);
  EXPECT_EQ(a.hangup->after_bytes, -1);
}

TEST(ParsePhoneSimArgs, RejectsWhatItCannotRead) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--baud"},
      {"--baud", "fast"},
      {"--baud", "-1"},
      {"--chunks", "16"},
      {"--chunks", "0:5"},
      {"--urc", "RING"},
      {"--urc", "x=RING"},
      {"--garbage", "1=F"},
      {"--garbage", "1:2=FF"},
      {"--echo", "loud"},
      {"--urc-offset", "5:x=RING"},
      {"--garbage", "1=GG"},
      {"--error", "#0=ERROR"},
      {"--error", "=X"},
      {"--error", "+CSQ=cme:x"},
      {"--hangup", "#x"},
      {"--scenario"},
      {"--ignore-stdin=yes"},
      {"--pace-input=yes"},
      {"--control"},
      {"--control="},
  };
  for (const auto& args : cases) {
    PhoneSimArgs a;
    std::string error;
    EXPECT_FALSE(ParsePhoneSimArgs(args, &a, &error))
        << "row: " << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(error.empty());
  }
}

// The executable itself, as `tavolictl sim` and the end-to-end tests start it.
class PhoneSimProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    binary_ = std::string(TAVOLI_BINARY_DIR) + "/tavoli-phonesim";
    if (!std::filesystem::exists(binary_)) GTEST_SKIP() << "not built: " << binary_;
  }

  // Starts it with `args`; its stdin and stdout are pipes to us.
  void Start(std::vector<std::string> args) {
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    args.insert(args.begin(), binary_);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ASSERT_EQ(::posix_spawn(&pid_, binary_.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    stdin_ = in[1];
    stdout_ = out[0];
  }

  std::string ReadAll() {
    std::string text;
    char buf[512];
    for (;;) {
      pollfd p{stdout_, POLLIN, 0};
      if (::poll(&p, 1, 5000) <= 0) break;
      const ssize_t n = ::read(stdout_, buf, sizeof buf);
      if (n <= 0) break;
      text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
  }

  std::string FirstLine() {
    std::string line;
    char c;
    pollfd p{stdout_, POLLIN, 0};
    while (::poll(&p, 1, 5000) > 0 && ::read(stdout_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }

  // The exit status, or -1 when it did not end within 5 s (then it is killed).
  int Wait() {
    for (int i = 0; i < 500; ++i) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      ::usleep(10000);
    }
    return -1;
  }

  void TearDown() override {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (stdin_ >= 0) ::close(std::exchange(stdin_, -1));
    if (stdout_ >= 0) ::close(std::exchange(stdout_, -1));
  }

  std::string binary_;
  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
};

TEST_F(PhoneSimProcess, PrintsThePathAndEndsWithItsStdin) {
  Start({"--scenario", "pin"});
  EXPECT_EQ(FirstLine().rfind("/dev/pts/", 0), 0u);
  ::close(std::exchange(stdin_, -1));
  EXPECT_EQ(Wait(), 0);
}

TEST_F(PhoneSimProcess, EndsCleanlyOnSigterm) {
  Start({"--ignore-stdin"});
  EXPECT_EQ(FirstLine().rfind("/dev/pts/", 0), 0u);
  ::kill(pid_, SIGTERM);
  EXPECT_EQ(Wait(), 0);
}

TEST_F(PhoneSimProcess, UsageAndScenarioErrors) {
  Start({"--baud", "x"});
  EXPECT_EQ(Wait(), 2);
  TearDown();
  Start({"--scenario", "/no/such.json"});
  EXPECT_EQ(Wait(), 1);
}

TEST_F(PhoneSimProcess, DumpsAScenarioThatReadsBack) {
  Start({"--scenario", "noisy", "--baud", "4800", "--dump-scenario"});
  const std::string json = ReadAll();
  EXPECT_EQ(Wait(), 0);
  std::string error;
  const auto s = ParseScenario(json, &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->faults.baud, 4800);
  EXPECT_EQ(ScenarioToJson(*s) + "\n", json);
}

}  // namespace
}  // namespace phonesim
