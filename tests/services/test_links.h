// The services' test benches, both on the fake clock, so a network search of seconds or a
// time-out costs nothing: a link and its connection over the simulated phone, and a link over
// a scripted phone for the parsing of raw answers.
//
//   SimulatedPhone sim;                 // the default scenario
//   ASSERT_TRUE(sim.connection.Connect());
//   sim.ClearLines();
//   ReadKnownNetworks(sim.link, lists);
//   EXPECT_EQ(sim.Lines(), (Strings{"AT+COPN"}));
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "link/connection.h"
#include "link/phone_link.h"
#include "sim/phone.h"
#include "sim/scenario.h"
#include "support/fake_clock.h"
#include "support/in_process_phone_port.h"
#include "support/recording_user_interface.h"
#include "support/scripted_port.h"

namespace tavoli::testing {

class SimulatedPhone {
 public:
  explicit SimulatedPhone(phonesim::Scenario scenario = phonesim::DefaultScenario())
      : scenario_(std::move(scenario)),
        phone_(scenario_),
        port(phone_, clock),
        ui(port),
        link(port, clock, ui),
        connection(link, [] {
          return ConnectTarget{"/dev/sim", 19200};
        }) {}

  // The command lines written since the last ClearLines, each without its CR.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::string line;
    for (char c : port.written) {
      if (c == '\r') {
        lines.push_back(std::exchange(line, {}));
      } else {
        line.push_back(c);
      }
    }
    return lines;
  }
  void ClearLines() { port.written.clear(); }

 private:
  phonesim::Scenario scenario_;
  phonesim::Phone phone_;

 public:
  FakeClock clock;
  InProcessPhonePort port;
  RecordingUserInterface ui;
  PhoneLink link;
  Connection connection;
};

// A connected link over a scripted phone that has the maker's commands:
//   ScriptedLink s;  s.port.AnswerOk("AT+CSQ", "+CSQ: 17,99");  SignalText(s.link);
struct ScriptedLink {
  ScriptedLink() {
    link.Open("/dev/ttyS0", 19200);
    link.SetPhoneFound(true);
    link.SetExtendedCommands(true);
  }
  FakeClock clock;
  ScriptedPort port{clock};
  RecordingUserInterface ui{port};
  PhoneLink link{port, clock, ui};
};

// The scenario of the default phone without the maker's AT^S commands.
inline phonesim::Scenario WithoutMakerCommands() {
  phonesim::Scenario s = phonesim::DefaultScenario();
  s.faults.maker_commands = false;
  return s;
}

}  // namespace tavoli::testing
