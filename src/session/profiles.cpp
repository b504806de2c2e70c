#include "session/profiles.h"

#include "data/ini_store.h"
#include "data/paths.h"

namespace tavoli {
namespace {

void Run(const std::function<void()>& hook) {
  if (hook) hook();
}

// Trailing blanks off, then leading blanks and tabs, as the name field is read.
std::string_view TrimName(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  return name;
}

std::string SlotKey(int slot) { return "Profile" + std::to_string(slot); }

// Saves the profile being left and loads `name` in its place.
void SwitchTo(Settings& settings, std::string_view name, const ProfileHooks& hooks,
              bool show_local_list) {
  Run(hooks.save_window_placements);
  SaveSettings(settings);
  settings.current_profile = std::string(name);
  if (show_local_list) Run(hooks.show_local_list);
  LoadSettings(settings, /*read_user_section=*/false);
  Run(hooks.restore_window_placements);
}

}  // namespace

std::string ProfileName(const Settings& settings, int number) {
  if (number < 1 || number > kProfileSlots) return std::string(kDefaultProfileName);
  return settings.profile_list[static_cast<std::size_t>(number - 1)];
}

bool IsValidProfileName(std::string_view name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    if (std::string_view("\"';=[]").find(c) != std::string_view::npos) return false;
  }
  return true;
}

bool IsReservedProfileName(std::string_view name) {
  for (const std::string_view reserved : {kUserSection, kPortsSection, std::string_view("BTS")}) {
    if (EqualIgnoringCaseAz(name, reserved)) return true;
  }
  return false;
}

std::vector<std::string> ProfilesToChange(const Settings& settings) {
  std::vector<std::string> names{std::string(kDefaultProfileName)};
  for (const std::string& name : settings.profile_list) {
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

std::vector<std::string> ProfilesToDelete(const Settings& settings) {
  std::vector<std::string> names;
  for (const std::string& name : settings.profile_list) {
    if (name.empty() || EqualIgnoringCaseAz(name, settings.current_profile) ||
        EqualIgnoringCaseAz(name, kDefaultProfileName)) {
      continue;
    }
    names.push_back(name);
  }
  return names;
}

NewProfileResult NewProfile(Settings& settings, std::string_view typed_name,
                            const ProfileHooks& hooks) {
  std::string_view name = TrimName(typed_name);
  name = name.substr(0, std::min(name.size(), kProfileNameLength));
  if (name.empty() || !IsValidProfileName(name)) return NewProfileResult::kIgnored;
  if (IsReservedProfileName(name)) return NewProfileResult::kReserved;

  // The default profile has no slot, but its name is taken all the same: a slot of that
  // name would share the default profile's section, and deleting it would erase it.
  bool exists = EqualIgnoringCaseAz(name, kDefaultProfileName);
  for (const std::string& slot_name : settings.profile_list) {
    exists = exists || EqualIgnoringCaseAz(name, slot_name);
  }
  if (exists) {
    SwitchTo(settings, name, hooks, /*show_local_list=*/false);
    Run(hooks.profile_shown);
    return NewProfileResult::kSwitched;
  }

  int free_slot = 0;
  for (int slot = 1; slot <= kProfileSlots && free_slot == 0; ++slot) {
    if (TrimName(settings.profile_list[slot - 1]).empty()) free_slot = slot;
  }
  NewProfileResult result = NewProfileResult::kNoFreeSlot;
  if (free_slot != 0) {
    // What was changed this run belongs to the profile being left: saved there before the
    // new one takes the settings over.
    Run(hooks.save_window_placements);
    SaveSettings(settings);
    settings.current_profile = std::string(name);
    settings.profile_list[free_slot - 1] = std::string(name);
    IniStore store = IniStore::Open(settings.ini_path);
    store.WriteString(kUserSection, SlotKey(free_slot), name);
    store.Close();
    settings.file_stem = MakeFileStem(name);
    // The same name a load of this profile gives its list (".CSV" would be another file
    // here, where names tell cases apart).
    settings.local_list_path = settings.data_dir + settings.file_stem + ".csv";
    settings.local_dbf_path = ChangeExtension(settings.local_list_path, "DBF");
    result = NewProfileResult::kCreated;
  }
  Run(hooks.profile_shown);
  return result;
}

bool ChangeProfile(Settings& settings, std::string_view chosen, const ProfileHooks& hooks) {
  if (chosen.empty() || chosen == settings.current_profile) return false;
  // A slot an older file holds under a section name of the file itself: as the current
  // profile its settings would be read from and saved into that section.
  if (IsReservedProfileName(chosen)) return false;
  if (hooks.leave_lists && !hooks.leave_lists()) return false;
  SwitchTo(settings, chosen, hooks, /*show_local_list=*/true);
  Run(hooks.reload);
  Run(hooks.profile_shown);
  return true;
}

bool DeleteProfile(Settings& settings, std::string_view chosen) {
  // Erasing the section in use would only bring it back, slotless, at the next save.
  if (chosen.empty() || EqualIgnoringCaseAz(chosen, settings.current_profile)) return false;
  IniStore store = IniStore::Open(settings.ini_path);
  bool deleted = false;
  for (int slot = 1; slot <= kProfileSlots; ++slot) {
    std::string& slot_name = settings.profile_list[slot - 1];
    if (slot_name.empty() || slot_name != chosen) continue;
    store.DeleteKey(kUserSection, SlotKey(slot));
    if (!EqualIgnoringCaseAz(chosen, kDefaultProfileName) && !IsReservedProfileName(chosen)) {
      store.EraseSection(chosen);
    }
    slot_name.clear();
    deleted = true;
  }
  store.Close();
  return deleted;
}

}  // namespace tavoli
