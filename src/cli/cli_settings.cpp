#include "cli/cli_settings.h"

#include "data/ini_store.h"
#include "data/paths.h"
#include "texts/cp1250.h"

namespace tavoli::cli {
namespace {

constexpr std::string_view kUserSection = "User";
constexpr std::string_view kProfileKey = "Profile";

}  // namespace

Settings LoadCliSettings(const GlobalOptions& options) {
  return LoadStartingSettings(options.data_dir, options.profile);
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
