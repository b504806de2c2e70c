// The phone's network registration as AT+CREG shows it, and the +CREG reports it sends when
// that changes (the SIM unlocked, the phone moved to another cell).
#pragma once

#include <string>

#include "sim/phone_state.h"

namespace phonesim {

struct Registration {
  int stat = 0;
  std::string lac;
  std::string ci;
};

// Where the phone stands now: not registered (0) while the SIM waits for a code, else the
// network's state with its cell when it is registered (home or roaming).
Registration CurrentRegistration(const PhoneState& state);

// The "<stat>,\"<lac>\",\"<ci>\"" part of +CREG, the cell only when registered.
std::string RegistrationFields(const Registration& r);

// The unsolicited +CREG report for a change from `before` to now, as AT+CREG=1/2 asks for
// it; empty when nothing is to be reported.
std::string RegistrationReport(const PhoneState& state, const Registration& before);

// Moves the phone (a cell change from the scenario); returns the report it causes, if any.
std::string MoveToCell(PhoneState& state, const CellMove& move);

}  // namespace phonesim
