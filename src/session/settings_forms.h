// The settings dialogs' rules without their windows: each dialog fills one of these forms
// from the settings, the user changes it, and OK hands it back here.
//
//   SetupForm form = SetupFormFrom(context.settings);   // COM1-COM8, one of five speeds
//   form.port = 3;
//   ApplySetupForm(context, form);                       // reconnects when connected
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "session/app_context.h"

namespace tavoli {

// DL_SETUPDIALOG: the port (1-8) and the speed (one of kSetupSpeeds).
inline constexpr std::array<std::int32_t, 5> kSetupSpeeds = {9600, 19200, 38400, 57600, 115200};
struct SetupForm {
  int port = 1;
  std::int32_t speed = 19200;
};
// COM1 unless the setting is 2-8; the setting's speed when it is one of the five, else 19200.
SetupForm SetupFormFrom(const Settings& settings);
// OK: the settings take the form; a connected link is closed and opened again at once, so
// the new port and speed take effect. Returns whether the link is connected afterwards.
bool ApplySetupForm(AppContext& context, const SetupForm& form);

// DL_PREFERENCE.
struct PreferenceForm {
  std::string country_code;  // "Medzinárodná predvoľba"
  bool no_load_on = false;   // "Nenačítať vlastné čísla"
  bool no_load_fd = false;   // "Nenačítať pevný adresár SIM"
  bool mini_help_off = false;
};
PreferenceForm PreferenceFormFrom(const Settings& settings);
// OK: the country code (at most 16 characters kept) and the three options.
void ApplyPreferenceForm(Settings& settings, const PreferenceForm& form);

// DL_SAVE, the sending of a phonebook. The storages in the dialog's order.
inline constexpr std::array<int, 5> kSaveStorages = {kStorageFD, kStorageSM, kStorageME, kStorageON,
                                                     kStorageAD};
struct SaveForm {
  std::array<bool, 5> storages{};  // FD, SM, ME, ON, AD
  bool only_changed = true;        // "Odoslať len zmenené záznamy"
  bool index_range_only = false;   // "Odoslať len v rozsahu indexou:"
  std::string index_min;           // "Od"
  std::string index_max;           // "Do"
};
// The start values: no storage, only changed, the range option as last confirmed in the run
// and the settings' range.
SaveForm SaveFormFrom(const Settings& settings, bool index_range_only);

// OK: in the local list view the local list, in the phone list view the phone list, is
// sent (any other view sends nothing); the range option is kept in `index_range_only` for
// the run, "Od" and "Do" go to the settings when they read fully as whole numbers, and the
// checked storages are written in the order FD, SM, ME, ON, AD. Returns whether a sending
// ran and every storage was written.
bool SendPhonebookForm(AppContext& context, const SaveForm& form, bool& index_range_only);

}  // namespace tavoli
