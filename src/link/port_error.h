// The results of opening a port and the texts shown for them. The codes are those the old
// communications driver returned, so settings dialogs and logs keep their meaning; the POSIX
// port maps errno onto them.
#pragma once

#include <string>
#include <string_view>

namespace tavoli {

class UserInterface;

inline constexpr int kPortInvalidDevice = -1;  // not a serial device at all
inline constexpr int kPortAlreadyOpen = -2;    // this link holds the port already
inline constexpr int kPortBusy = -3;           // another program holds it
inline constexpr int kPortNoQueues = -4;       // out of memory
inline constexpr int kPortBadDefaults = -5;
inline constexpr int kPortUnavailable = -10;  // no such device (unplugged, wrong path)
inline constexpr int kPortBadByteSize = -11;
inline constexpr int kPortBadSpeed = -12;  // the device refuses the speed
// Not one of the old driver's codes: permission refused (the user is not in group dialout).
inline constexpr int kPortAccessDenied = -13;

// Not one of the old driver's codes: an errno that the table has no entry for, carried as
// kPortSystemError - errno, so its text is the system's own.
inline constexpr int kPortSystemError = -0x10000;
inline constexpr int kPortSystemErrorLast = kPortSystemError - 4095;
constexpr int PortSystemErrorCode(int err) { return kPortSystemError - err; }

// Returns the text for an open result: "" for results >= 0; "Port používa iný program" for
// kPortBusy; for kPortAccessDenied a text that names `device` and the group dialout; for a
// system error `device`, ": " and the system's text of the errno (strerror, "Is a
// directory"); for another code without a text "Unknown error:" and its 8 upper-case hex
// digits (-7 gives "Unknown error:FFFFFFF9"). `device` is the path as the system spells it
// (UTF-8).
std::string PortErrorMessage(int result, std::string_view device);

// Shows PortErrorMessage as an error box (silent while error boxes are off). Returns true when
// `result` was an error, false for results >= 0, for which it shows nothing.
bool PortErrorText(int result, std::string_view device, UserInterface& ui);

}  // namespace tavoli
