// The options of a message to send, store or encode, shared by `sms send|store` and
// `pdu encode`: what the SMS dialog asks for, as command-line options.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "cli/frame.h"
#include "data/settings.h"
#include "services/sms/sms_splitting.h"

namespace tavoli::cli {

struct SmsSubmitOptions {
  std::string to;
  std::string text;
  std::string smsc;
  bool flash = false;
  bool report = false;
  bool unicode = false;  // --unicode: the text goes as UCS-2
  std::optional<std::int32_t> validity_minutes;
};

// Adds --to, --text (- reads it from standard input), --smsc (required when `smsc_required`),
// --flash, --report, --unicode, --validity and --validity-minutes to `command`. The numbers are
// checked as they are parsed: "+", then digits and "*#abc", nothing else (a blank or a dash would
// travel as a filler nibble).
void AddSmsSubmitOptions(CLI::App* command, SmsSubmitOptions& options, bool smsc_required);

// The longest validity a message can ask for: 63 weeks.
inline constexpr std::int32_t kMaxValidityMinutes = 63 * 7 * 24 * 60;

// A validity as --validity takes it, in minutes: a count of minutes, or one with the unit
// m, h, d or w ("90m", "1h", "1d", "1w"), or "max" (63 weeks). nullopt for anything else,
// and for more than 63 weeks.
std::optional<std::int32_t> ParseValidity(std::string_view text);

// The text of --text: `value` itself, or for "-" all of standard input (`in`) with the one
// line break that ends it dropped.
std::string TextOption(const std::string& value, std::FILE* in = stdin);

// The longest text the SMS dialog takes: five parts of 152 characters.
inline constexpr std::size_t kMaxSmsTextLength = 760;

// The request to hand over: text and numbers as cp1250 (from UTF-8 unless --cp1250), and the
// validity of --validity-minutes, else the one the SMS dialog would offer from the profile's
// "SmsFlags" and "SmsValNum" (3 days unless changed). Returns nullopt with a cp1250 reason
// in `error` when the text is longer than the dialog takes.
std::optional<SmsSendRequest> SmsRequestFrom(const SmsSubmitOptions& options,
                                             const GlobalOptions& global, const Settings& settings,
                                             std::string& error);

// The validity in minutes that the SMS dialog sends for the profile's options: the count of
// "SmsValNum" in hours when "SmsFlags" says hours, else in minutes when it says minutes,
// else in days. The defaults (days, 3) give 4320.
std::int32_t SettingsSmsValidityMinutes(const Settings& settings);

}  // namespace tavoli::cli
