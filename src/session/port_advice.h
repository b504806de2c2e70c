// What the desktop program tells a user whose first connection fails because the serial
// device is missing or not permitted: the device it tried, why it failed, and the three ways
// out (the dialout group, the port dialog, --device). The short error box of the open stays;
// this longer advice comes once per run, after it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavoli {

// Returns the advice (cp1250) for an open result of the port layer (port_error.h) on
// `device` (a UTF-8 path), or nullopt for results that setting up cannot mend (busy, a
// refused speed, success). kPortUnavailable, kPortInvalidDevice and kPortAccessDenied have
// advice.
std::optional<std::string> PortSetupAdvice(int open_result, std::string_view device);

}  // namespace tavoli
