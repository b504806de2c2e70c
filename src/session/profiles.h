// The profile commands: new profile, change profile, delete profile.
//
// The dialogs that ask for the name belong to the front ends; these functions do what the
// commands do with the name they got, over Settings and the INI file. What the window side
// must do on the way (window placements, the current view, reloading the lists, repainting)
// comes in as hooks; a hook left empty is skipped.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/settings.h"
#include "texts/cp1250.h"

namespace tavoli {

struct ProfileHooks {
  // Before anything changes: may the lists be dropped? (They were saved, or the user gave
  // their changes up.) False ends the change with nothing done.
  std::function<bool()> leave_lists;
  std::function<void()> save_window_placements;     // before the old profile is saved
  std::function<void()> restore_window_placements;  // after the new profile is loaded
  std::function<void()> show_local_list;            // change: the current view becomes 0
  std::function<void()> reload;                     // change: the reload command
  std::function<void()> profile_shown;  // repaint all views, profile name to the status bar
};

// The name of profile `number`: "Tavoli" for 0 and any number outside 1-16, else the slot's.
std::string ProfileName(const Settings& settings, int number);

// True for a name that cannot break the settings file: no control characters and none of
// " ' ; = [ ]. Names typed into the new-profile dialog are held to this.
bool IsValidProfileName(std::string_view name);

// True for the names of the settings file's own sections, "User", "BTS" and "Ports", in any
// letter case: a profile of such a name would share that section (deleting it would erase
// every profile slot). The new-profile dialog, `tavoli --profile` and `tavolictl --profile`
// refuse them, with kReservedProfileNameText.
bool IsReservedProfileName(std::string_view name);
inline constexpr std::string_view kReservedProfileNameText =
    "Mená User, BTS a Ports patria súboru nastavení, profil sa nemôže tak volať"_cp;
// Told when a new profile finds all 16 slots taken.
inline constexpr std::string_view kNoFreeProfileSlotText =
    "Nový profil nie je možné vytvoriť: všetkých 16 profilov je obsadených. Najprv niektorý "
    "vymažte."_cp;

// The names the change dialog lists: the default profile, then every non-empty slot.
std::vector<std::string> ProfilesToChange(const Settings& settings);
// The names the delete dialog lists: the non-empty slots other than the current and the
// default profile (names compared with a-z folded, as sections are).
std::vector<std::string> ProfilesToDelete(const Settings& settings);

enum class NewProfileResult {
  kIgnored,     // empty (after trimming) or invalid name: nothing happened
  kSwitched,    // the name was an existing profile, which is now current
  kCreated,     // a free slot took the name, which is now current
  kNoFreeSlot,  // all 16 slots are taken: nothing happened
  kReserved,    // a section name of the file itself (IsReservedProfileName): nothing happened
};

// "Nový profil". The name is trimmed and cut to 32 characters. A name that matches a slot (or
// the default profile) with a-z folded switches to that profile: the old one is saved, the
// new one loaded. Otherwise the first free slot takes it: the settings in memory are saved
// to the profile being left first, then stay and become the new profile's at the next
// SaveSettings.
NewProfileResult NewProfile(Settings& settings, std::string_view typed_name,
                            const ProfileHooks& hooks);

// "Zmeniť profil" with the chosen name: asks leave_lists, saves the current profile, makes
// `chosen` current, loads it and reloads the lists. Does nothing (and returns false) for an empty name, the
// current profile's own, a reserved name an older file holds in a slot (the caller tells
// kReservedProfileNameText), or when leave_lists said no.
bool ChangeProfile(Settings& settings, std::string_view chosen, const ProfileHooks& hooks);

// "Vymazať profil" with the chosen name: every slot of exactly that name is emptied, its key and
// its section removed from the file. Refuses (false) the current profile; a slot that names
// the default profile, or a reserved name that an older file may hold, loses only its slot,
// never the section of that name. Returns
// true when a slot was deleted.
bool DeleteProfile(Settings& settings, std::string_view chosen);

}  // namespace tavoli
