// Settings: every option of the program, the profile it belongs to, and where the files are.
//
// One record lives for the whole run (in the application context). LoadSettings fills it
// from Tavoli.ini at start-up and after a profile switch; SaveSettings writes it back at the
// end of the run and before a switch. A profile is an INI section named after it; section
// "User" holds the current profile's name and the sixteen profile slots.
//
//   Settings settings;
//   SetFolders(settings, LocateFolders(DataDirSourcesOfProcess()));
//   LoadSettings(settings, /*read_user_section=*/true);
//   ...
//   SaveSettings(settings);
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "data/paths.h"

namespace tavoli {

inline constexpr std::string_view kDefaultProfileName = "Tavoli";  // profile 0
inline constexpr std::string_view kUserSection = "User";
inline constexpr std::string_view kFoldersSection = "Folders";  // our own: last folders used
inline constexpr std::string_view kPortsSection = "Ports";
inline constexpr int kProfileSlots = 16;
inline constexpr std::size_t kProfileNameLength = 32;
inline constexpr int kSerialPorts = 8;  // COM1 .. COM8

// The normal (unmaximised) position of a window in screen pixels.
struct WindowPlacement {
  std::int16_t left = 0;
  std::int16_t top = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
};

// The list font as a logical-font description; the face name is empty while no font was
// chosen.
struct LogicalFont {
  std::int16_t height = 0;
  std::int16_t width = 0;
  std::int16_t escapement = 0;
  std::int16_t orientation = 0;
  std::int16_t weight = 0;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strike_out = 0;
  std::uint8_t char_set = 0;
  std::uint8_t out_precision = 0;
  std::uint8_t clip_precision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitch_and_family = 0;
  std::string face_name;  // at most 31 characters
};

// The options of the SMS dialog, kept in the file as the bits of "SmsFlags".
struct SmsOptions {
  bool validity_minutes = false;   // bit 0
  bool validity_hours = false;     // bit 1
  bool validity_days = true;       // bit 2
  bool remove_diacritics = false;  // bit 3
  bool display_only = false;       // bit 4: a flash message
  bool delivery_report = false;    // bit 5
  bool unicode = false;            // bit 6: letters the default alphabet lacks go as UCS-2
};

// "SmsFlags" from the options: bit n set when option n is on. The default options give 4.
std::int32_t PackSmsOptions(const SmsOptions& options);
// The options from "SmsFlags"; bits above 6 mean nothing. Bit 6 is our own (a file of
// the old program never has it), so such a file reads as before.
SmsOptions UnpackSmsOptions(std::int32_t flags);

// The usual device of each COM slot, when section "Ports" names none.
std::array<std::string, kSerialPorts> UsualPortDevices();

struct Settings {
  // Where the files are (SetDataDir); every path uses "/".
  std::string data_dir;         // ends in "/": the local lists, the contacts tables
  std::string state_dir;        // ends in "/": the BTS log
  std::string help_path;        // data_dir + "Tavoli.html"
  std::string ini_path;         // the config folder + "Tavoli.ini"
  std::string local_list_path;  // "LocalPhoneDir", the local phone list (CSV)
  std::string local_dbf_path;   // the contacts table: local_list_path with extension "DBF"

  // Profiles.
  std::string current_profile = std::string(kDefaultProfileName);  // and its section
  std::array<std::string, kProfileSlots> profile_list;             // slot n is profile_list[n - 1]
  std::string file_stem = "TAVOLI";                                // MakeFileStem(current_profile)

  // The serial line.
  std::int16_t port = 1;  // COM1 .. COM8
  std::int32_t speed = 19200;
  // The device of each COM slot, from section "Ports" (COM1 .. COM8) over the usual devices
  // of the serial layer's DevicePathForPort.
  std::array<std::string, kSerialPorts> port_devices = UsualPortDevices();

  // Colours as red + 256 * green + 65536 * blue. text_colors[0] is "KEY_Color1".
  std::array<std::int32_t, 10> text_colors = {0,       0, 32768, 8388736, 32768,
                                              8388608, 0, 128,   32768,   8388736};
  std::int32_t selected_text_color = 8421376;      // "KEY_ColorSel"
  std::int32_t selected_background_color = 65535;  // "KEY_ColorBK"

