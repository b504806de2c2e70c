#include "data/settings.h"

#include <cstdio>
#include <string>

#include "data/ini_store.h"
#include "data/paths.h"
#include "link/port_path.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

constexpr std::size_t kPathLength = 255;
constexpr std::size_t kCountryCodeLength = 16;
constexpr std::size_t kFaceNameLength = 31;
constexpr std::int32_t kDefaultSmsFlags = 4;  // validity counted in days
constexpr std::int16_t kDefaultSmsValidityCount = 3;

std::string Cut(std::string text, std::size_t max_length) {
  if (text.size() > max_length) text.resize(max_length);
  return text;
}

// The keys of a profile section in the order SaveSettings writes them. The font keys other
// than "lfFaceName" follow "MiniHelpOff" and are written only with a custom font.
#define FIELD_KEY(name, member)                                 \
  ProfileKey {                                                  \
    name, [](Settings& s) -> SettingField { return &s.member; } \
  }
#define TEXT_KEY(name, member, length)                                             \
  ProfileKey {                                                                     \
    name, [](Settings& s) -> SettingField { return TextField{&s.member, length}; } \
  }

const ProfileKey kProfileKeys[] = {
    FIELD_KEY("Port", port),
    FIELD_KEY("Speed", speed),
    FIELD_KEY("OrgX", main_window.left),
    FIELD_KEY("OrgY", main_window.top),
    FIELD_KEY("OrgWidth", main_window.width),
    FIELD_KEY("OrgHeight", main_window.height),
    FIELD_KEY("LogoOrgX", logo_window.left),
    FIELD_KEY("LogoOrgY", logo_window.top),
    FIELD_KEY("LogoOrgWidth", logo_window.width),
    FIELD_KEY("LogoOrgHeight", logo_window.height),
    FIELD_KEY("OrgCX", month_picker_left),
    FIELD_KEY("OrgCY", month_picker_top),
    FIELD_KEY("MusicOrgX", melody_window.left),
    FIELD_KEY("MusicOrgY", melody_window.top),
    FIELD_KEY("MusicOrgWidth", melody_window.width),
    FIELD_KEY("MusicOrgHeight", melody_window.height),
    FIELD_KEY("InfoOrgX", contact_card_window.left),
    FIELD_KEY("InfoOrgY", contact_card_window.top),
    FIELD_KEY("InfoOrgWidth", contact_card_window.width),
    FIELD_KEY("InfoOrgHeight", contact_card_window.height),
    FIELD_KEY("KEY_Color1", text_colors[0]),
    FIELD_KEY("KEY_Color2", text_colors[1]),
    FIELD_KEY("KEY_Color3", text_colors[2]),
    FIELD_KEY("KEY_Color4", text_colors[3]),
    FIELD_KEY("KEY_Color5", text_colors[4]),
    FIELD_KEY("KEY_Color6", text_colors[5]),
    FIELD_KEY("KEY_Color7", text_colors[6]),
    FIELD_KEY("KEY_Color8", text_colors[7]),
    FIELD_KEY("KEY_Color9", text_colors[8]),
    FIELD_KEY("KEY_Color10", text_colors[9]),
    FIELD_KEY("KEY_ColorSel", selected_text_color),
    FIELD_KEY("KEY_ColorBK", selected_background_color),
    FIELD_KEY("PosCol1", column_positions[0]),
    FIELD_KEY("PosCol2", column_positions[1]),
    FIELD_KEY("PosCol3", column_positions[2]),
    FIELD_KEY("PosCol4", column_positions[3]),
    FIELD_KEY("PosCol5", column_positions[4]),
    FIELD_KEY("PosCol6", column_positions[5]),
    FIELD_KEY("LogBtsUpdate", log_bts_update),
    FIELD_KEY("AvailNetsTimeOut", avail_nets_timeout),
    FIELD_KEY("SmsFlags", sms_options),
    FIELD_KEY("SmsValNum", sms_validity_count),
    FIELD_KEY("IndexMin", index_min),
    FIELD_KEY("IndexMax", index_max),
    TEXT_KEY("CountryCode", country_code, kCountryCodeLength),
    FIELD_KEY("NoLoadON", no_load_on),
    FIELD_KEY("NoLoadFD", no_load_fd),
    FIELD_KEY("InfoVisible", info_visible),
    FIELD_KEY("MiniHelpOff", mini_help_off),
    FIELD_KEY("lfHeight", list_font.height),
    FIELD_KEY("lfWidth", list_font.width),
    FIELD_KEY("lfEscapement", list_font.escapement),
    FIELD_KEY("lfOrientation", list_font.orientation),
    FIELD_KEY("lfWeight", list_font.weight),
    FIELD_KEY("lfItalic", list_font.italic),
    FIELD_KEY("lfUnderline", list_font.underline),
    FIELD_KEY("lfStrikeOut", list_font.strike_out),
    FIELD_KEY("lfCharSet", list_font.char_set),
    FIELD_KEY("lfOutPrecision", list_font.out_precision),
    FIELD_KEY("lfClipPrecision", list_font.clip_precision),
    FIELD_KEY("lfQuality", list_font.quality),
    FIELD_KEY("lfPitchAndFamily", list_font.pitch_and_family),
    TEXT_KEY("lfFaceName", list_font.face_name, kFaceNameLength),
    TEXT_KEY("LocalPhoneDir", local_list_path, kPathLength),
    TEXT_KEY("BmpDir", bmp_dir, kPathLength),
    TEXT_KEY("MidiDir", midi_dir, kPathLength),
};

