// tavolictl's command line as a user meets it: --version, the help and the usage errors in
// Slovak, and where the settings go when no --data-dir is given.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

using testing::BuiltProgram;
using testing::RunProgram;
using testing::RunResult;

RunResult Ctl(std::vector<std::string> args) {
  args.insert(args.begin(), BuiltProgram("src/cli/tavolictl"));
  return RunProgram(args);
}

TEST(CtlUsage, VersionAndHelpAnswerOnStdout) {
  const RunResult version = Ctl({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tavolictl 1.56\n");
  const RunResult help = Ctl({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* word :
       {"Použitie: tavolictl [VOĽBY] PRÍKAZ", "Voľby:", "Príkazy:", "vypíše verziu programu"}) {
    EXPECT_NE(help.out.find(word), std::string::npos) << word << "\n" << help.out;
  }
  EXPECT_EQ(help.out.find("Usage"), std::string::npos) << help.out;
}

TEST(CtlUsage, ErrorsSayWhatIsWrongInSlovak) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {"an unknown option is no missing command", {"--bogus"}, "neznáma voľba: --bogus"},
      {"an unknown option after a command", {"sms", "list", "--bogus"}, "neznáma voľba: --bogus"},
      {"no command at all", {}, "chýba príkaz po „tavolictl“"},
      {"a family without its command", {"sms"}, "chýba príkaz po „tavolictl sms“"},
      {"an unknown command", {"nosuch"}, "nečakaný argument: nosuch"},
      {"a missing value", {"--speed"}, "--speed: chýba hodnota"},
      {"a value the option refuses", {"--speed", "fast", "info"}, "--speed: rýchlosť je kladné"},
      {"out of range", {"--reply-timeout", "0", "info"}, "hodnota mimo rozsahu 1 až 32767"},
      {"a required option", {"sms", "delete", "1"}, "chýba povinná voľba --storage"},
      {"not one of the list", {"sms", "delete", "--storage", "XX", "1"}, "XX nie je jedno z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult run = Ctl(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("tavolictl: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Pomoc: tavolictl --help"), std::string::npos) << run.err;
    for (const char* english : {"required", "expected", "Run with"}) {
      EXPECT_EQ(run.err.find(english), std::string::npos) << run.err;
    }
  }
}

// A path the user gave, or one under a folder with Slovak letters, reads in an error as the file
// system names it: converted once to the core's cp1250 and back, never twice.
TEST(CtlUsage, FileErrorsNameTheirSlovakPathsRight) {
  testing::TempDir dir;
  const std::string file = dir.path() + "/súbor";
  { std::ofstream(file) << ""; }
  const std::string missing = dir.path() + "/vizitky-čšž.vcf";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {"a settings file that cannot be made",
       {"--data-dir", file + "/Dáta", "settings", "set", "Speed", "57600"},
       "Súbor nie je možné vytvoriť: " + file + "/Dáta/Tavoli.ini"},
      {"a file that cannot be read",
       {"--data-dir", dir.path(), "contacts", "import", missing},
       missing + ": "},
      {"an organiser file that cannot be read",
       {"--data-dir", dir.path(), "calendar", "import", missing + ".ics"},
       missing + ".ics: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult run = Ctl(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
}

// Without --data-dir the settings go to the XDG config folder, and a settings file 1.56 left in
// the data folder moves there once, saying so.
TEST(CtlUsage, SettingsLiveInTheConfigFolderAndOldOnesMoveOnce) {
  testing::TempDir home;
  const std::string old_dir = home.path() + "/.local/share/tavoli";
  std::filesystem::create_directories(old_dir);
  testing::WriteFileBytes(old_dir + "/Tavoli.ini", "[Tavoli]\r\nCountryCode=+421\r\n");
  const auto run = [&](std::vector<std::string> args) {
    std::vector<std::string> argv = {"env", "-i", "HOME=" + home.path(),
                                     BuiltProgram("src/cli/tavolictl")};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv);
  };
  const std::string config = home.path() + "/.config/tavoli/Tavoli.ini";
  const RunResult first = run({"settings", "show"});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "tavoli: presunuté " + old_dir + "/Tavoli.ini -> " + config + "\n");
  EXPECT_NE(first.out.find("+421"), std::string::npos) << "the moved settings are read";
  EXPECT_TRUE(std::filesystem::exists(config));
  EXPECT_FALSE(std::filesystem::exists(old_dir + "/Tavoli.ini"));

  const RunResult again = run({"settings", "set", "CountryCode", "+420"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err, "") << "moved once";
  EXPECT_NE(testing::ReadFileBytes(config).find("CountryCode=+420"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(old_dir + "/Tavoli.ini"));
}

}  // namespace
}  // namespace tavoli
