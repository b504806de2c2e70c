// What a user is told whose connection fails at the serial device: the device it tried, why it
// failed, and the ways out (the dialout group, the port setting, --device). The short error
// of the open stays; this longer advice comes after it (in the window once per run).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavoli {

// Which program is told how to pick another device: the window names its port dialog, the
// command line its --device option.
enum class AdviceFor { kWindow, kCommandLine };

// Returns the advice (cp1250) for an open result of the port layer (port_error.h) on
// `device` (a UTF-8 path), or nullopt for results that setting up cannot mend (busy, a
// refused speed, success). kPortUnavailable, kPortInvalidDevice and kPortAccessDenied have
// advice.
std::optional<std::string> PortSetupAdvice(int open_result, std::string_view device,
                                           AdviceFor program = AdviceFor::kWindow);

// A process that has the device open.
struct PortHolder {
  int pid = 0;
  std::string name;  // its command name (/proc/PID/comm)
};

// The processes whose open files include `device` (the same file or device node), found in
// `proc` (/proc/PID/fd). Only what the system lets us see: a normal user sees his own
// processes. Never this process.
std::vector<PortHolder> FindPortHolders(std::string_view device, const std::string& proc = "/proc",
                                        int own_pid = -1);

// The busy text that names the device and, when they can be told, its holders (cp1250):
// "Zariadenie /dev/ttyUSB0 používa iný program: minicom (PID 4242)."
std::string PortBusyAdvice(std::string_view device, const std::vector<PortHolder>& holders);

}  // namespace tavoli
