#include "app/start_up.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

std::variant<StartOptions, std::string> Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "tavoli");
  return ParseStartOptions(static_cast<int>(args.size()), args.data());
}

TEST(StartUp, CommandLine) {
  auto parsed = Parse({"--device", "/dev/ttyUSB0", "--data-dir=/tmp/t", "--profile", "Práca"});
  ASSERT_TRUE(std::holds_alternative<StartOptions>(parsed));
  const StartOptions& o = std::get<StartOptions>(parsed);
  EXPECT_EQ(o.device, "/dev/ttyUSB0");
  EXPECT_EQ(o.data_dir, "/tmp/t");
  EXPECT_EQ(o.profile, "Práca");
  EXPECT_FALSE(o.help);
  EXPECT_TRUE(std::get<StartOptions>(Parse({"--help"})).help);
  EXPECT_TRUE(std::get<StartOptions>(Parse({"--version"})).version);

  for (const auto& bad : std::vector<std::vector<const char*>>{{"--speed", "9600"},
                                                               {"--device"},
                                                               {"--profile", "a;b"},
                                                               {"--profile", " a"},
                                                               {"--data-dir="},
                                                               {"--profile", "user"},
                                                               {"--profile", "BTS"},
                                                               {"extra"}}) {
    EXPECT_TRUE(std::holds_alternative<std::string>(Parse(bad))) << bad[0];
  }
}

TEST(StartUp, TheToolkitsOwnOptionsAreLetThroughAndTheirDisplayIsNoted) {
  auto parsed = Parse({"-platform", "offscreen", "-reverse", "--qwindowtitle", "Moje Tavoli",
                       "-style=fusion", "--style", "fusion", "-display", ":7", "--profile", "Práca",
                       "-qwindowgeometry", "640x480+0+0", "-widgetcount"});
  ASSERT_TRUE(std::holds_alternative<StartOptions>(parsed)) << std::get<std::string>(parsed);
  const StartOptions& o = std::get<StartOptions>(parsed);
  EXPECT_EQ(o.platform, "offscreen");
  EXPECT_EQ(o.x_display, ":7");
  EXPECT_EQ(o.profile, "Práca") << "the toolkit's values are not taken for ours";
  EXPECT_TRUE(o.device.empty());

  for (const auto& bad : std::vector<std::vector<const char*>>{
           {"-platform"}, {"--qwindowtitle"}, {"-plaftorm", "xcb"}, {"-version"}}) {
    EXPECT_TRUE(std::holds_alternative<std::string>(Parse(bad))) << bad[0];
  }
}

// Sets an environment variable for one scope, and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(StartUp, DisplayProblems) {
  {
    ScopedEnv platform("QT_QPA_PLATFORM", nullptr), x("DISPLAY", nullptr),
        wayland("WAYLAND_DISPLAY", nullptr);
    ASSERT_TRUE(DisplayProblem());
    EXPECT_NE(DisplayProblem()->find("DISPLAY"), std::string::npos);
  }
  {
    ScopedEnv platform("QT_QPA_PLATFORM", "offscreen"), x("DISPLAY", nullptr);
    EXPECT_FALSE(DisplayProblem()) << "the offscreen platform needs no display";
  }
  {
    ScopedEnv platform("QT_QPA_PLATFORM", nullptr), x("DISPLAY", nullptr),
        wayland("WAYLAND_DISPLAY", nullptr);
    EXPECT_FALSE(DisplayProblem(StartOptions{.platform = "offscreen"}))
        << "-platform offscreen needs no display";
    EXPECT_FALSE(DisplayProblem(StartOptions{.x_display = ":3"})) << "-display names one";
  }
  {
    ScopedEnv platform("QT_QPA_PLATFORM", nullptr), x("DISPLAY", ":4711"),
        wayland("WAYLAND_DISPLAY", nullptr);
    EXPECT_FALSE(DisplayProblem()) << "whether the display takes us is the toolkit's to find";
    EXPECT_EQ(DisplayRefusedText({}), "tavoli: displej :4711 sa nedá otvoriť");
    EXPECT_EQ(DisplayRefusedText(StartOptions{.x_display = ":9"}),
              "tavoli: displej :9 sa nedá otvoriť");
  }
}

TEST(StartUp, WithoutADisplayTheProgramSaysSoInOneLine) {
  const std::string tavoli = testing::BuiltProgram("src/app/tavoli");
  const testing::RunResult help = testing::RunProgram(
      {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", tavoli, "--help"});
  EXPECT_EQ(help.status, 0) << "--help needs no display";
  EXPECT_NE(help.out.find("--device"), std::string::npos);
  const testing::RunResult version =
      testing::RunProgram({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM",
                           tavoli, "--version"});
  EXPECT_EQ(version.status, 0) << "--version needs no display";
  EXPECT_EQ(version.out, "tavoli 1.56\n");

  testing::TempDir dir;
  const testing::RunResult run =
      testing::RunProgram({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM",
                           tavoli, "--data-dir", dir.path()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find("displej"), std::string::npos) << run.err;

  // An X display that refuses us: the toolkit finds it on its one connection, and its report
  // and abort become our one line.
  const testing::RunResult refused =
      testing::RunProgram({"env", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", "DISPLAY=:4711",
                           tavoli, "--data-dir", dir.path()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "tavoli: displej :4711 sa nedá otvoriť\n");
  const testing::RunResult refused_option =
      testing::RunProgram({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM",
                           tavoli, "-display", ":4712", "--data-dir", dir.path()});
  EXPECT_EQ(refused_option.status, 1);
  EXPECT_EQ(refused_option.err, "tavoli: displej :4712 sa nedá otvoriť\n");

  const testing::RunResult bad = testing::RunProgram({tavoli, "--speed", "1"});
  EXPECT_EQ(bad.status, 2);
}

TEST(StartUp, TheChosenProfileIsReadButNotMadeTheFilesCurrentOne) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir.File("Tavoli.ini"),
                          "[User]\r\nProfile=Tavoli\r\nProfile1=Work\r\n[Tavoli]\r\nPort=2\r\n"
                          "[Work]\r\nSpeed=9600\r\n");
  StartOptions options;
  options.data_dir = dir.path();
  options.profile = "Work";
  Settings settings = LoadStartSettings(options);
  EXPECT_EQ(settings.current_profile, "Work");
  EXPECT_EQ(settings.speed, 9600);
  EXPECT_EQ(settings.port, 1) << "the file's current profile does not leak into the chosen one";
  ASSERT_TRUE(SaveStartSettings(settings, options));
  EXPECT_EQ(LoadStartSettings(StartOptions{.data_dir = dir.path()}).current_profile, "Tavoli");
}

}  // namespace
}  // namespace tavoli
