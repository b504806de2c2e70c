#include "cli/cli_session.h"

#include <cstdio>

#include "cli/cli_settings.h"
#include "link/port_error.h"
#include "session/port_advice.h"

namespace tavoli::cli {

CliSession::CliSession(const GlobalOptions& options)
    : CliSession(options, LoadCliSettings(options)) {}

CliSession::CliSession(const GlobalOptions& options, Settings settings)
    : ui_(options.raw_cp1250),
      port_(device_, options.trace.empty() ? settings.trace_file : options.trace),
      context_(std::move(settings), port_, clock_, ui_) {
  // The device path is the system's spelling as given, never converted.
  context_.device_override = options.device;
  context_.speed_override = static_cast<int32_t>(options.speed);
  if (options.reply_timeout > 0) context_.link.SetReplyTimeout(options.reply_timeout);
}

bool CliSession::Connect() {
  if (!port_.Ready()) {
    std::fprintf(stderr, "tavolictl: záznam linky sa nedá zapisovať: %s\n", port_.Error().c_str());
    return false;
  }
  if (context_.connection.Connect()) return true;
  // After the short error of the open: which device, why, and how to mend it, as the
  // window says it.
  const int open_result = context_.link.PortId();
  if (open_result >= 0) return false;
  const std::string device = context_.ConnectionTarget().device;
  if (open_result == kPortBusy) {
    ui_.ShowNotice(PortBusyAdvice(device, FindPortHolders(device)));
  } else if (const auto advice = PortSetupAdvice(open_result, device, AdviceFor::kCommandLine)) {
    ui_.ShowNotice(*advice);
  }
  return false;
}

}  // namespace tavoli::cli
