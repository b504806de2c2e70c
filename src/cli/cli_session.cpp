#include "cli/cli_session.h"

#include "cli/cli_settings.h"

namespace tavoli::cli {

CliSession::CliSession(const GlobalOptions& options)
    : ui_(options.raw_cp1250), context_(LoadCliSettings(options), port_, clock_, ui_) {
  // The device path is the system's spelling as given, never converted.
  context_.device_override = options.device;
  context_.speed_override = static_cast<int32_t>(options.speed);
  if (options.reply_timeout > 0) context_.link.SetReplyTimeout(options.reply_timeout);
}

bool CliSession::Connect() { return context_.connection.Connect(); }

}  // namespace tavoli::cli
