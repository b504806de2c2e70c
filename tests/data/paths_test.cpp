#include "data/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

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

class LocateFoldersTest : public ::testing::Test {
 protected:
  // A program in a folder we may write to: 1.56 kept its files there.
  std::string Program() const { return dir_.path() + "/bin/tavoli"; }
  std::string Bin() const { return dir_.path() + "/bin/"; }
  std::string Home() const { return dir_.path() + "/home"; }
  DataDirSources Sources() const {
    DataDirSources sources;
    sources.home = Home();
    sources.program_path = Program();
    return sources;
  }
  void SetUp() override { std::filesystem::create_directory(dir_.path() + "/bin"); }

  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  TempDir dir_;
};

TEST_F(LocateFoldersTest, FollowsTheXdgRulesAndNeverThePrograms) {
  const std::string root = dir_.path();
  const std::string home = Home();
  struct Case {
    const char* name;
    DataDirSources sources;
    Folders expected;
  } cases[] = {
      {"TAVOLI_DATA_DIR keeps one folder",
       {"/srv/tavoli", root + "/xdg", home, Program(), root + "/cfg", root + "/st"},
       {"/srv/tavoli/", "/srv/tavoli/", "/srv/tavoli/"}},
      {"an empty TAVOLI_DATA_DIR counts as unset; a writable program folder is not used",
       {"", {}, home, Program(), {}, {}},
       {home + "/.config/tavoli/", home + "/.local/share/tavoli/", home + "/.local/state/tavoli/"}},
      {"each XDG variable moves its own folder",
       {{}, root + "/xdg/", home, Program(), root + "/cfg", root + "/st//"},
       {root + "/cfg/tavoli/", root + "/xdg/tavoli/", root + "/st/tavoli/"}},
      {"a relative XDG variable is ignored",
       {{}, "rel", home, Program(), "rel", "rel"},
       {home + "/.config/tavoli/", home + "/.local/share/tavoli/", home + "/.local/state/tavoli/"}},
      {"no home at all: the working folder", {{}, {}, {}, Program(), {}, {}}, {"./", "./", "./"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Folders folders = LocateFolders(c.sources);
    EXPECT_EQ(folders.config, c.expected.config);
    EXPECT_EQ(folders.data, c.expected.data);
    EXPECT_EQ(folders.state, c.expected.state);
  }
}

TEST_F(LocateFoldersTest, CreatesTheUserFoldersPrivately) {
  const Folders folders = LocateFolders(Sources());
  for (const std::string& folder : {folders.config, folders.data, folders.state}) {
    SCOPED_TRACE(folder);
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
  EXPECT_EQ(LocateFolders(Sources()).data, folders.data);  // a second run finds them in place
}

TEST_F(LocateFoldersTest, MovesWhat156KeptInTheDataFolderOnce) {
  const Folders folders = LocateFolders(Sources());
  Write(folders.data + "Tavoli.ini", "[User]\r\nProfile=Tavoli\r\n");
  Write(folders.data + "Tavoli.log", "log\r\n");
  Write(folders.data + "TAVOLI.csv", "list\r\n");
  const std::vector<FileMove> moves = MoveEarlierFiles(Sources(), folders);
  ASSERT_EQ(moves.size(), 2u);
  for (const FileMove& move : moves) EXPECT_TRUE(move.moved) << move.from;
  EXPECT_EQ(DescribeFileMove(moves[0]),
            "tavoli: presunuté " + folders.data + "Tavoli.ini -> " + folders.config + "Tavoli.ini");
  EXPECT_EQ(Read(folders.config + "Tavoli.ini"), "[User]\r\nProfile=Tavoli\r\n");
  EXPECT_EQ(Read(folders.state + "Tavoli.log"), "log\r\n");
  EXPECT_EQ(Read(folders.data + "TAVOLI.csv"), "list\r\n");  // already where it belongs
  EXPECT_TRUE(MoveEarlierFiles(Sources(), folders).empty());
}

TEST_F(LocateFoldersTest, TakesTheProgramFoldersFilesAndPointsTheSettingsAtTheirNewPlace) {
  const Folders folders = LocateFolders(Sources());
  Write(Bin() + "Tavoli.ini",
        "[User]\r\nProfile=Work\r\nProfile1=Work\r\n[Work]\r\nLocalPhoneDir=" + Bin() +
            "WORK.csv\r\nBmpDir=" + Bin() + "\r\n");
  Write(Bin() + "WORK.csv", "work\r\n");
  Write(Bin() + "WORK.DBF", "table");
  Write(Bin() + "TAVOLI.csv", "default\r\n");
  Write(Bin() + "other.csv", "not ours\r\n");
  const std::vector<FileMove> moves = MoveEarlierFiles(Sources(), folders);
  EXPECT_EQ(moves.size(), 4u);
  EXPECT_EQ(Read(folders.data + "WORK.csv"), "work\r\n");
  EXPECT_EQ(Read(folders.data + "WORK.DBF"), "table");
  EXPECT_EQ(Read(folders.data + "TAVOLI.csv"), "default\r\n");
  EXPECT_TRUE(std::filesystem::exists(Bin() + "other.csv"));
  EXPECT_FALSE(std::filesystem::exists(Bin() + "Tavoli.ini"));
  const std::string settings = Read(folders.config + "Tavoli.ini");
  EXPECT_NE(settings.find("LocalPhoneDir=" + folders.data + "WORK.csv"), std::string::npos)
      << settings;
  EXPECT_NE(settings.find("BmpDir=" + folders.data), std::string::npos) << settings;
}

TEST_F(LocateFoldersTest, ANewerFileIsNeverReplacedAndAFailedMoveKeepsTheOld) {
  const Folders folders = LocateFolders(Sources());
  Write(folders.config + "Tavoli.ini", "new");
  Write(folders.data + "Tavoli.ini", "old");
  EXPECT_TRUE(MoveEarlierFiles(Sources(), folders).empty());
  EXPECT_EQ(Read(folders.config + "Tavoli.ini"), "new");
  EXPECT_EQ(Read(folders.data + "Tavoli.ini"), "old");

  // A state folder that cannot be made a file's home: the log stays where it was.
  Write(folders.data + "Tavoli.log", "log");
  const Folders blocked{folders.config, folders.data, dir_.path() + "/missing/"};
  const std::vector<FileMove> moves = MoveEarlierFiles(Sources(), blocked);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_FALSE(moves[0].moved);
  EXPECT_EQ(moves[0].error, std::strerror(ENOENT));
  EXPECT_EQ(Read(folders.data + "Tavoli.log"), "log");
  EXPECT_NE(DescribeFileMove(moves[0]).find("zostáva na mieste"), std::string::npos);
}

TEST_F(LocateFoldersTest, OneFolderRunsMoveNothing) {
  DataDirSources sources = Sources();
  sources.tavoli_data_dir = Bin();
  Write(Bin() + "Tavoli.ini", "[User]\r\n");
  EXPECT_TRUE(MoveEarlierFiles(sources, LocateFolders(sources)).empty());
  EXPECT_TRUE(std::filesystem::exists(Bin() + "Tavoli.ini"));
}

}  // namespace
}  // namespace tavoli
