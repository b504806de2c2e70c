#include "session/profiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ini_store.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

using testing::Crlf;
using ::testing::ElementsAre;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// A file with three profiles in slots 1, 3 and 4, "Home" current; "Car" has no "Speed".
class ProfilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataDir(settings_, dir_.path());
    WriteFileBytes(
        settings_.ini_path,
        Crlf({"[User]", "Profile=Home", "Profile1=Home", "Profile3=Car", "Profile4=Work", "[Home]",
              "Speed=9600", "Port=2", "[Car]", "Port=3", "[Work]", "Port=4", "[BTS]", "1=cell"}));
    LoadSettings(settings_, /*read_user_section=*/true);
    hooks_.save_window_placements = [this] { calls_.push_back("save placements"); };
    hooks_.restore_window_placements = [this] { calls_.push_back("restore placements"); };
    hooks_.show_local_list = [this] { calls_.push_back("local list"); };
    hooks_.reload = [this] { calls_.push_back("reload"); };
    hooks_.profile_shown = [this] { calls_.push_back("shown " + settings_.current_profile); };
  }
  IniStore Ini() const { return IniStore::Open(settings_.ini_path); }

  TempDir dir_;
  Settings settings_;
  ProfileHooks hooks_;
  std::vector<std::string> calls_;
};

TEST_F(ProfilesTest, ChangeSavesTheOldProfileAndLoadsTheNewOne) {
  settings_.index_max = 500;  // changed in this run, not saved yet
  ASSERT_TRUE(ChangeProfile(settings_, "Car", hooks_));
  EXPECT_THAT(calls_, ElementsAre("save placements", "local list", "restore placements", "reload",
                                  "shown Car"));
  EXPECT_EQ(settings_.current_profile, "Car");
  EXPECT_EQ(settings_.port, 3);
  EXPECT_EQ(settings_.speed, 9600);  // Car has none: Home's stays in effect
  EXPECT_EQ(Ini().ReadInteger("Home", "IndexMax", 0), 500);
  EXPECT_EQ(Ini().ReadString("User", "Profile", ""), "Home");  // saved before the switch
}

TEST_F(ProfilesTest, ChangeIgnoresAnEmptyNameAndTheCurrentProfile) {
  const std::string before = ReadFileBytes(settings_.ini_path);
  EXPECT_FALSE(ChangeProfile(settings_, "", hooks_));
  EXPECT_FALSE(ChangeProfile(settings_, "Home", hooks_));
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(ReadFileBytes(settings_.ini_path), before);
}

TEST_F(ProfilesTest, NewWithAnExistingNameInOtherCaseSwitchesToIt) {
  EXPECT_EQ(NewProfile(settings_, "  WORK ", hooks_), NewProfileResult::kSwitched);
  EXPECT_THAT(calls_, ElementsAre("save placements", "restore placements", "shown WORK"));
  EXPECT_EQ(settings_.current_profile, "WORK");  // as typed
  EXPECT_EQ(settings_.port, 4);
  EXPECT_EQ(settings_.profile_list[1], "");  // no slot taken
  EXPECT_EQ(Ini().ReadInteger("Home", "Speed", 0), 9600);
}

TEST_F(ProfilesTest, NewWithTheDefaultProfilesNameSwitchesToIt) {
  EXPECT_EQ(NewProfile(settings_, "tavoli", hooks_), NewProfileResult::kSwitched);
  EXPECT_EQ(settings_.file_stem, "TAVOLI");
  for (const std::string& slot : settings_.profile_list) EXPECT_NE(slot, "tavoli");
}

TEST_F(ProfilesTest, NewNameTakesTheFirstFreeSlotAndKeepsTheSettings) {
  settings_.index_max = 500;
  settings_.profile_list[1] = "  ";
  EXPECT_EQ(NewProfile(settings_, "\t My phone-2 ", hooks_), NewProfileResult::kCreated);
  EXPECT_THAT(calls_, ElementsAre("save placements", "shown My phone-2"));
  EXPECT_EQ(settings_.current_profile, "My phone-2");
  EXPECT_EQ(settings_.profile_list[1], "My phone-2");  // slot 2 held only blanks
  EXPECT_EQ(settings_.speed, 9600);
  EXPECT_EQ(settings_.index_max, 500);
  EXPECT_EQ(settings_.file_stem, "MY_PHONE");
  // The extension the settings give the profile's list when they are loaded: on a file
  // system that tells cases apart, ".CSV" would be another file.
  EXPECT_EQ(settings_.local_list_path, settings_.data_dir + "MY_PHONE.csv");
  EXPECT_EQ(settings_.local_dbf_path, settings_.data_dir + "MY_PHONE.DBF");
  Settings loaded = settings_;
  LoadSettings(loaded, /*read_user_section=*/false);
  EXPECT_EQ(loaded.local_list_path, settings_.local_list_path);
  EXPECT_EQ(loaded.local_dbf_path, settings_.local_dbf_path);
  IniStore ini = Ini();
  EXPECT_EQ(ini.ReadString("User", "Profile2", ""), "My phone-2");
  // What was changed this run was saved to the profile being left before the switch.
  EXPECT_EQ(ini.ReadString("User", "Profile", ""), "Home");
  EXPECT_EQ(ini.ReadInteger("Home", "IndexMax", 0), 500);

  // The settings in memory become the new profile's at the next save.
  ASSERT_TRUE(SaveSettings(settings_));
  EXPECT_EQ(Ini().ReadInteger("My phone-2", "IndexMax", 0), 500);
}

