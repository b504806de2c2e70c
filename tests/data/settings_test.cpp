#include "data/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "data/ini_store.h"
#include "data/paths.h"
#include "data/settings_text.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

using testing::Crlf;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// What the first run writes: every key at its built-in value, in the order of the save.
// "@" stands for the data directory.
constexpr std::string_view kDefaultIni[] = {
    "[User] ",
    "Profile=Tavoli ",
    "[Tavoli] ",
    "Port=1 ",
    "Speed=19200 ",
    "OrgX=0 ",
    "OrgY=0 ",
    "OrgWidth=640 ",
    "OrgHeight=480 ",
    "LogoOrgX=0 ",
    "LogoOrgY=0 ",
    "LogoOrgWidth=300 ",
    "LogoOrgHeight=200 ",
    "OrgCX=0 ",
    "OrgCY=0 ",
    "MusicOrgX=0 ",
    "MusicOrgY=0 ",
    "MusicOrgWidth=300 ",
    "MusicOrgHeight=200 ",
    "InfoOrgX=0 ",
    "InfoOrgY=0 ",
    "InfoOrgWidth=210 ",
    "InfoOrgHeight=640 ",
    "KEY_Color1=0 ",
    "KEY_Color2=0 ",
    "KEY_Color3=32768 ",
    "KEY_Color4=8388736 ",
    "KEY_Color5=32768 ",
    "KEY_Color6=8388608 ",
    "KEY_Color7=0 ",
    "KEY_Color8=128 ",
    "KEY_Color9=32768 ",
    "KEY_Color10=8388736 ",
    "KEY_ColorSel=8421376 ",
    "KEY_ColorBK=65535 ",
    "PosCol1=5 ",
    "PosCol2=35 ",
    "PosCol3=75 ",
    "PosCol4=225 ",
    "PosCol5=390 ",
    "PosCol6=545 ",
    "LogBtsUpdate=5 ",
    "AvailNetsTimeOut=3000 ",
    "SmsFlags=4 ",
    "SmsValNum=3 ",
    "IndexMin=0 ",
    "IndexMax=10000 ",
    "CountryCode=+420 ",
    "NoLoadON=no ",
    "NoLoadFD=no ",
    "InfoVisible=yes ",
    "MiniHelpOff=no ",
    "lfFaceName= ",
    "LocalPhoneDir=@TAVOLI.csv ",
    "BmpDir=@ ",
    "MidiDir=@ ",
};

class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() { SetDataDir(settings_, dir_.path()); }

  std::string Ini() const { return ReadFileBytes(settings_.ini_path); }
  void WriteIni(std::string_view text) const { WriteFileBytes(settings_.ini_path, text); }
  std::string DataDir() const { return dir_.path() + "/"; }

  TempDir dir_;
  Settings settings_;
};

TEST_F(SettingsTest, TheFirstRunWritesTheBuiltInSettingsInSaveOrder) {
  EXPECT_EQ(settings_.ini_path, DataDir() + "Tavoli.ini");
  EXPECT_EQ(settings_.help_path, DataDir() + "Tavoli.html");
  LoadSettings(settings_, /*read_user_section=*/true);
  EXPECT_EQ(settings_.file_stem, "TAVOLI");
  EXPECT_EQ(settings_.local_list_path, DataDir() + "TAVOLI.csv");
  EXPECT_EQ(settings_.local_dbf_path, DataDir() + "TAVOLI.DBF");
  ASSERT_TRUE(SaveSettings(settings_));

  std::string expected;
  for (std::string_view line : kDefaultIni) {
    for (const char c : line) {
      if (c == '@') {
        expected += DataDir();
      } else {
        expected += c;
      }
    }
    expected += "\r\n";
  }
  EXPECT_EQ(Ini(), expected);
}

