// The command line of the simulated phone, shared by `tavoli-phonesim` and `tavolictl sim`.
//
//   tavoli-phonesim [--scenario NAME|FILE] [fault options]
//
// prints the pty's path as its first line and serves until stdin ends or SIGTERM/SIGINT.
// The fault options add to (or override) what the scenario says; see kPhoneSimUsage.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/scenario.h"

namespace phonesim {

extern const char kPhoneSimUsage[];

struct PhoneSimArgs {
  std::string scenario = "default";
  bool help = false;
  bool list_scenarios = false;
  bool dump_scenario = false;
  bool ignore_stdin = false;
  std::string control;  // the control FIFO's path; empty: none
  std::optional<int> baud;
  bool pace_input = false;
  std::optional<int> chunk_bytes;
  std::optional<int> chunk_gap_ms;
  std::optional<int64_t> silent_after;
  std::optional<int64_t> ignore_lines;
  bool no_extended = false;
  std::optional<EchoMode> echo;
  std::vector<ErrorFault> errors;
  std::vector<Insert> unsolicited;
  std::optional<HangUpFault> hangup;
};

// Reads the options (without the program's name). Returns false and sets *error for an
// option it does not know or a value it cannot read.
bool ParsePhoneSimArgs(const std::vector<std::string>& args, PhoneSimArgs* out, std::string* error);

// Lays the fault options over the scenario's faults.
void ApplyPhoneSimArgs(const PhoneSimArgs& args, Scenario* scenario);

// The whole program: argv[0] is the program's name. Exit status 0 after a stop, 1 when the
// scenario or the pty failed, 2 for a usage error.
int RunPhoneSimMain(int argc, char** argv);

}  // namespace phonesim
