// The SIM's access codes as the phone asks for them: which code it wants, and handing one
// over. The dialogs around them (DL_PIN, DL_PUK) are WriteWithAccessCodes of connection.h.
#pragma once

#include <string_view>

#include "link/reply.h"

namespace tavoli {

class PhoneLink;

// The kinds of PinKindName: 0 means the phone wants no code.
inline constexpr int kNoAccessCode = 0;
inline constexpr int kSimPin = 1;
inline constexpr int kSimPuk = 2;
inline constexpr int kPhoneSimPin = 3;
inline constexpr int kPhoneSimPuk = 4;
inline constexpr int kSimPin2 = 5;
inline constexpr int kSimPuk2 = 6;

// Returns which code the phone wants (0-6): the kind named in the error text of the last
// refused command, else the kind named in the answer to AT+CPIN?, else 0 ("READY").
// The names are looked for from SIM PUK2 down to SIM PIN, so that "SIM PIN2" is not taken
// for the "SIM PIN" it contains. After "+CME ERROR: SIM PIN2 required" it is kSimPin2.
// `boxes` as for the link's commands.
int QueryPinState(PhoneLink& link, Boxes boxes = Boxes::kShow);

// True for a code that may go on the AT line: no double quote and no control character,
// which would end the quoted parameter or the line and let a typed text become a command,
// and no backslash, which the phone reads as the start of an escape (another code).
bool IsSendableAccessCode(std::string_view code);

// Hands a code to the phone with AT+CPIN="code" (after a PUK: AT+CPIN="puk","new code").
// Returns true when the phone's answer line says OK. A code that is not sendable is refused
// here and nothing is written. Afterwards no copy of the codes stays in the link's buffers.
// `boxes` as for the link's commands: kQuiet leaves a refused code to the caller's own words.
bool EnterAccessCode(PhoneLink& link, std::string_view code, std::string_view new_code = {},
                     Boxes boxes = Boxes::kShow);

}  // namespace tavoli