TEST_F(SettingsTest, ASavedProfileLoadsBackFieldForField) {
  // A distinct value for every key, within the width of its field.
  Settings saved = settings_;
  int n = 1;
  for (const ProfileKey& key : ProfileKeys()) {
    std::visit(
        [&](auto field) {
          using Field = decltype(field);
          if constexpr (std::is_same_v<Field, bool*>) {
            *field = n % 2 == 0;
          } else if constexpr (std::is_same_v<Field, TextField>) {
            *field.text = "v" + std::to_string(n);
          } else if constexpr (std::is_same_v<Field, SmsOptions*>) {
            *field = UnpackSmsOptions(n % 64);
          } else {
            *field = static_cast<std::remove_pointer_t<Field>>(n);
          }
        },
        key.field(saved));
    ++n;
  }
  saved.custom_font = true;
  saved.current_profile = "Work";
  ASSERT_TRUE(SaveSettings(saved));

  Settings loaded;
  SetDataDir(loaded, dir_.path());
  LoadSettings(loaded, /*read_user_section=*/true);
  EXPECT_EQ(loaded.current_profile, "Work");
  EXPECT_TRUE(loaded.custom_font);
  const auto want = SettingsAsText(saved);
  const auto got = SettingsAsText(loaded);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].value, want[i].value) << "key: " << want[i].key;
  }
  EXPECT_EQ(loaded.local_dbf_path, ChangeExtension(loaded.local_list_path, "DBF"));
}

TEST_F(SettingsTest, NumbersAreCutToTheirFieldsAndInvalidOnesGiveTheDefault) {
  WriteIni(Crlf({"[Tavoli]", "Port=65538", "lfItalic=257", "OrgX=-1", "Speed=$0001C200",
                 "IndexMax=10k", "MusicOrgWidth=$1F4", "InfoVisible=maybe", "CountryCode=+421"}));
  LoadSettings(settings_, /*read_user_section=*/true);
  EXPECT_EQ(settings_.port, 2);
  EXPECT_EQ(settings_.list_font.italic, 1);
  EXPECT_EQ(settings_.main_window.left, -1);
  EXPECT_EQ(settings_.speed, 115200);
  EXPECT_EQ(settings_.index_max, 10000);
  EXPECT_EQ(settings_.melody_window.width, 500);
  EXPECT_TRUE(settings_.info_visible);
  EXPECT_EQ(settings_.country_code, "+421");
}

TEST_F(SettingsTest, AKeyMissingFromTheNextProfileKeepsThePreviousValue) {
  WriteIni(Crlf({"[User]", "Profile=Home", "Profile1=Home", "Profile3=Car", "[Home]", "Speed=9600",
                 "SmsFlags=33", "SmsValNum=7", "lfFaceName=Arial", "lfHeight=12",
                 "LocalPhoneDir=/x/home.csv", "BmpDir=/x/bmp", "[Car]", "Port=3"}));
  LoadSettings(settings_, /*read_user_section=*/true);
  EXPECT_EQ(settings_.profile_list[0], "Home");
  EXPECT_EQ(settings_.profile_list[2], "Car");
  EXPECT_EQ(settings_.speed, 9600);
  EXPECT_TRUE(settings_.sms_options.delivery_report);
  EXPECT_EQ(settings_.sms_validity_count, 7);
  EXPECT_TRUE(settings_.custom_font);
  EXPECT_EQ(settings_.local_dbf_path, "/x/home.DBF");

  settings_.current_profile = "Car";
  settings_.profile_list[0] = "changed in memory";
  LoadSettings(settings_, /*read_user_section=*/false);
  EXPECT_EQ(settings_.profile_list[0], "changed in memory");  // "User" was not read again
  EXPECT_EQ(settings_.port, 3);
  EXPECT_EQ(settings_.speed, 9600);           // kept
  EXPECT_EQ(settings_.list_font.height, 12);  // kept
  // These start afresh on every load.
  EXPECT_EQ(PackSmsOptions(settings_.sms_options), 4);
  EXPECT_EQ(settings_.sms_validity_count, 3);
  EXPECT_EQ(settings_.list_font.face_name, "");
  EXPECT_FALSE(settings_.custom_font);
  EXPECT_EQ(settings_.file_stem, "CAR");
  EXPECT_EQ(settings_.local_list_path, DataDir() + "CAR.csv");
  EXPECT_EQ(settings_.local_dbf_path, DataDir() + "CAR.DBF");
  EXPECT_EQ(settings_.bmp_dir, DataDir());
}