TEST_F(ProfilesTest, NewDoesNothingWithoutAUsableNameOrAFreeSlot) {
  const std::string long_name(40, 'x');
  for (const char* name : {"", "  \t ", "a]b", "semi;colon", "line\nbreak"}) {
    EXPECT_EQ(NewProfile(settings_, name, hooks_), NewProfileResult::kIgnored) << "row: " << name;
  }
  EXPECT_TRUE(calls_.empty());

  for (int slot = 1; slot <= kProfileSlots; ++slot) {
    if (settings_.profile_list[slot - 1].empty()) {
      settings_.profile_list[slot - 1] = "P" + std::to_string(slot);
    }
  }
  const std::string before = ReadFileBytes(settings_.ini_path);
  EXPECT_EQ(NewProfile(settings_, "Seventeenth", hooks_), NewProfileResult::kNoFreeSlot);
  EXPECT_EQ(settings_.current_profile, "Home");
  EXPECT_EQ(ReadFileBytes(settings_.ini_path), before);

  settings_.profile_list[15].clear();
  EXPECT_EQ(NewProfile(settings_, long_name, hooks_), NewProfileResult::kCreated);
  EXPECT_EQ(settings_.current_profile, std::string(32, 'x'));
}

TEST_F(ProfilesTest, DeleteRemovesTheSlotItsKeyAndItsSection) {
  EXPECT_FALSE(DeleteProfile(settings_, "car"));  // exact names only
  ASSERT_TRUE(DeleteProfile(settings_, "Car"));
  EXPECT_EQ(settings_.profile_list[2], "");
  IniStore ini = Ini();
  EXPECT_EQ(ini.ReadString("User", "Profile3", "gone"), "gone");
  EXPECT_EQ(ini.ReadInteger("Car", "Port", 0), 0);
  EXPECT_EQ(ini.ReadInteger("Work", "Port", 0), 4);
  EXPECT_EQ(ini.ReadString("BTS", "1", ""), "cell");
  EXPECT_EQ(ini.ReadString("User", "Profile4", ""), "Work");
}

TEST_F(ProfilesTest, DeleteSparesTheCurrentAndTheDefaultProfilesSettings) {
  EXPECT_FALSE(DeleteProfile(settings_, "Home"));
  EXPECT_FALSE(DeleteProfile(settings_, "HOME"));
  EXPECT_EQ(Ini().ReadInteger("Home", "Port", 0), 2);

  // An older file may hold a slot named like the default profile: only the slot goes.
  settings_.profile_list[4] = "Tavoli";
  IniStore ini = Ini();
  ini.WriteInteger("Tavoli", "Port", 7);
  ini.Close();
  ASSERT_TRUE(DeleteProfile(settings_, "Tavoli"));
  EXPECT_EQ(Ini().ReadInteger("Tavoli", "Port", 0), 7);
}

TEST_F(ProfilesTest, TheDialogsListTheProfilesTheyMayOffer) {
  settings_.profile_list[5] = "tavoli";
  EXPECT_THAT(ProfilesToChange(settings_), ElementsAre("Tavoli", "Home", "Car", "Work", "tavoli"));
  settings_.current_profile = "HOME";
  EXPECT_THAT(ProfilesToDelete(settings_), ElementsAre("Car", "Work"));
  EXPECT_EQ(ProfileName(settings_, 0), "Tavoli");
  EXPECT_EQ(ProfileName(settings_, 3), "Car");
  EXPECT_EQ(ProfileName(settings_, 17), "Tavoli");
}

}  // namespace
}  // namespace tavoli

namespace tavoli {
namespace {

// Mend: a profile named after a section of the file itself shared that section, and
// deleting it erased every profile slot with "User".
TEST_F(ProfilesTest, TheFilesOwnSectionNamesAreNoProfileNames) {
  for (const char* name : {"User", "user", " USER", "BTS", "bts", "Ports", "pORTS"}) {
    EXPECT_TRUE(IsReservedProfileName(std::string_view(name).substr(name[0] == ' ')))
        << "row: " << name;
    EXPECT_EQ(NewProfile(settings_, name, hooks_), NewProfileResult::kReserved) << "row: " << name;
  }
  EXPECT_FALSE(IsReservedProfileName("Users"));
  EXPECT_EQ(settings_.current_profile, "Home");
  EXPECT_EQ(Ini().ReadString("User", "Profile4", ""), "Work");

  // A slot of such a name written by an older program cannot become the current profile,
  // and loses only its slot when deleted.
  settings_.profile_list[5] = "user";
  const std::string before = ReadFileBytes(settings_.ini_path);
  calls_.clear();
  EXPECT_FALSE(ChangeProfile(settings_, "user", hooks_));
  EXPECT_EQ(settings_.current_profile, "Home");
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(ReadFileBytes(settings_.ini_path), before);
  EXPECT_TRUE(DeleteProfile(settings_, "user"));
  EXPECT_EQ(Ini().ReadString("User", "Profile1", ""), "Home");
  EXPECT_EQ(Ini().ReadString("User", "Profile4", ""), "Work");
  EXPECT_EQ(Ini().ReadString("BTS", "1", ""), "cell");
}

}  // namespace
}  // namespace tavoli
