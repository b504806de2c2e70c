// A simulated phone on the test's own clock: the interpreter with a command table the test
// may add to, and helpers that say a line and collect what comes back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sim/at_interpreter.h"
#include "sim/command_families.h"
#include "sim/output_line.h"
#include "sim/phone.h"
#include "sim/phone_state.h"
#include "sim/scenario.h"

namespace phonesim {

// Everything the phone has put on the line by `until`.
inline std::string Drain(Phone& phone, int64_t until) {
  std::string out;
  char buf[256];
  while (std::size_t n = phone.Transmit(buf, sizeof buf, until)) out.append(buf, n);
  return out;
}

inline std::string Say(Phone& phone, std::string_view input, int64_t at = 0) {
  phone.Receive(input, at);
  return Drain(phone, at);
}

class PhoneBench {
 public:
  explicit PhoneBench(const Scenario& scenario,
                      const std::function<void(CommandTable&)>& extra = nullptr)
      : state(scenario),
        table(Table(extra)),
        output(LineTiming{scenario.faults.baud, scenario.faults.chunk_bytes,
                          scenario.faults.chunk_gap_ms}),
        interpreter(state, table, scenario.faults, output) {}

  // Sends `input` at `at` and returns what the phone sent by then.
  std::string Say(std::string_view input, int64_t at = 0) {
    interpreter.Receive(input, at);
    std::string out;
    char buf[256];
    while (std::size_t n = output.Transmit(buf, sizeof buf, at)) out.append(buf, n);
    return out;
  }

  PhoneState state;
  CommandTable table;
  OutputLine output;
  AtInterpreter interpreter;

 private:
  static CommandTable Table(const std::function<void(CommandTable&)>& extra) {
    CommandTable t = StandardCommandTable();
    if (extra) extra(t);
    return t;
  }
};

}  // namespace phonesim
