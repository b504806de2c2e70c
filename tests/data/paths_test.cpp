#include "data/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace tavoli {
namespace {

using testing::TempDir;

TEST(MakeFileStem, KeepsEightNameCharactersUpperCased) {
  struct Case {
    const char* name;
    const char* stem;
  } cases[] = {
      {"Tavoli", "TAVOLI"},
      {"my work-2", "MY_WORK_"},
      {"2nd phone", "_ND_PHON"},
      {"abcdefghij", "ABCDEFGH"},
      {"a.b,c!d?e", "ABCDE"},
      {"ab!!!!!!!!cdefghij", "ABCDEFGH"},
      {"!!!", ""},
      {"", ""},
      {"\xE1no", "NO"},
      {"_x_", "_X_"},
      {"12345678", "_2345678"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeFileStem(c.name), c.stem) << "row: " << c.name;
}

TEST(ChangeExtension, ReplacesOnlyTheFileNamesExtension) {
  struct Case {
    const char* path;
    const char* extension;
    const char* result;
  } cases[] = {
      {"/d/TAVOLI.csv", "DBF", "/d/TAVOLI.DBF"},
      {"/d/a.b/list", "DBF", "/d/a.b/list.DBF"},
      {"/d/x.tar.gz", "DBF", "/d/x.tar.DBF"},
      {"list", "DBF", "list.DBF"},
      {"/d/list.csv", "LONG", "/d/list.LON"},
      {"/d/list.", "DBF", "/d/list.DBF"},
      {"", "DBF", ".DBF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChangeExtension(c.path, c.extension), c.result) << "row: " << c.path;
  }
}

class LocateDataDirTest : public ::testing::Test {
 protected:
  // A program in a folder we may write to, and one in a folder that does not exist (so it
  // is not writable even for root).
  std::string WritableProgram() const { return dir_.path() + "/bin/tavoli"; }
  std::string UnwritableProgram() const { return dir_.path() + "/missing/tavoli"; }
  void SetUp() override { std::filesystem::create_directory(dir_.path() + "/bin"); }

  TempDir dir_;
};

TEST_F(LocateDataDirTest, FollowsTheOrderOfTheRule) {
  const std::string root = dir_.path();
  struct Case {
    const char* name;
    DataDirSources sources;
    std::string expected;
  } cases[] = {
      {"the environment wins",
       {"/srv/tavoli", root + "/xdg", root, WritableProgram()},
       "/srv/tavoli/"},
      {"an empty TAVOLI_DATA_DIR counts as unset",
       {"", root + "/xdg", root, WritableProgram()},
       root + "/bin/"},
      {"then the program's folder when writable",
       {{}, root + "/xdg", root, WritableProgram()},
       root + "/bin/"},
      {"then XDG_DATA_HOME",
       {{}, root + "/xdg/", root + "/home", UnwritableProgram()},
       root + "/xdg/tavoli/"},
      {"a relative XDG_DATA_HOME is ignored",
       {{}, "rel", root + "/home", UnwritableProgram()},
       root + "/home/.local/share/tavoli/"},
      {"then the home folder",
       {{}, {}, root + "/home", UnwritableProgram()},
       root + "/home/.local/share/tavoli/"},
      {"no home at all: the program's folder",
       {{}, {}, {}, UnwritableProgram()},
       root + "/missing/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LocateDataDir(c.sources), c.expected) << "row: " << c.name;
  }
}

TEST_F(LocateDataDirTest, CreatesTheUserFolderPrivately) {
  const std::string home = dir_.path() + "/home";
  const std::string data_dir = LocateDataDir({{}, {}, home, UnwritableProgram()});
  ASSERT_TRUE(std::filesystem::is_directory(data_dir));
  struct stat info {};
  ASSERT_EQ(::stat(data_dir.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // A second run finds it in place.
  EXPECT_EQ(LocateDataDir({{}, {}, home, UnwritableProgram()}), data_dir);
}

}  // namespace
}  // namespace tavoli
