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

#include "data/app_context.h"
#include "sim/phone.h"
#include "sim/scenario.h"
#include "support/fake_clock.h"
#include "support/in_process_phone_port.h"
#include "support/recording_user_interface.h"

namespace tavoli::testing {

// The port's wait, which also presses Esc once the program has written a chosen line a
// chosen number of times: a loop then sees it at its next BreakPressed.
class EscAfterLine final : public Waiter {
 public:
  EscAfterLine(InProcessPhonePort& port, RecordingUserInterface*& ui) : port_(port), ui_(ui) {}
  void Wait(int fd, int timeout_ms) override;
  void Arm(std::string prefix, int occurrence);

 private:
  InProcessPhonePort& port_;
  RecordingUserInterface*& ui_;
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
  // Esc is pressed once the `occurrence`-th line starting with `prefix` has been written.
  void EscAfter(std::string prefix, int occurrence) { waiter.Arm(std::move(prefix), occurrence); }

  FakeClock clock;
  phonesim::Scenario scenario;
  phonesim::Phone phone;
  InProcessPhonePort port;
  RecordingUserInterface* ui_for_waiter = nullptr;
  EscAfterLine waiter;
  RecordingUserInterface ui;
  AppContext context;
};

}  // namespace tavoli::testing
