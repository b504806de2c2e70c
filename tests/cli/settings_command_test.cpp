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

TEST(SettingsCommand, RefusalsExitWithOneAndChangeNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {"port out of range", {"settings", "set", "Port", "9"}, 1},
      {"unknown key", {"settings", "set", "NoSuchKey", "1"}, 1},
      {"not a number", {"settings", "set", "Speed", "fast"}, 1},
      {"missing value", {"settings", "set", "Speed"}, 2},
      {"a value the file would cut at its \";\"",
       {"settings", "set", "LocalPhoneDir", "/a;b.csv"},
       1},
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
    const auto run = ctl.Run(c.args);
    EXPECT_EQ(run.status, c.status) << "row: " << c.name;
    EXPECT_FALSE(run.err.empty()) << "row: " << c.name;
    EXPECT_EQ(ctl.Show()["Port"], 1) << "row: " << c.name;
  }
}

}  // namespace
}  // namespace tavoli
