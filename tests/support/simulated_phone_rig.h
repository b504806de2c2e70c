// A whole program run against the simulated phone in process, on the fake clock: the phone,
// the port, a recording user interface and the application context, connected with the real
// Connect. Tests of the services and of the roads above them start from here.
//
//   SimulatedPhoneRig rig;                       // the default scenario
//   ASSERT_TRUE(rig.Connect());
//   ReadStorage(...rig.context...);
//   EXPECT_EQ(rig.Count("AT+CPBR="), 9);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "session/app_context.h"
#include "sim/phone.h"
#include "sim/scenario.h"
#include "support/fake_clock.h"
#include "support/in_process_phone_port.h"
#include "support/recording_user_interface.h"

namespace tavoli::testing {

// The in-process port as the program sees it, which also presses Esc once the program has
// written a chosen line a chosen number of times: a loop then sees it at its next
// BreakPressed.
class EscAfterLinePort final : public SerialPort {
 public:
  explicit EscAfterLinePort(InProcessPhonePort& port) : port_(port) {}
  void Arm(RecordingUserInterface& ui, std::string prefix, int occurrence);

  int Open(std::string_view device, int32_t speed) override { return port_.Open(device, speed); }
  void Close() override { port_.Close(); }
  bool IsOpen() const override { return port_.IsOpen(); }
  bool Write(std::string_view bytes) override;
  ReadResult Read(char* out, std::size_t max) override { return port_.Read(out, max); }
  int PollFd() const override { return port_.PollFd(); }

 private:
  InProcessPhonePort& port_;
  RecordingUserInterface* ui_ = nullptr;
  std::string prefix_;
  int occurrence_ = 0;
};

class SimulatedPhoneRig {
 public:
  explicit SimulatedPhoneRig(phonesim::Scenario scenario = phonesim::DefaultScenario());
  SimulatedPhoneRig(const SimulatedPhoneRig&) = delete;
  SimulatedPhoneRig& operator=(const SimulatedPhoneRig&) = delete;

  // Connects and forgets what the connection wrote and showed.
  bool Connect();
  // Forgets the lines written, the boxes, the busy boxes and the progress texts so far.
  void Forget();
  // The command lines written since the last Forget, each without its CR (data after a
  // prompt, ended by Ctrl-Z, counts as a line too).
  std::vector<std::string> Lines() const;
  // How many of those lines start with `prefix`.
  int Count(std::string_view prefix) const;
  // Esc is pressed once the `occurrence`-th line starting with `prefix` from now has been
  // written.
  void EscAfter(std::string prefix, int occurrence) {
    watched_port.Arm(ui, std::move(prefix), occurrence);
  }

  FakeClock clock;
  phonesim::Scenario scenario;
  phonesim::Phone phone;
  InProcessPhonePort port;
  EscAfterLinePort watched_port;
  RecordingUserInterface ui;
  AppContext context;
};

}  // namespace tavoli::testing
