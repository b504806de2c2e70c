// tavolictl settings show | settings set KEY VALUE
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/cli_files.h"
#include "cli/cli_settings.h"
#include "cli/commands.h"
#include "data/settings_text.h"
#include "texts/cp1250.h"

namespace tavoli::cli {
namespace {


std::string ForOutput(const GlobalOptions& o, std::string_view cp1250) {
  return o.raw_cp1250 ? std::string(cp1250) : Cp1250ToUtf8(cp1250);
}

int Show(const GlobalOptions& o) {
  const Settings settings = LoadCliSettings(o);
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const SettingText& s : SettingsAsText(settings)) {
    switch (s.kind) {
      case SettingKind::kInteger:
        out[s.key] = std::stoll(s.value);
        break;
      case SettingKind::kBool:
        out[s.key] = s.value == "yes";
        break;
      case SettingKind::kText:
        // Raw cp1250 is not valid JSON text; the escape-free UTF-8 form is what JSON wants.
        out[s.key] = Cp1250ToUtf8(s.value);
        break;
    }
  }
  std::cout << out.dump(2) << "\n";
  return kExitOk;
}

int Set(const GlobalOptions& o, const std::string& key, const std::string& value) {
  Settings settings = LoadCliSettings(o);
  std::string error;
  const std::string cp_value = o.raw_cp1250 ? value : Utf8ToCp1250(value);
  if (!SetSettingFromText(settings, key, cp_value, &error)) {
    std::cerr << ForOutput(o, error) << "\n";
    return kExitUsage;  // the value (or the key) given is wrong, as a usage error is
  }
  if (!SaveCliSettings(settings, o)) {
    std::cerr << ForOutput(o, FileNotCreatedText(settings.ini_path)) << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

void RegisterSettingsCommands(CLI::App& app, Frame& frame) {
  auto* settings = app.add_subcommand("settings", "nastavenia aktuálneho profilu");
  settings->require_subcommand(1);
  settings->add_subcommand("show", "vypíše nastavenia ako JSON")->callback([&frame] {
    frame.action = [&frame] { return Show(frame.options); };
  });
  auto* set = settings->add_subcommand("set", "zmení jedno nastavenie a uloží ho");
  auto key = std::make_shared<std::string>();
  auto value = std::make_shared<std::string>();
  set->add_option("KEY", *key, "kľúč INI, napr. Speed")->required();
  set->add_option("VALUE", *value, "nová hodnota")->required();
  set->callback([&frame, key, value] {
    frame.action = [&frame, key, value] { return Set(frame.options, *key, *value); };
  });
}

}  // namespace tavoli::cli
