#include "data/ini_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace tavoli {
namespace {

using testing::Crlf;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

TEST(IniStore, ParsesAndWritesBackInItsOwnForm) {
  struct Case {
    const char* name;
    std::string input;
    std::string written;
  } cases[] = {
      {"header with blanks and a comment, key with blanks around = and a comment",
       "   [Main]   ; top\r\n  OrgX  =  12   ; left edge\r\n",
       Crlf({"[Main] ; top", "OrgX=12 ; left edge"})},
      {"text between ] and the comment is ignored", "[A] junk ;c\r\nk=v\r\n",
       Crlf({"[A] ;c", "k=v "})},
      {"keys before the first header are written before it, without a header",
       "; about\r\nfirst=1\r\n[A]\r\nk=v\r\n", Crlf({"; about", "first=1 ", "[A] ", "k=v "})},
      {"a repeated section merges into the first, in any letter case",
       "[A]\r\na=1\r\n[B]\r\nb=2\r\n[a] ;dropped\r\nc=3\r\n",
       Crlf({"[A] ", "a=1 ", "c=3 ", "[B] ", "b=2 "})},
      {"a repeated key keeps the first place and comment and the last value",
       "[A]\r\nk=1 ;first\r\nx=0\r\nK=2 ;second\r\n", Crlf({"[A] ", "k=2 ;first", "x=0 "})},
      {"a header without ] drops every line up to the next good header",
       "[A]\r\na=1\r\n[Broken ;x]\r\nlost=1\r\n; lost comment\r\n[B]\r\nb=2\r\n",
       Crlf({"[A] ", "a=1 ", "[B] ", "b=2 "})},
      {"blank lines and key lines without = vanish",
       "\r\n[A]\r\n\r\n   \r\nno equals\r\nk=v\r\n\r\n", Crlf({"[A] ", "k=v "})},
      {"an = inside the comment does not make a key line", "[A]\r\nabc ;x=1\r\n", Crlf({"[A] "})},
      {"a comment line stays in its place", "[A]\r\na=1\r\n;; note\r\nb=2\r\n",
       Crlf({"[A] ", "a=1 ", ";; note", "b=2 "})},
      {"LF and lone CR end lines too", "[A]\nk=1\rj=2\n", Crlf({"[A] ", "k=1 ", "j=2 "})},
      {"the last line needs no line end", "[A]\r\nk=1", Crlf({"[A] ", "k=1 "})},
      {"an empty value stays, a key with a blank name writes no blank line", "[A]\r\nk=\r\n=5\r\n",
       Crlf({"[A] ", "k= "})},
      {"a trailing tab belongs to the value", "[A]\r\nk=v\t\r\n", Crlf({"[A] ", "k=v\t "})},
      {"only a-z fold: cp1250 letters keep sections apart", "[\xE1]\r\nk=1\r\n[\xC1]\r\nk=2\r\n",
       Crlf({"[\xE1] ", "k=1 ", "[\xC1] ", "k=2 "})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IniStore::FromText(c.input).Text(), c.written) << "row: " << c.name;
  }
}

TEST(IniStore, CutsPhysicalLinesAt255Bytes) {
  const std::string value(300, 'x');
  IniStore store = IniStore::FromText("[A]\r\nk=" + value + "\r\nnext=1\r\n");
  EXPECT_EQ(store.ReadString("A", "k", ""), std::string(253, 'x'));  // 255 less "k="
  EXPECT_EQ(store.ReadString("A", "next", ""), "1");
}

TEST(IniStore, ReadStringFindsNamesInAnyCaseAndTellsEmptyFromMissing) {
  IniStore store = IniStore::FromText("top=0\r\n[Main]\r\nName=Tavoli\r\nEmpty=\r\n");
  EXPECT_EQ(store.ReadString("MAIN", "name", "d"), "Tavoli");
  EXPECT_EQ(store.ReadString("Main", "Empty", "d"), "");
  EXPECT_EQ(store.ReadString("Main", "Missing", "d"), "d");
  EXPECT_EQ(store.ReadString("Other", "Name", "d"), "d");
  EXPECT_EQ(store.ReadString(kIniSystemSection, "top", "d"), "0");
}

TEST(IniStore, ReadIntegerAcceptsDecimalAndDollarHexOnly) {
  constexpr std::int32_t kDefault = -99;
  struct Case {
    const char* text;
    std::int32_t expected;
  } cases[] = {
      {"$00FF", 255},
      {"$ff", kDefault},
      {"12ab", kDefault},
      {"-5", -5},
      {"+7", 7},
      {"007", 7},
      {"$123456789", kDefault},
      {"$000000001", 1},
      {"$", 0},
      {"$FFFFFFFF", -1},
      {"2147483647", 2147483647},
      {"2147483648", kDefault},
      {"-2147483648", INT32_MIN},
      {"-2147483649", kDefault},
      {"99999999999999999999", kDefault},
      {"", kDefault},
      {"-", kDefault},
      {"1 2", kDefault},
      {"$-1", kDefault},
  };
  for (const auto& c : cases) {
    IniStore store = IniStore::FromText("");
    store.WriteString("S", "k", c.text);
    EXPECT_EQ(store.ReadInteger("S", "k", kDefault), c.expected) << "row: \"" << c.text << '"';
  }
  EXPECT_EQ(IniStore::FromText("").ReadInteger("S", "missing", 42), 42);
}

TEST(IniStore, ReadBoolKnowsFourWordsEachWay) {
  struct Case {
    const char* text;
    std::optional<bool> meaning;  // nullopt: the default
  } cases[] = {
      {"Yes", true}, {"yES", true},  {"on", true},         {"TRUE", true},         {"1", true},
      {"no", false}, {"Off", false}, {"false", false},     {"0", false},           {"y", {}},
      {"", {}},      {"2", {}},      {"yesyesyesyes", {}}, {"noXXXXXXXXXXXX", {}},
  };
  for (const auto& c : cases) {
    IniStore store = IniStore::FromText("");
    store.WriteString("S", "k", c.text);
    for (const bool default_value : {false, true}) {
      EXPECT_EQ(store.ReadBool("S", "k", default_value), c.meaning.value_or(default_value))
          << "row: \"" << c.text << "\" default " << default_value;
    }
  }
}

TEST(IniStore, WritersKeepPlacesAndAppendAtTheEnd) {
  IniStore store = IniStore::FromText("[A]\r\nk=1 ;kept\r\nz=0\r\n[B]\r\nb=1\r\n");
  store.WriteString("a", "K", "2");    // replaces; place, comment and spelling stay
  store.WriteInteger("A", "n", -5);    // appended to A
  store.WriteBool("New", "on", true);  // a new section at the end
  store.WriteBool("New", "off", false);
  store.WriteInteger("New", "max", INT32_MIN);
  EXPECT_EQ(store.Text(), Crlf({"[A] ", "k=2 ;kept", "z=0 ", "n=-5 ", "[B] ", "b=1 ", "[New] ",
                                "on=yes ", "off=no ", "max=-2147483648 "}));
}

TEST(IniStore, WrittenTextsCannotAddLinesOrOutgrowShortTexts) {
  IniStore store = IniStore::FromText("");
  store.WriteString("A", "k", "x\r\n[User]\r\nProfile=other");
  store.WriteString("A\nB", "j\rk", "1");
  store.WriteString("A", "long", std::string(300, 'y'));
  IniStore reread = IniStore::FromText(store.Text());
  EXPECT_EQ(reread.ReadString("A", "k", "d"), "x");
  EXPECT_EQ(reread.ReadString("User", "Profile", "d"), "d");
  EXPECT_EQ(reread.ReadString("A", "j", "d"), "1");
  EXPECT_EQ(store.ReadString("A", "long", "").size(), kIniMaxText);
}

TEST(IniStore, DeleteKeyAndEraseSectionUnlinkOnlyWhatTheyName) {
  IniStore store =
      IniStore::FromText("top=1\r\n[A]\r\na1=1\r\na2=2\r\n[B]\r\nb=1\r\n[C]\r\nc=1\r\n");
  EXPECT_TRUE(store.DeleteKey("A", "A1"));  // the first entry
  EXPECT_FALSE(store.DeleteKey("A", "a1"));
  EXPECT_FALSE(store.DeleteKey("Missing", "a2"));
  EXPECT_TRUE(store.EraseSection("a"));  // the first section after the pseudo-section
  EXPECT_FALSE(store.EraseSection("A"));
  EXPECT_TRUE(store.DeleteKey("C", "c"));
  EXPECT_EQ(store.Text(), Crlf({"top=1 ", "[B] ", "b=1 ", "[C] "}));
}

TEST(IniStore, LookUpsStayRightInLargeStoresAndAfterRemovals) {
  std::string text = "[Big]\r\n";
  for (int i = 0; i < 200000; ++i)
    text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  text += "K7=again\r\n[Other]\r\nx=1\r\n[big]\r\nlate=2\r\n";
  IniStore store = IniStore::FromText(text);
  EXPECT_EQ(store.ReadString("BIG", "k199999", "-"), "199999");
  EXPECT_EQ(store.ReadString("big", "K7", "-"), "again") << "a repeated key keeps the last value";
  EXPECT_EQ(store.ReadString("Big", "late", "-"), "2") << "a repeated header adds to the first";
  EXPECT_TRUE(store.DeleteKey("Big", "k0"));
  EXPECT_EQ(store.ReadString("Big", "k1", "-"), "1") << "the entries after a removal moved";
  EXPECT_EQ(store.ReadString("Big", "k0", "-"), "-");
  EXPECT_TRUE(store.EraseSection("big"));
  EXPECT_EQ(store.ReadString("Other", "x", "-"), "1") << "the sections after a removal moved";
  store.WriteString("Big", "k5", "new");
  EXPECT_EQ(store.ReadString("Big", "k5", "-"), "new");
  EXPECT_EQ(store.ReadString("Big", "k6", "-"), "-");
  EXPECT_EQ(store.Text(), Crlf({"[Other] ", "x=1 ", "[Big] ", "k5=new "}));
}

class IniStoreFile : public ::testing::Test {
 protected:
  std::string Path() const { return dir_.File("Tavoli.ini"); }
  // The folder holds nothing but the INI: no temporary file was left behind.
  void ExpectOnlyTheIni() const {
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      EXPECT_EQ(entry.path().filename(), "Tavoli.ini") << "left behind: " << entry.path();
    }
  }

