// The simulated phone on a pseudo-terminal, in real time: the program opens the slave side
// like any serial device and talks to the phone through termios.
#pragma once

#include <atomic>
#include <ostream>
#include <string>

#include "sim/scenario.h"

namespace phonesim {

struct PtyServerOptions {
  int stdin_fd = -1;  // >= 0: serve until this reaches its end (stdin of `tavolictl sim`)
  int stop_fd = -1;   // >= 0: stop as soon as this is readable (a signalfd, a pipe)
  const std::atomic<bool>* stop = nullptr;  // stop once set (looked at every 100 ms)
  std::ostream* log = nullptr;              // set-up failures and the hang-up, if wanted
  // Non-empty: a FIFO at this path (made 0600 when missing, removed again at the end) takes
  // control lines for the running phone (control_commands.h), each ended by a newline.
  std::string control_path;
};

// Creates a pty pair (the slave in raw mode, so the program sees the bytes unchanged),
// writes the slave's path and a newline to `first_line` and flushes it, then serves the
// phone until a stop condition or the phone hangs up (then the pty is closed and the
// program sees HUP/EIO). A program that closes the slave and opens it again finds the same
// phone. Returns 0 after a stop or a hang-up, 1 when the pty could not be set up.
int ServePty(const Scenario& scenario, std::ostream& first_line, const PtyServerOptions& options);

}  // namespace phonesim