TEST_F(SettingsTest, ProfileNamesAreCutTo32Characters) {
  const std::string long_name(40, 'n');
  WriteIni(Crlf({"[User]", "Profile=" + long_name, "Profile16=" + long_name}));
  LoadSettings(settings_, /*read_user_section=*/true);
  EXPECT_EQ(settings_.current_profile, std::string(32, 'n'));
  EXPECT_EQ(settings_.profile_list[15], std::string(32, 'n'));
}

TEST_F(SettingsTest, FontKeysAreWrittenOnlyWithACustomFont) {
  WriteIni(Crlf({"[Tavoli]", "lfHeight=12", "lfFaceName=Arial"}));
  LoadSettings(settings_, /*read_user_section=*/true);
  settings_.custom_font = false;  // the font was given up in this run
  settings_.list_font.height = 20;
  ASSERT_TRUE(SaveSettings(settings_));
  IniStore store = IniStore::Open(settings_.ini_path);
  EXPECT_EQ(store.ReadString("Tavoli", "lfHeight", "?"), "12");
  EXPECT_EQ(store.ReadString("Tavoli", "lfFaceName", "?"), "");
  EXPECT_EQ(store.ReadString("Tavoli", "lfWeight", "?"), "?");

  settings_.custom_font = true;
  settings_.list_font.face_name = "DejaVu Sans";
  ASSERT_TRUE(SaveSettings(settings_));
  store = IniStore::Open(settings_.ini_path);
  EXPECT_EQ(store.ReadString("Tavoli", "lfHeight", "?"), "20");
  EXPECT_EQ(store.ReadString("Tavoli", "lfWeight", "?"), "0");
  EXPECT_EQ(store.ReadString("Tavoli", "lfFaceName", "?"), "DejaVu Sans");
}

TEST_F(SettingsTest, SavingKeepsTheRestOfTheFile) {
  WriteIni(Crlf({"; my settings", "[BTS] ;cells", "0123 4567=Home", "[Tavoli]", "Port=2 ;usb"}));
  LoadSettings(settings_, /*read_user_section=*/true);
  ASSERT_TRUE(SaveSettings(settings_));
  const std::string ini = Ini();
  EXPECT_TRUE(ini.starts_with(Crlf({"; my settings", "[BTS] ;cells", "0123 4567=Home ", "[Tavoli] ",
                                    "Port=2 ;usb", "Speed=19200 "})))
      << ini;
  // "User" did not exist, so it comes after the profile, at the end.
  EXPECT_TRUE(ini.ends_with(Crlf({"MidiDir=" + DataDir() + " ", "[User] ", "Profile=Tavoli "})))
      << ini;
}

TEST_F(SettingsTest, PortDevicesComeFromSectionPorts) {
  WriteIni(Crlf({"[Ports]", "COM3=/dev/ttyUSB7", "com8=/dev/rfcomm2", "COM1="}));
  LoadSettings(settings_, /*read_user_section=*/true);
  struct Case {
    int port;
    const char* device;
  } cases[] = {{1, "/dev/ttyS0"},
               {2, "/dev/ttyS1"},
               {3, "/dev/ttyUSB7"},
               {4, "/dev/ttyUSB1"},
               {5, "/dev/ttyACM0"},
               {6, "/dev/ttyACM1"},
               {7, "/dev/rfcomm0"},
               {8, "/dev/rfcomm2"},
               {0, ""},
               {9, ""},
               {-1, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(settings_.DevicePathForPort(c.port), c.device) << "row: COM" << c.port;
  }
  // The overrides are the user's to edit; saving the settings does not write them.
  ASSERT_TRUE(SaveSettings(settings_));
  EXPECT_EQ(IniStore::Open(settings_.ini_path).ReadString("Ports", "COM2", "?"), "?");
}

TEST_F(SettingsTest, AnUnwritableFileKeepsTheSettingsInMemoryAndReportsIt) {
  std::filesystem::create_directory(settings_.ini_path);
  LoadSettings(settings_, /*read_user_section=*/true);  // defaults, nothing shown
  EXPECT_EQ(settings_.port, 1);
  EXPECT_FALSE(SaveSettings(settings_));
}

}  // namespace
}  // namespace tavoli
