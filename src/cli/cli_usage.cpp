#include "cli/cli_usage.h"

#include <string_view>
#include <vector>

namespace tavoli::cli {
namespace {

// The text after the first ": " of a CLI11 message, or the whole when there is none.
std::string AfterColon(std::string_view text) {
  const std::size_t colon = text.find(": ");
  return std::string(colon == std::string_view::npos ? text : text.substr(colon + 2));
}

// The text before the first ':' (the option a CLI11 message is about).
std::string BeforeColon(std::string_view text) {
  const std::size_t colon = text.find(':');
  return std::string(colon == std::string_view::npos ? text : text.substr(0, colon));
}

// The command the parser stopped in, as typed: "tavolictl sms send".
std::string CommandPath(const CLI::App& app) {
  std::string path = app.get_name();
  const CLI::App* at = &app;
  for (;;) {
    const std::vector<CLI::App*> chosen = at->get_subcommands();
    if (chosen.empty()) break;
    at = chosen.front();
    path += " " + at->get_name();
  }
  return path;
}

// The arguments no option or command took, over every command that was chosen.
std::vector<std::string> Unexpected(const CLI::App& app) { return app.remaining(true); }

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

std::string UnknownText(const std::vector<std::string>& words) {
  const bool option = !words.empty() && words.front().size() > 1 && words.front()[0] == '-';
  return (option ? "neznáma voľba: " : "nečakaný argument: ") + Joined(words);
}

// "Value 0 not in range 1 to 32767" and the like, the range validator's words.
std::string RangeText(const std::string& detail) {
  const std::size_t range = detail.find("not in range ");
  if (range == std::string::npos) return {};
  std::string bounds = detail.substr(range + 13);
  if (const std::size_t to = bounds.find(" to "); to != std::string::npos) {
    bounds.replace(to, 4, " až ");
  }
  return "hodnota mimo rozsahu " + bounds;
}

template <typename Error>
bool Is(const CLI::ParseError& error) {
  return dynamic_cast<const Error*>(&error) != nullptr;
}

}  // namespace

void UseSlovakUsage(CLI::App& app) {
  const auto formatter = app.get_formatter();
  formatter->label("Usage", "Použitie");
  formatter->label("OPTIONS", "VOĽBY");
  formatter->label("SUBCOMMAND", "PRÍKAZ");
  formatter->label("SUBCOMMANDS", "PRÍKAZY");
  formatter->label("Positionals", "Argumenty");
  formatter->label("REQUIRED", "(povinné)");
  formatter->label("Env", "premenná");
  formatter->label("Needs", "vyžaduje");
  formatter->label("Excludes", "vylučuje");
  formatter->label("TEXT", "TEXT");
  formatter->label("INT", "ČÍSLO");
  formatter->label("UINT", "ČÍSLO");
  app.option_defaults()->group("Voľby");
  app.group("Príkazy");
  app.set_help_flag("-h,--help", "vypíše túto pomoc a skončí");
  app.set_version_flag("--version", kVersionText, "vypíše verziu programu a skončí");
}

void FinishSlovakUsage(CLI::App& app) {
  // A subcommand makes its help option before it takes over the parent's option defaults, so
  // the option would stand alone under CLI11's own group name.
  for (CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (CLI::Option* help = sub->get_help_ptr(); help != nullptr) help->group("Voľby");
    FinishSlovakUsage(*sub);
  }
}

void NumberFromTo(CLI::Option* option, long long lowest, long long highest) {
  option->type_name("ČÍSLO")->check(
      CLI::Range(lowest, highest)
          .description(std::to_string(lowest) + " až " + std::to_string(highest)));
}

std::string UsageErrorText(const CLI::App& app, const CLI::ParseError& error) {
  const std::string what = error.what();
  // By type: the name some errors carry is that of the command they arose in.
  const std::string_view name = Is<CLI::ExtrasError>(error)        ? "extras"
                                : Is<CLI::RequiredError>(error)    ? "required"
                                : Is<CLI::ArgumentMismatch>(error) ? "count"
                                : Is<CLI::ConversionError>(error)  ? "conversion"
                                : Is<CLI::ValidationError>(error)  ? "validation"
                                : Is<CLI::ExcludesError>(error)    ? "excludes"
                                : Is<CLI::RequiresError>(error)    ? "requires"
                                                                   : "";
  const std::vector<std::string> unexpected = Unexpected(app);
  // A word nobody took is the likelier mistake: "--bogus" is no missing command.
  if (!unexpected.empty() && (name == "required" || name == "extras")) {
    return UnknownText(unexpected);
  }
  if (name == "extras") return UnknownText({AfterColon(what)});
  if (name == "required") {
    if (what.find("ubcommand") != std::string::npos) {
      return "chýba príkaz po „" + CommandPath(app) + "“ (zoznam príkazov: " + CommandPath(app) +
             " --help)";
    }
    if (const std::size_t is = what.find(" is required"); is != std::string::npos) {
      return "chýba povinná voľba " + what.substr(0, is);
    }
    return "chýba povinná voľba alebo argument";
  }
  if (name == "count") {
    const bool missing = what.find("missing") != std::string::npos ||
                         what.find("requires") != std::string::npos ||
                         what.find("at least") != std::string::npos;
    return BeforeColon(what) + (missing ? ": chýba hodnota" : ": priveľa hodnôt");
  }
  if (name == "conversion") {
    return "nesprávna hodnota: " + AfterColon(what);
  }
  if (name == "validation") {
    const std::string option = BeforeColon(what);
    const std::string detail = AfterColon(what);
    if (const std::string range = RangeText(detail); !range.empty()) {
      return option + ": " + range;
    }
    // The list validator: "XX not in {SM,ME}".
    if (const std::size_t list = detail.find(" not in {"); list != std::string::npos) {
      return option + ": " + detail.substr(0, list) + " nie je jedno z " + detail.substr(list + 8);
    }
    // Our own validators speak Slovak already and name what they check.
    if (detail.rfind(option + " ", 0) == 0) return detail;
    return option + ": " + detail;
  }
  if (name == "excludes") return "voľby sa navzájom vylučujú: " + what;
  if (name == "requires") return "voľba vyžaduje ďalšiu: " + what;
  return "nesprávny príkazový riadok: " + what;
}

}  // namespace tavoli::cli
