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
#include "support/simulated_phone_process.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using testing::SimulatedPhoneProcess;
using Strings = std::vector<std::string>;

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
  ASSERT_TRUE(link.WaitReply().ok()) << "the echo of ATZ and OK";
  link.SetPhoneFound(true);
  ASSERT_TRUE(link.Execute("ATE0").ok());

  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(link.Query("AT+CGMI").line, "SIEMENS");
  EXPECT_EQ(link.Query("AT+CSQ").line, "17,99");
  EXPECT_EQ(link.Query("AT+CREG?").line, "0,1,\"0A1B\",\"3C4D\"");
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

// A phone that rings every three seconds (an incoming call) and does not answer a command:
// the rings are no part of the reply, so the wait ends after the reply's own silence, and Esc
// ends it at once.
TEST_F(EngineOverPty, RingsDoNotHoldAWaitOpenAndEscEndsIt) {
  std::vector<std::string> options = {"--ignore-lines", "2"};
  for (int at = 500; at <= 30'500; at += 3000) {
    options.insert(options.end(), {"--urc-at", std::to_string(at) + "=RING"});
  }
  SimulatedPhoneProcess phone(options);
  ASSERT_TRUE(link.Open(phone.path(), 19200));
  link.SetPhoneFound(true);
  Strings rings;
  link.SetUnsolicitedHandler([&](std::string_view line) { rings.emplace_back(line); });
  {
    const ScopedReplyTimeout patience(link, 400);  // rings come more often than that
    const auto started = std::chrono::steady_clock::now();
    link.Execute("AT+CPBS=?");
    EXPECT_TRUE(link.TimedOut());
    // Counted from the write, not from the last ring: well before two rings more.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(7));
    EXPECT_FALSE(rings.empty()) << "the rings came meanwhile";
  }
  EXPECT_EQ(ui.ErrorTexts(), Strings{"Timeout"});

  ui.boxes.clear();
  ui.esc_presses = 1;
  const auto pressed = std::chrono::steady_clock::now();
  const Reply reply = link.Execute("AT+CPBS=?");
  EXPECT_TRUE(link.Cancelled());
  EXPECT_EQ(reply.status, ReplyStatus::kCancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - pressed, std::chrono::seconds(1));
  EXPECT_EQ(ui.ErrorTexts(), Strings{}) << "Esc is the user's own doing";
  EXPECT_TRUE(link.BreakPressed()) << "the loop around it hears the Esc";
}

}  // namespace
}  // namespace tavoli
