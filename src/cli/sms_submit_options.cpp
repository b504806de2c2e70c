#include "cli/sms_submit_options.h"

#include "cli/cli_text.h"
#include "texts/cp1250.h"

namespace tavoli::cli {
namespace {

constexpr std::int32_t kMinutesPerHour = 60;
constexpr std::int32_t kMinutesPerDay = 24 * 60;

// The characters a number's semi-octets can carry.
bool IsNumberDigit(char c) {
  return (c >= '0' && c <= '9') || c == '*' || c == '#' || c == 'a' || c == 'b' || c == 'c';
}

const CLI::Validator& PhoneNumber() {
  static const CLI::Validator validator(
      [](std::string& value) -> std::string {
        for (std::size_t i = 0; i < value.size(); ++i) {
          if (i == 0 && value[i] == '+') continue;
          if (!IsNumberDigit(value[i])) {
            return "telefónne číslo má voliteľné + a potom iba číslice a * # a b c: " + value;
          }
        }
        return {};
      },
      "NUMBER");
  return validator;
}

}  // namespace

std::optional<std::int32_t> ParseValidity(std::string_view text) {
  if (text == "max") return kMaxValidityMinutes;
  std::int32_t unit = 1;
  if (!text.empty()) {
    switch (text.back()) {
      case 'm':
        unit = 1;
        break;
      case 'h':
        unit = kMinutesPerHour;
        break;
      case 'd':
        unit = kMinutesPerDay;
        break;
      case 'w':
        unit = 7 * kMinutesPerDay;
        break;
      default:
        unit = 0;
    }
    if (unit != 0) text.remove_suffix(1);
    if (unit == 0) unit = 1;
  }
  if (text.empty() || text.size() > 7) return std::nullopt;
  std::int64_t count = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    count = count * 10 + (c - '0');
  }
  const std::int64_t minutes = count * unit;
  if (minutes > kMaxValidityMinutes) return std::nullopt;
  return static_cast<std::int32_t>(minutes);
}

std::string TextOption(const std::string& value, std::FILE* in) {
  if (value != "-") return value;
  std::string text;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, in)) text.append(buffer, n);
  // The line end that `echo` and editors put after the last line is no part of the message.
  if (text.ends_with("\r\n")) {
    text.resize(text.size() - 2);
  } else if (text.ends_with('\n')) {
    text.pop_back();
  }
  return text;
}

void AddSmsSubmitOptions(CLI::App* command, SmsSubmitOptions& options, bool smsc_required) {
  command->add_option("--to", options.to, "číslo príjemcu, napr. +421900000001")
      ->required()
      ->check(PhoneNumber());
  command
      ->add_option("--text", options.text,
                   "text správy (dlhší ide v niekoľkých častiach); - ho prečíta zo "
                   "štandardného vstupu")
      ->required();
  auto* smsc = command
                   ->add_option("--smsc", options.smsc,
                                smsc_required ? "číslo strediska správ"
                                              : "číslo strediska správ (inak to z telefónu)")
                   ->check(PhoneNumber());
  if (smsc_required) smsc->required();
  command->add_flag("--flash", options.flash, "bleskovú správu: zobrazí sa hneď a neuloží sa");
  command->add_flag("--report", options.report, "vyžiada potvrdenie o doručení");
  command->add_flag("--unicode", options.unicode,
                    "text ako UCS-2 (70 znakov v jednej správe, 66 v časti), aby písmená, "
                    "ktoré abeceda GSM nemá, prišli neporušené");
  auto* minutes =
      command
          ->add_option("--validity-minutes", options.validity_minutes,
                       "doba platnosti v minútach (inak tá z dialógu SMS podľa profilu)")
          ->type_name("MINÚTY")
          ->check(CLI::Validator(CLI::NonNegativeNumber).description(""));
  command
      ->add_option_function<std::string>(
          "--validity",
          [&options](const std::string& value) { options.validity_minutes = ParseValidity(value); },
          "doba platnosti: minúty, alebo s jednotkou (90m, 12h, 1d, 1w), alebo max (63 týždňov)")
      ->type_name("DOBA")
      ->check(CLI::Validator(
          [](std::string& value) -> std::string {
            if (ParseValidity(value)) return {};
            return "--validity " + value +
                   ": doba platnosti je počet minút, alebo s jednotkou m, h, d, w (napr. 1h, "
                   "1d, 1w), alebo max (63 týždňov)";
          },
          ""))
      ->excludes(minutes);
}

std::int32_t SettingsSmsValidityMinutes(const Settings& settings) {
  const std::int32_t count = settings.sms_validity_count;
  if (settings.sms_options.validity_hours) return count * kMinutesPerHour;
  if (settings.sms_options.validity_minutes) return count;
  return count * kMinutesPerDay;
}

std::optional<SmsSendRequest> SmsRequestFrom(const SmsSubmitOptions& options,
                                             const GlobalOptions& global, const Settings& settings,
                                             std::string& error) {
  auto in = [&](const std::string& s) { return InputText(global, s); };
  SmsSendRequest request;
  request.text = in(TextOption(options.text));
  if (request.text.size() > kMaxSmsTextLength) {
    error = std::string("Text správy je dlhší ako 760 znakov"_cp);
    return std::nullopt;
  }
  request.recipient = in(options.to);
  request.service_centre = in(options.smsc);
  request.flash = options.flash;
  request.status_report = options.report;
  request.ucs2 = options.unicode;
  request.validity_minutes =
      options.validity_minutes.value_or(SettingsSmsValidityMinutes(settings));
  return request;
}

}  // namespace tavoli::cli
