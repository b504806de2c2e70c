// tavolictl settings show | set, run as the user runs them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

using testing::BuiltProgram;
using testing::RunProgram;

struct Ctl {
  testing::TempDir dir;
  testing::RunResult Run(std::vector<std::string> args) {
    std::vector<std::string> argv = {BuiltProgram("src/cli/tavolictl"), "--data-dir", dir.path()};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv);
  }
  nlohmann::json Show(std::vector<std::string> global = {}) {
    global.insert(global.end(), {"settings", "show"});
    const auto run = Run(global);
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(run.out);
  }
};

TEST(SettingsCommand, ShowsDefaultsAndKeepsWhatSetSaved) {
  Ctl ctl;
  auto json = ctl.Show();
  EXPECT_EQ(json["Port"], 1);
  EXPECT_EQ(json["Speed"], 19200);
  EXPECT_EQ(json["CountryCode"], "+420");
  EXPECT_EQ(json["NoLoadFD"], false);

  EXPECT_EQ(ctl.Run({"settings", "set", "Speed", "57600"}).status, 0);
  EXPECT_EQ(ctl.Run({"settings", "set", "NoLoadFD", "yes"}).status, 0);
  json = ctl.Show();
  EXPECT_EQ(json["Speed"], 57600);
  EXPECT_EQ(json["NoLoadFD"], true);
}

TEST(SettingsCommand, ProfileOptionChangesThatProfileOnly) {
  Ctl ctl;
  ASSERT_EQ(ctl.Run({"--profile", "Práca", "settings", "set", "CountryCode", "+421"}).status, 0);
  EXPECT_EQ(ctl.Show({"--profile", "Práca"})["CountryCode"], "+421");
  // The file's current profile stays the default one, with its own value.
  EXPECT_EQ(ctl.Show()["CountryCode"], "+420");
  EXPECT_NE(testing::ReadFileBytes(ctl.dir.File("Tavoli.ini")).find("Profile=Tavoli"),
            std::string::npos);
}

// A value the key cannot take is a usage error (status 2), as a missing one is.
TEST(SettingsCommand, RefusalsExitWithTwoAndChangeNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {"port out of range", {"settings", "set", "Port", "9"}, 2},
      {"port 0", {"settings", "set", "Port", "0"}, 2},
      {"unknown key", {"settings", "set", "NoSuchKey", "1"}, 2},
      {"not a number", {"settings", "set", "Speed", "fast"}, 2},
      {"speed 0, which opened the port at 50 baud", {"settings", "set", "Speed", "0"}, 2},
      {"a speed no line runs at", {"settings", "set", "Speed", "12345"}, 2},
      {"a negative validity count", {"settings", "set", "SmsValNum", "-5"}, 2},
      {"a negative BTS interval", {"settings", "set", "LogBtsUpdate", "-1"}, 2},
      {"a negative index limit", {"settings", "set", "IndexMax", "-1"}, 2},
      {"a colour past $FFFFFF", {"settings", "set", "KEY_Color3", "16777216"}, 2},
      {"a negative colour", {"settings", "set", "KEY_ColorBK", "-1"}, 2},
      {"a yes/no key given a number", {"settings", "set", "NoLoadON", "2"}, 2},
      {"missing value", {"settings", "set", "Speed"}, 2},
      {"a value the file would cut at its \";\"",
       {"settings", "set", "LocalPhoneDir", "/a;b.csv"},
       2},
      {"a profile name that breaks its section header",
       {"--profile", "x;y", "settings", "set", "Port", "2"},
       2},
      {"a profile name with a \"]\"", {"--profile", "a]b", "settings", "set", "Port", "2"}, 2},
      {"a profile name with a leading blank",
       {"--profile", " Work", "settings", "set", "Port", "2"},
       2},
      // Section names of the file itself: such a profile would share "User" with the slots.
      {"the reserved name User in another case",
       {"--profile", "uSeR", "settings", "set", "Port", "2"},
       2},
      {"the reserved name BTS", {"--profile", "bts", "settings", "set", "Port", "2"}, 2},
      {"the reserved name Ports", {"--profile", "PORTS", "settings", "set", "Port", "2"}, 2},
      {"a profile name longer than 32 characters",
       {"--profile", std::string(33, 'p'), "settings", "set", "Port", "2"},
       2},
  };
  for (const auto& c : cases) {
    Ctl ctl;
    const auto before = ctl.Show();
    const auto run = ctl.Run(c.args);
    EXPECT_EQ(run.status, c.status) << "row: " << c.name;
    EXPECT_FALSE(run.err.empty()) << "row: " << c.name;
    EXPECT_EQ(ctl.Show(), before) << "row: " << c.name;
  }
}

TEST(SettingsCommand, ValuesInRangeAreStored) {
  struct Case {
    const char* key;
    const char* value;
    int stored;
  } cases[] = {
      {"Speed", "115200", 115200},
      {"Speed", "9600", 9600},
      {"Port", "8", 8},
      {"SmsValNum", "0", 0},
      {"KEY_Color1", "16777215", 16777215},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    Ctl ctl;
    const auto run = ctl.Run({"settings", "set", c.key, c.value});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ctl.Show()[c.key], c.stored);
  }
}

}  // namespace
}  // namespace tavoli
