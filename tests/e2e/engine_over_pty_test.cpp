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