#undef FIELD_KEY
#undef TEXT_KEY

bool IsFontDetailKey(std::string_view key) { return key.starts_with("lf") && key != "lfFaceName"; }

// Reads one key into its field, the field's current value being the default; a number is
// cut to the width of its field.
struct FieldReader {
  const IniStore& store;
  std::string_view section;
  std::string_view key;

  void operator()(std::int16_t* field) const {
    *field = static_cast<std::int16_t>(store.ReadInteger(section, key, *field));
  }
  void operator()(std::int32_t* field) const { *field = store.ReadInteger(section, key, *field); }
  void operator()(std::uint8_t* field) const {
    *field = static_cast<std::uint8_t>(store.ReadInteger(section, key, *field));
  }
  void operator()(bool* field) const { *field = store.ReadBool(section, key, *field); }
  void operator()(TextField field) const {
    *field.text = Cut(store.ReadString(section, key, *field.text), field.max_length);
  }
  void operator()(SmsOptions* field) const {
    *field = UnpackSmsOptions(store.ReadInteger(section, key, kDefaultSmsFlags));
  }
};

struct FieldWriter {
  IniStore& store;
  std::string_view section;
  std::string_view key;

  void operator()(std::int16_t* field) const { store.WriteInteger(section, key, *field); }
  void operator()(std::int32_t* field) const { store.WriteInteger(section, key, *field); }
  void operator()(std::uint8_t* field) const { store.WriteInteger(section, key, *field); }
  void operator()(bool* field) const { store.WriteBool(section, key, *field); }
  void operator()(TextField field) const { store.WriteString(section, key, *field.text); }
  void operator()(SmsOptions* field) const {
    store.WriteInteger(section, key, PackSmsOptions(*field));
  }
};

}  // namespace

std::int32_t PackSmsOptions(const SmsOptions& options) {
  const bool bits[] = {options.validity_minutes, options.validity_hours,
                       options.validity_days,    options.remove_diacritics,
                       options.display_only,     options.delivery_report,
                       options.unicode};
  std::int32_t flags = 0;
  for (int bit = 0; bit < 7; ++bit) {
    if (bits[bit]) flags |= 1 << bit;
  }
  return flags;
}

SmsOptions UnpackSmsOptions(std::int32_t flags) {
  const auto bit = [flags](int n) { return (flags >> n & 1) != 0; };
  return {bit(0), bit(1), bit(2), bit(3), bit(4), bit(5), bit(6)};
}

std::array<std::string, kSerialPorts> UsualPortDevices() {
  std::array<std::string, kSerialPorts> devices;
  for (int port = 1; port <= kSerialPorts; ++port) {
    devices[static_cast<std::size_t>(port - 1)] = DevicePathForPort(port);
  }
  return devices;
}

std::string Settings::DevicePathForPort(int port_number) const {
  if (port_number < 1 || port_number > kSerialPorts) return "";
  return port_devices[static_cast<std::size_t>(port_number - 1)];
}

std::span<const ProfileKey> ProfileKeys() { return kProfileKeys; }

