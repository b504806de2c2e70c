// The current profile's settings as text, for the command line (tavolictl settings).
//
// Values are written as the settings file holds them: integers in decimal, yes/no for
// switches, texts as their cp1250 bytes. The kind lets a front end print them typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/settings.h"

namespace tavoli {

enum class SettingKind { kInteger, kBool, kText };

struct SettingText {
  std::string key;    // the INI key, e.g. "Port"
  std::string value;  // "1", "yes", "+420"
  SettingKind kind;
};

// Every key of the profile section in the order of the file, font keys included.
std::vector<SettingText> SettingsAsText(const Settings& settings);

// Sets the field of INI key `key` (a-z folded) from `text`: integers as the file reads them
// (decimal, or "$" and hex), within the field's width ("Port" 1-8, "SmsFlags" 0-127); yes/no
// words as the file reads them; texts within their length, without control characters and without
// ";", which the file would take for the start of a comment. Keeps the fields made from it in step:
// the custom font flag, the contacts table's path. Returns false with a cp1250 reason in `error`
// (when given) and leaves the settings alone.
bool SetSettingFromText(Settings& settings, std::string_view key, std::string_view text,
                        std::string* error);

}  // namespace tavoli
