#include "data/settings_text.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>

#include "data/ini_store.h"
#include "data/paths.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

constexpr std::int32_t kMaxSmsFlags = 127;    // seven option bits
constexpr std::int32_t kMaxColor = 0xFFFFFF;  // $00BBGGRR: blue, green and red bytes

// The speeds a serial line runs at; any other number would open the port at the nearest
// rate the system has (50 bit/s for 0).
constexpr std::int32_t kLineSpeeds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

bool IsColorKey(std::string_view key) { return key.starts_with("KEY_Color"); }

// Counts, intervals and time-outs: a negative one means nothing.
bool IsCountKey(std::string_view key) {
  return key == "SmsValNum" || key == "LogBtsUpdate" || key == "AvailNetsTimeOut" ||
         key == "IndexMin" || key == "IndexMax";
}

struct ValueAsText {
  SettingText operator()(const std::int16_t* v) const { return Number(*v); }
  SettingText operator()(const std::int32_t* v) const { return Number(*v); }
  SettingText operator()(const std::uint8_t* v) const { return Number(*v); }
  SettingText operator()(const bool* v) const {
    return {"", *v ? "yes" : "no", SettingKind::kBool};
  }
  SettingText operator()(TextField f) const { return {"", *f.text, SettingKind::kText}; }
  SettingText operator()(const SmsOptions* v) const { return Number(PackSmsOptions(*v)); }

  static SettingText Number(std::int32_t value) {
    return {"", std::to_string(value), SettingKind::kInteger};
  }
};

// Checks `text` against one field and stores it; the reason of a refusal goes to `error`.
struct FieldSetter {
  std::string_view key;
  std::string_view text;
  std::string& error;

  bool operator()(std::int16_t* field) const {
    std::int32_t low = std::numeric_limits<std::int16_t>::min();
    std::int32_t high = std::numeric_limits<std::int16_t>::max();
    if (key == "Port") {
      low = 1;
      high = kSerialPorts;
    } else if (IsCountKey(key)) {
      low = 0;
    }
    const auto value = Integer(low, high);
    if (value) *field = static_cast<std::int16_t>(*value);
    return value.has_value();
  }
  bool operator()(std::int32_t* field) const {
    std::int32_t low = std::numeric_limits<std::int32_t>::min();
    std::int32_t high = std::numeric_limits<std::int32_t>::max();
    if (IsColorKey(key)) {
      low = 0;
      high = kMaxColor;
    } else if (IsCountKey(key)) {
      low = 0;
    }
    const auto value = Integer(low, high);
    if (!value) return false;
    if (key == "Speed" && std::find(std::begin(kLineSpeeds), std::end(kLineSpeeds), *value) ==
                              std::end(kLineSpeeds)) {
      error = std::string(key) + std::string(": rýchlosť linky je jedna z "_cp);
      for (std::size_t i = 0; i < std::size(kLineSpeeds); ++i) {
        error += (i ? ", " : "") + std::to_string(kLineSpeeds[i]);
      }
      return false;
    }
    *field = *value;
    return true;
  }
  bool operator()(std::uint8_t* field) const {
    const auto value = Integer(0, std::numeric_limits<std::uint8_t>::max());
    if (value) *field = static_cast<std::uint8_t>(*value);
    return value.has_value();
  }
  bool operator()(bool* field) const {
    const auto value = ParseIniBool(text);
    if (!value) {
      error = std::string(key) + std::string(": neplatná hodnota, očakáva sa yes alebo no"_cp);
      return false;
    }
    *field = *value;
    return true;
  }
  bool operator()(TextField field) const {
    if (text.size() > field.max_length) {
      error = std::string(key) + std::string(": text je dlhší ako "_cp) +
              std::to_string(field.max_length) + std::string(" znakov"_cp);
      return false;
    }
    for (const char c : text) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
        error = std::string(key) + std::string(": text obsahuje riadiace znaky"_cp);
        return false;
      }
    }
    // The settings file reads everything from a ";" on as a comment: the value would come
    // back cut there at the next start.
    if (text.find(';') != std::string_view::npos) {
      error = std::string(key) + std::string(": text nesmie obsahovať bodkočiarku (;)"_cp);
      return false;
    }
    *field.text = std::string(text);
    return true;
  }
  bool operator()(SmsOptions* field) const {
    const auto value = Integer(0, kMaxSmsFlags);
    if (value) *field = UnpackSmsOptions(*value);
    return value.has_value();
  }

  std::optional<std::int32_t> Integer(std::int32_t low, std::int32_t high) const {
    const auto value = ParseIniInteger(text);
    if (!value) {
      error = std::string(key) + std::string(": neplatné číslo"_cp);
      return std::nullopt;
    }
    if (*value < low || *value > high) {
      error = std::string(key) + std::string(": hodnota mimo rozsahu "_cp) + std::to_string(low) +
              std::string(" až "_cp) + std::to_string(high);
      return std::nullopt;
    }
    return value;
  }
};

}  // namespace

std::vector<SettingText> SettingsAsText(const Settings& settings) {
  // The table hands out pointers for writing; here they read a copy.
  Settings fields = settings;
  std::vector<SettingText> out;
  out.reserve(ProfileKeys().size());
  for (const ProfileKey& key : ProfileKeys()) {
    SettingText item = std::visit(ValueAsText{}, key.field(fields));
    item.key = std::string(key.key);
    out.push_back(std::move(item));
  }
  return out;
}

bool SetSettingFromText(Settings& settings, std::string_view key, std::string_view text,
                        std::string* error) {
  std::string reason;
  for (const ProfileKey& profile_key : ProfileKeys()) {
    if (!EqualIgnoringCaseAz(profile_key.key, key)) continue;
    Settings changed = settings;
    if (!std::visit(FieldSetter{profile_key.key, text, reason}, profile_key.field(changed))) {
      if (error != nullptr) *error = reason;
      return false;
    }
    changed.custom_font = !changed.list_font.face_name.empty();
    changed.local_dbf_path = ChangeExtension(changed.local_list_path, "DBF");
    settings = std::move(changed);
    return true;
  }
  if (error != nullptr) *error = std::string("Neznámy kľúč: "_cp) + std::string(key);
  return false;
}

}  // namespace tavoli