void SetFolders(Settings& settings, const Folders& folders) {
  settings.data_dir = folders.data;
  settings.state_dir = folders.state;
  settings.help_path = settings.data_dir + "Tavoli.html";
  settings.ini_path = folders.config + "Tavoli.ini";
  settings.local_list_path = settings.data_dir + "Tavoli.csv";
  settings.local_dbf_path = settings.data_dir + "Tavoli.dbf";
}

void SetDataDir(Settings& settings, std::string data_dir) {
  SetFolders(settings, OneFolder(std::move(data_dir)));
}

void LoadSettings(Settings& settings, bool read_user_section) {
  IniStore store = IniStore::Open(settings.ini_path);
  if (read_user_section) {
    settings.current_profile =
        Cut(store.ReadString(kUserSection, "Profile", kDefaultProfileName), kProfileNameLength);
    for (int slot = 1; slot <= kProfileSlots; ++slot) {
      settings.profile_list[slot - 1] = Cut(
          store.ReadString(kUserSection, "Profile" + std::to_string(slot), ""), kProfileNameLength);
    }
  }
  settings.file_stem = MakeFileStem(settings.current_profile);

  // These start from fixed values on every load rather than from the previous profile's.
  settings.sms_validity_count = kDefaultSmsValidityCount;
  settings.list_font.face_name.clear();
  settings.local_list_path = settings.data_dir + settings.file_stem + ".csv";
  settings.bmp_dir = settings.data_dir;
  settings.midi_dir = settings.data_dir;

  // Reading leaves the file alone, so the table's order serves as well as any.
  const std::string_view section = settings.current_profile;
  for (const ProfileKey& key : kProfileKeys) {
    std::visit(FieldReader{store, section, key.key}, key.field(settings));
  }
  settings.custom_font = !settings.list_font.face_name.empty();
  settings.trace_file = Cut(store.ReadString(section, "TraceFile", ""), kPathLength);
  settings.local_dbf_path = ChangeExtension(settings.local_list_path, "DBF");

  settings.export_dir = store.ReadString(kFoldersSection, "Export", settings.export_dir);
  settings.cards_dir = store.ReadString(kFoldersSection, "Cards", settings.cards_dir);

  // The device of each COM slot; an empty entry means the slot's usual device.
  for (int port = 1; port <= kSerialPorts; ++port) {
    settings.port_devices[static_cast<std::size_t>(port - 1)] =
        DevicePathForPort(port, [&store](std::string_view key) -> std::optional<std::string> {
          return store.ReadString(kPortsSection, key, "");
        });
  }
  store.Close();  // nothing was written, so the file is left alone
}

Settings LoadStartingSettings(const std::string& data_dir, const std::string& profile) {
  Settings settings;
  Folders folders = OneFolder(data_dir);
  if (data_dir.empty()) {
    const DataDirSources sources = DataDirSourcesOfProcess();
    folders = LocateFolders(sources);
    for (const FileMove& move : MoveEarlierFiles(sources, folders)) {
      std::fprintf(stderr, "%s\n", DescribeFileMove(move).c_str());
    }
  }
  SetFolders(settings, folders);
  LoadSettings(settings, true);
  if (profile.empty()) return settings;
  Settings chosen;
  SetFolders(chosen, folders);
  chosen.profile_list = settings.profile_list;
  chosen.current_profile = Utf8ToCp1250(profile);
  chosen.file_stem = MakeFileStem(chosen.current_profile);
  LoadSettings(chosen, false);
  return chosen;
}

bool SaveSettings(const Settings& settings) {
  // The table hands out pointers for the loader; the writers read them from a copy.
  Settings fields = settings;
  // Without a custom font only an empty face name is written; the other font keys keep
  // whatever the file holds.
  if (!fields.custom_font) fields.list_font.face_name.clear();
  IniStore store = IniStore::Open(settings.ini_path);
  store.WriteString(kUserSection, "Profile", settings.current_profile);
  const std::string& section = fields.current_profile;
  for (const ProfileKey& key : kProfileKeys) {
    if (IsFontDetailKey(key.key) && !fields.custom_font) continue;
    std::visit(FieldWriter{store, section, key.key}, key.field(fields));
  }
  if (!settings.export_dir.empty())
    store.WriteString(kFoldersSection, "Export", settings.export_dir);
  if (!settings.cards_dir.empty()) store.WriteString(kFoldersSection, "Cards", settings.cards_dir);
  return store.Close();
}

}  // namespace tavoli
