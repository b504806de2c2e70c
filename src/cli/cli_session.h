// What a tavolictl command that talks to the phone works with: the terminal as the user
// interface, the real clock and serial port, and the application context built from the
// global options (settings of --data-dir/--profile, --device, --speed, --reply-timeout,
// --trace or the setting TraceFile).
//
//   CliSession session(frame.options);
//   if (!session.Connect()) return kExitFailed;      // the reason is on stderr
//   session.context().link.Query("AT+CGMI").line;
#pragma once

#include "cli/frame.h"
#include "cli/terminal_ui.h"
#include "link/clock.h"
#include "link/posix_serial_port.h"
#include "link/tracing_serial_port.h"
#include "session/app_context.h"

namespace tavoli::cli {

class CliSession {
 public:
  explicit CliSession(const GlobalOptions& options);
  CliSession(const CliSession&) = delete;
  CliSession& operator=(const CliSession&) = delete;

  // Connects to the phone. Returns false when that failed, after the reason (the port's
  // error text, "Modem nebol nájdený", or a trace file that cannot be written) went to
  // stderr.
  bool Connect();

  TerminalUi& ui() { return ui_; }
  AppContext& context() { return context_; }

 private:
  CliSession(const GlobalOptions& options, Settings settings);

  TerminalUi ui_;
  SteadyClock clock_;
  PosixSerialPort device_;
  TracingSerialPort port_;  // passes everything on when no trace was asked for
  AppContext context_;      // last: it closes the port before the port goes
};

}  // namespace tavoli::cli