  // Window placements.
  WindowPlacement main_window{0, 0, 640, 480};
  WindowPlacement logo_window{0, 0, 300, 200};
  WindowPlacement melody_window{0, 0, 300, 200};
  WindowPlacement contact_card_window{0, 0, 210, 640};
  bool info_visible = true;  // the contact card window was open at the last exit
  std::int16_t month_picker_left = 0;
  std::int16_t month_picker_top = 0;

  // The list views.
  std::array<std::int16_t, 6> column_positions = {5, 35, 75, 225, 390, 545};
  LogicalFont list_font;
  bool custom_font = false;  // a list font was chosen: the face name is not empty

  // Options.
  std::int16_t log_bts_update = 5;         // seconds between two serving-cell samples
  std::int16_t avail_nets_timeout = 3000;  // hundredths of a second for AT+COPS=?
  std::int32_t index_min = 0;
  std::int32_t index_max = 10000;
  std::string country_code = "+420";  // at most 16 characters
  bool no_load_on = false;
  bool no_load_fd = false;
  bool mini_help_off = false;
  SmsOptions sms_options;
  std::int16_t sms_validity_count = 3;  // "SmsValNum"
  std::string bmp_dir;                  // offered for logo files
  std::string midi_dir;                 // offered for melody files
  // The folders last used for exports and for cards (section "Folders", kept for every
  // profile alike); empty until the user picked one.
  std::string export_dir;
  std::string cards_dir;

  std::chrono::year_month_day today{};

  // "TraceFile": where every byte of the line is written down (link/tracing_serial_port.h);
  // empty for no trace. Read from the profile's section but never written back, so it stays
  // as the user put it there, and a run's --trace takes its place.
  std::string trace_file;

  // The device path of COM slot `port` (1-8); empty for any other number.
  std::string DevicePathForPort(int port) const;
};

// Sets the folders and the paths made from them; the list paths are those before any
// profile is loaded.
void SetFolders(Settings& settings, const Folders& folders);
// SetFolders with all files in one folder (a "/" is added when missing).
void SetDataDir(Settings& settings, std::string data_dir);

// Reads the settings of the current profile from ini_path; at start-up also the current
// profile and the slots from section "User". A key missing from the file keeps the value the
// field holds, so after a switch it keeps the previous profile's; "SmsFlags" and "SmsValNum"
// fall back to 4 and 3 instead, "lfFaceName" to empty, "LocalPhoneDir" to
// data_dir + file_stem + ".csv", "BmpDir" and "MidiDir" to data_dir. A missing or unreadable
// file thus leaves the values in memory (the built-in ones at start-up). Never writes.
void LoadSettings(Settings& settings, bool read_user_section);

// The settings a program starts with: those of the one folder `data_dir`, or when it is empty
// of the located folders (after the files an earlier release left elsewhere were moved there,
// each move told on stderr as a line), and
// of the file's current profile, or of `profile` (UTF-8) when one is named. A named profile
// is read over the built-in values, so keys it lacks do not carry over those of the file's
// current profile.
Settings LoadStartingSettings(const std::string& data_dir, const std::string& profile);

// Writes "User"/"Profile" and the current profile's keys (the font keys other than
// "lfFaceName" only with a custom font). Returns false when the file could not be written;
// the old file then stays as it was.
bool SaveSettings(const Settings& settings);

// One key of a profile section and the field it fills, for the loader, the saver and the
// command line.
struct TextField {
  std::string* text;
  std::size_t max_length;
};
using SettingField =
    std::variant<std::int16_t*, std::int32_t*, std::uint8_t*, bool*, TextField, SmsOptions*>;
struct ProfileKey {
  std::string_view key;
  SettingField (*field)(Settings&);
};
// Every key of a profile section, in the order the file is written ("SmsFlags" stands for
// sms_options; the font keys are always listed).
std::span<const ProfileKey> ProfileKeys();

}  // namespace tavoli
