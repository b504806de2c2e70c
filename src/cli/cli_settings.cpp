#include "cli/cli_settings.h"

#include "data/ini_store.h"
#include "data/paths.h"
#include "texts/cp1250.h"

namespace tavoli::cli {
namespace {

constexpr std::string_view kUserSection = "User";
constexpr std::string_view kProfileKey = "Profile";

std::string DataDirFor(const GlobalOptions& options) {
  if (!options.data_dir.empty()) return options.data_dir;
  return LocateDataDir(DataDirSourcesOfProcess());
}

}  // namespace

Settings LoadCliSettings(const GlobalOptions& options) {
  Settings settings;
  SetDataDir(settings, DataDirFor(options));
  LoadSettings(settings, true);
  if (options.profile.empty()) return settings;

  // Start again from the built-in values so that keys missing from the chosen profile do
  // not carry over those of the file's current profile.
  Settings chosen;
  SetDataDir(chosen, settings.data_dir);
  chosen.profile_list = settings.profile_list;
  chosen.current_profile = Utf8ToCp1250(options.profile);
  chosen.file_stem = MakeFileStem(chosen.current_profile);
  LoadSettings(chosen, false);
  return chosen;
}

bool SaveCliSettings(const Settings& settings, const GlobalOptions& options) {
  std::string file_profile;
  if (!options.profile.empty()) {
    const IniStore before = IniStore::Open(settings.ini_path);
    file_profile = before.ReadString(kUserSection, kProfileKey, kDefaultProfileName);
  }
  if (!SaveSettings(settings)) return false;
  if (options.profile.empty() || file_profile == settings.current_profile) return true;
  IniStore store = IniStore::Open(settings.ini_path);
  store.WriteString(kUserSection, kProfileKey, file_profile);
  return store.Close();
}

}  // namespace tavoli::cli