  TempDir dir_;
  const std::string old_text_ = "\r\n[A] ;c\r\nk = 1\r\n\r\n";
};

TEST_F(IniStoreFile, AFileThatWasOnlyReadIsLeftUntouched) {
  WriteFileBytes(Path(), old_text_);
  struct stat before {};
  ASSERT_EQ(::stat(Path().c_str(), &before), 0);
  IniStore store = IniStore::Open(Path());
  EXPECT_EQ(store.ReadInteger("A", "k", 0), 1);
  EXPECT_FALSE(store.DeleteKey("A", "missing"));  // failed changes change nothing either
  EXPECT_FALSE(store.EraseSection("missing"));
  EXPECT_TRUE(store.Close());
  struct stat after {};
  ASSERT_EQ(::stat(Path().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadFileBytes(Path()), old_text_);
}

TEST_F(IniStoreFile, AnyWriteRewritesTheFileKeepingItsPermissions) {
  WriteFileBytes(Path(), old_text_);
  ASSERT_EQ(::chmod(Path().c_str(), 0640), 0);
  IniStore store = IniStore::Open(Path());
  store.WriteInteger("A", "k", 1);  // the same value still counts as a change
  EXPECT_TRUE(store.Close());
  EXPECT_EQ(ReadFileBytes(Path()), Crlf({"[A] ;c", "k=1 "}));
  struct stat info {};
  ASSERT_EQ(::stat(Path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  ExpectOnlyTheIni();
}

TEST_F(IniStoreFile, AMissingFileGivesAnEmptyStoreAndIsCreatedOnWrite) {
  IniStore store = IniStore::Open(Path());
  EXPECT_EQ(store.Text(), "");
  store.WriteString("A", "k", "v");
  EXPECT_TRUE(store.Close());
  EXPECT_EQ(ReadFileBytes(Path()), Crlf({"[A] ", "k=v "}));
}

TEST_F(IniStoreFile, ASaveThatFailsBeforeTheRenameKeepsTheOldFile) {
  WriteFileBytes(Path(), old_text_);
  IniStore store = IniStore::Open(Path());
  store.WriteString("A", "k", "2");
  std::string temp_seen;
  store.set_before_replace_hook([&](const std::string& temp) {
    temp_seen = ReadFileBytes(temp);  // the new text is complete at this point
    return false;
  });
  EXPECT_FALSE(store.Close());
  EXPECT_EQ(temp_seen, Crlf({"[A] ;c", "k=2 "}));
  EXPECT_EQ(ReadFileBytes(Path()), old_text_);
  ExpectOnlyTheIni();
}

TEST_F(IniStoreFile, ACrashBetweenWritingAndRenamingKeepsTheOldFile) {
  WriteFileBytes(Path(), old_text_);
  EXPECT_EXIT(
      {
        IniStore store = IniStore::Open(Path());
        store.WriteString("A", "k", "2");
        store.set_before_replace_hook([](const std::string&) -> bool { _exit(3); });
        store.Close();
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(ReadFileBytes(Path()), old_text_);
  // The next job reads the old settings and saves, the crash's temporary file notwithstanding.
  IniStore store = IniStore::Open(Path());
  EXPECT_EQ(store.ReadInteger("A", "k", 0), 1);
  store.WriteString("A", "k", "3");
  EXPECT_TRUE(store.Close());
  EXPECT_EQ(IniStore::Open(Path()).ReadInteger("A", "k", 0), 3);
}

TEST_F(IniStoreFile, ARenameThatFailsLeavesNoTemporaryFile) {
  ASSERT_EQ(::mkdir(Path().c_str(), 0755), 0);  // a folder where the file should be
  IniStore store = IniStore::Open(Path());
  store.WriteString("A", "k", "v");
  EXPECT_FALSE(store.Close());
  EXPECT_TRUE(std::filesystem::is_directory(Path()));
  ExpectOnlyTheIni();
}

TEST_F(IniStoreFile, ASymbolicLinkStaysAndItsTargetIsReplaced) {
  const std::string target = dir_.File("real.ini");
  WriteFileBytes(target, old_text_);
  ASSERT_EQ(::symlink("real.ini", Path().c_str()), 0);
  IniStore store = IniStore::Open(Path());
  store.WriteString("A", "k", "2");
  EXPECT_TRUE(store.Close());
  EXPECT_TRUE(std::filesystem::is_symlink(Path()));
  EXPECT_EQ(ReadFileBytes(target), Crlf({"[A] ;c", "k=2 "}));
}

TEST_F(IniStoreFile, AFifoInPlaceOfTheFileIsNotWaitedOn) {
  ASSERT_EQ(::mkfifo(Path().c_str(), 0600), 0);
  IniStore store = IniStore::Open(Path());  // would block forever on a plain open
  EXPECT_EQ(store.ReadString("A", "k", "d"), "d");
}

}  // namespace
}  // namespace tavoli
