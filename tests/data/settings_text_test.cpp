#include "data/settings_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/ini_store.h"
#include "support/temp_dir.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using testing::TempDir;

class SettingsTextTest : public ::testing::Test {
 protected:
  SettingsTextTest() {
    SetDataDir(settings_, dir_.path());
    LoadSettings(settings_, /*read_user_section=*/true);
  }

  TempDir dir_;
  Settings settings_;
};

TEST_F(SettingsTextTest, ShowsEveryKeyAsTheFileHoldsIt) {
  settings_.custom_font = true;  // so that the file holds the font keys too
  settings_.list_font.face_name = "Arial";
  settings_.country_code = "+421";
  ASSERT_TRUE(SaveSettings(settings_));
  IniStore ini = IniStore::Open(settings_.ini_path);
  for (const SettingText& item : SettingsAsText(settings_)) {
    EXPECT_EQ(item.value, ini.ReadString("Tavoli", item.key, "<missing>")) << "key: " << item.key;
  }
  const auto items = SettingsAsText(settings_);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.front().key, "Port");
  EXPECT_EQ(items.front().kind, SettingKind::kInteger);
  EXPECT_EQ(items.back().key, "MidiDir");
  EXPECT_EQ(items.back().kind, SettingKind::kText);
}

TEST_F(SettingsTextTest, SetChecksTheValueAgainstItsField) {
  struct Case {
    const char* key;
    std::string text;
    bool ok;
    std::function<bool(const Settings&)> holds;
  } cases[] = {
      {"port", "3", true, [](const Settings& s) { return s.port == 3; }},
      {"Port", "9", false, {}},
      {"Port", "0", false, {}},
      {"Speed", "$1C200", true, [](const Settings& s) { return s.speed == 115200; }},
      {"Speed", "fast", false, {}},
      {"OrgX", "-5", true, [](const Settings& s) { return s.main_window.left == -5; }},
      {"OrgX", "40000", false, {}},
      {"MusicOrgHeight", "321", true,
       [](const Settings& s) { return s.melody_window.height == 321; }},
      {"lfItalic", "255", true, [](const Settings& s) { return s.list_font.italic == 255; }},
      {"lfItalic", "256", false, {}},
      {"lfItalic", "-1", false, {}},
      {"KEY_Color3", "16777215", true,
       [](const Settings& s) { return s.text_colors[2] == 16777215; }},
      {"NoLoadON", "on", true, [](const Settings& s) { return s.no_load_on; }},
      {"NoLoadON", "maybe", false, {}},
      {"SmsFlags", "36", true,
       [](const Settings& s) {
         return s.sms_options.validity_days && s.sms_options.delivery_report &&
                !s.sms_options.validity_minutes;
       }},
      {"SmsFlags", "64", true, [](const Settings& s) { return s.sms_options.unicode; }},
      {"SmsFlags", "128", false, {}},
      {"CountryCode", "+421", true, [](const Settings& s) { return s.country_code == "+421"; }},
      {"CountryCode", std::string(17, '1'), false, {}},
      {"CountryCode", "+4\r\n[User]", false, {}},
      {"lfFaceName", "Arial", true,
       [](const Settings& s) { return s.custom_font && s.list_font.face_name == "Arial"; }},
      {"LocalPhoneDir", "/x/y.csv", true,
       [](const Settings& s) {
         return s.local_list_path == "/x/y.csv" && s.local_dbf_path == "/x/y.DBF";
       }},
      {"LocalPhoneDir", "/tmp/a;b/zoznam.csv", false, {}},
      {"CountryCode", "+421;", false, {}},
      {"BmpDir", std::string("/home/p\xF4vodn\xE9"), true,
       [](const Settings& s) { return s.bmp_dir == "/home/p\xF4vodn\xE9"; }},
      {"Profile", "Home", false, {}},  // not a key of the profile section
      {"NoSuchKey", "1", false, {}},
  };
  const auto before = SettingsAsText(settings_);
  for (const auto& c : cases) {
    Settings settings = settings_;
    std::string error;
    const bool ok = SetSettingFromText(settings, c.key, c.text, &error);
    EXPECT_EQ(ok, c.ok) << "row: " << c.key << "=" << c.text;
    if (ok) {
      EXPECT_TRUE(c.holds(settings)) << "row: " << c.key << "=" << c.text;
    } else {
      EXPECT_FALSE(error.empty()) << "row: " << c.key << "=" << c.text;
      const auto after = SettingsAsText(settings);
      for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].value, before[i].value)
            << "row: " << c.key << "=" << c.text << " changed " << after[i].key;
      }
    }
  }
}

TEST_F(SettingsTextTest, AValueSetAndSavedIsThereAtTheNextStart) {
  std::string error;
  ASSERT_TRUE(SetSettingFromText(settings_, "Speed", "57600", &error)) << error;
  ASSERT_TRUE(SaveSettings(settings_));
  Settings next;
  SetDataDir(next, dir_.path());
  LoadSettings(next, /*read_user_section=*/true);
  EXPECT_EQ(next.speed, 57600);
}

TEST_F(SettingsTextTest, RefusalsSayWhy) {
  std::string error;
  EXPECT_FALSE(SetSettingFromText(settings_, "Port", "9", &error));
  EXPECT_EQ(error, "Port: hodnota mimo rozsahu 1 až 8"_cp);
  EXPECT_FALSE(SetSettingFromText(settings_, "Foo", "1", &error));
  EXPECT_EQ(error, "Neznámy kľúč: Foo"_cp);
  EXPECT_FALSE(SetSettingFromText(settings_, "MidiDir", "/a;b", &error));
  EXPECT_EQ(error, "MidiDir: text nesmie obsahovať bodkočiarku (;)"_cp);
  EXPECT_FALSE(SetSettingFromText(settings_, "Port", "x", nullptr));
}

}  // namespace
}  // namespace tavoli
