// The SIM's access codes. AT+CPIN asks for and takes the PIN, PUK and the phone code; PIN2
// and PUK2 are asked by the commands that need them, through RequirePin2.
#pragma once

#include "sim/phone_state.h"
#include "sim/reply_writer.h"

namespace phonesim {

inline constexpr int kPinTries = 3;   // wrong PINs (PIN2s) before the SIM wants the PUK (PUK2)
inline constexpr int kPukTries = 10;  // wrong PUKs (PUK2s) before the code is blocked for good

// For a command that needs PIN2 (writing the fixed dialling numbers): returns true when a
// PIN2 entered a short while ago still holds; otherwise refuses the command with
// "SIM PIN2 required" (or "SIM PUK2 required" once PIN2 is blocked), which AT+CPIN? then
// names until the next command, and returns false.
bool RequirePin2(PhoneState& state, ReplyWriter& reply);

}  // namespace phonesim
