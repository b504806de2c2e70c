#include "cli/cli_session.h"

#include <cstdio>

#include "cli/cli_settings.h"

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
  return context_.connection.Connect();
}

}  // namespace tavoli::cli
