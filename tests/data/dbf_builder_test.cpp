#include "data/dbf_builder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/dbf_table.h"
#include "data/dbf_test_util.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using dbftest::FileSizeLimit;
using dbftest::FixedDay;
using dbftest::ReadBytes;
using dbftest::ScratchDir;
using dbftest::WriteBytes;

std::string Zeros(int n) { return std::string(static_cast<std::size_t>(n), '\0'); }

TEST(DbfBuilder, CreatedTableLayout) {
  ScratchDir dir;
  DbfBuilder builder(FixedDay(2024, 3, 9));
  builder.Create(dir / "t.dbf");
  builder.AddField("INDEX", DbfFieldType::Numeric, 5, 0);
  builder.AddField("NAME", DbfFieldType::Character, 20, 0);
  EXPECT_EQ(builder.RecordLength(), 26);
  builder.Finish();
  ASSERT_EQ(builder.LastError(), 0);

  std::string expected;
  expected += std::string("\x03\x7C\x03\x09", 4);  // version, (20)24-03-09
  expected += Zeros(4);                            // no record
  expected += std::string("\x61\x00\x1A\x00", 4);  // header 97, record 26
  expected += Zeros(20);
  expected += "INDEX" + Zeros(6) + "N" + Zeros(4) + "\x05" + Zeros(3) + "\x01" + Zeros(11);
  expected += "NAME" + Zeros(7) + "C" + Zeros(4) + "\x14" + Zeros(3) + "\x01" + Zeros(11);
  expected += "\x0D\x1A";
  EXPECT_EQ(ReadBytes(dir / "t.dbf"), expected);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"t.dbf"}) << "the build leaves nothing else";
}

TEST(DbfBuilder, DateBytes) {
  struct Case {
    DbfDate day;
    std::string bytes;
  } cases[] = {
      {{2024, 3, 9}, std::string("\x7C\x03\x09", 3)},
      {{2000, 1, 1}, std::string("\x64\x01\x01", 3)},
      {{1999, 12, 31}, std::string("\x63\x0C\x1F", 3)},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    DbfBuilder builder(FixedDay(c.day.year, c.day.month, c.day.day));
    builder.Create(dir / "t.dbf");
    builder.AddField("A", DbfFieldType::Character, 1);
    builder.Finish();
    EXPECT_EQ(ReadBytes(dir / "t.dbf").substr(1, 3), c.bytes) << "row: " << c.day.year;
  }
}

TEST(DbfBuilder, FieldDefinitions) {
  struct Case {
    const char* row;
    std::string before;  // a field added first, when not empty
    std::string name;
    DbfFieldType type;
    int length;
    int decimals;
    int error;
    std::string stored_name;
    char stored_type;
    int stored_length;
    int stored_decimals;
  };
  using T = DbfFieldType;
  const Case cases[] = {
      {"lower case is raised", "", "name", T::Character, 20, 0, 0, "NAME", 'C', 20, 0},
      {"trailing blanks go", "", "name  ", T::Character, 5, 0, 0, "NAME", 'C', 5, 0},
      {"cut to ten", "", "telefon_praca", T::Character, 5, 0, 0, "TELEFON_PR", 'C', 5, 0},
      {"underscore and digits", "", "_TEL2", T::Character, 5, 0, 0, "_TEL2", 'C', 5, 0},
      {"widest text", "", "A", T::Character, 255, 0, 0, "A", 'C', 255, 0},
      {"begins with a digit", "", "1NAME", T::Character, 5, 0, kDbfBadFieldName},
      {"empty", "", "", T::Character, 5, 0, kDbfBadFieldName},
      {"only blanks", "", "   ", T::Character, 5, 0, kDbfBadFieldName},
      {"leading blank", "", " NAME", T::Character, 5, 0, kDbfBadFieldName},
      {"hyphen", "", "TEL-HOME", T::Character, 5, 0, kDbfBadFieldName},
      {"letter beyond a-z", "", std::string("MÉNO"_cp), T::Character, 5, 0, kDbfBadFieldName},
      {"same name in other case", "NAME", "name", T::Character, 5, 0, kDbfDuplicateField},
      {"same name after the cut", "TELEFON_PR", "TELEFON_PRACA", T::Character, 5, 0,
       kDbfDuplicateField},
      {"zero width", "", "A", T::Character, 0, 0, kDbfBadFieldName},
      {"width beyond a byte", "", "A", T::Numeric, 300, 0, kDbfBadFieldName},
      {"fifth decimal of six", "", "SUM", T::Numeric, 6, 5, 0, "SUM", 'N', 6, 4},
      {"decimals of width one", "", "SUM", T::Numeric, 1, 3, 0, "SUM", 'N', 1, 0},
      {"negative decimals", "", "SUM", T::Numeric, 8, -2, 0, "SUM", 'N', 8, 0},
      {"text has no decimals", "", "A", T::Character, 10, 2, 0, "A", 'C', 10, 0},
      {"date is eight bytes", "", "BORN", T::Date, 3, 2, 0, "BORN", 'D', 8, 0},
      {"logical is one byte", "", "OK", T::Logical, 10, 0, 0, "OK", 'L', 1, 0},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    DbfBuilder builder;
    builder.Create(dir / "t.dbf");
    if (!c.before.empty()) builder.AddField(c.before, DbfFieldType::Character, 3);
    int length_before = builder.RecordLength();
    builder.AddField(c.name, c.type, c.length, c.decimals);
    EXPECT_EQ(builder.LastError(), c.error) << "row: " << c.row;
    if (c.error != 0) {
      EXPECT_EQ(builder.RecordLength(), length_before) << "row: " << c.row;
      continue;
    }
    builder.Finish();
    DbfTable table;
    table.Open(dir / "t.dbf", DbfMode::ReadOnly);
    ASSERT_EQ(table.LastError(), 0) << "row: " << c.row;
    const DbfField* field = table.Field(table.FieldCount());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->name, c.stored_name) << "row: " << c.row;
    EXPECT_EQ(field->type, c.stored_type) << "row: " << c.row;
    EXPECT_EQ(field->length, c.stored_length) << "row: " << c.row;
    EXPECT_EQ(field->decimals, c.stored_decimals) << "row: " << c.row;
    EXPECT_EQ(table.RecordLength(), 1 + c.stored_length) << "row: " << c.row;
  }
}

TEST(DbfBuilder, AtMost255Fields) {
  ScratchDir dir;
  DbfBuilder builder;
  builder.Create(dir / "t.dbf");
  for (int i = 1; i <= 255; ++i) {
    builder.AddField("F" + std::to_string(i), DbfFieldType::Character, 1);
    ASSERT_EQ(builder.LastError(), 0) << "field " << i;
  }
  builder.AddField("F256", DbfFieldType::Character, 1);
  EXPECT_EQ(builder.LastError(), kDbfTooManyFields);
  builder.Finish();
  ASSERT_EQ(builder.LastError(), 0);

  DbfTable table;
  table.Open(dir / "t.dbf", DbfMode::ReadOnly);
  ASSERT_EQ(table.LastError(), 0);
  EXPECT_EQ(table.FieldCount(), 255);
  EXPECT_EQ(table.HeaderLength(), 32 * 255 + 33);
  EXPECT_EQ(table.RecordLength(), 256);
  EXPECT_EQ(table.Field(255)->name, "F255");
}

// A build that fails, or is given up, must leave the table that was there before.
TEST(DbfBuilder, FailedBuildKeepsTheOldTable) {
  struct Case {
    const char* row;
    bool add_field;
    rlim_t size_limit;  // 0: none
    bool finish;
    int error;
  } cases[] = {
      {"finish without fields", false, 0, true, kDbfNoFields},
      {"disk full while writing", true, 50, true, kDbfShortWrite},
      {"never finished", true, 0, false, 0},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    const std::string old_table = "old table bytes";
    WriteBytes(dir / "t.dbf", old_table);
    {
      DbfBuilder builder;
      builder.Create(dir / "t.dbf");
      ASSERT_EQ(builder.LastError(), 0) << "row: " << c.row;
      if (c.add_field) builder.AddField("NAME", DbfFieldType::Character, 64);
      if (c.finish) {
        std::optional<FileSizeLimit> limit;
        if (c.size_limit != 0) limit.emplace(c.size_limit);
        builder.Finish();
        EXPECT_EQ(builder.LastError(), c.error) << "row: " << c.row;
        EXPECT_FALSE(builder.IsOpen()) << "row: " << c.row;
      }
    }
    EXPECT_EQ(ReadBytes(dir / "t.dbf"), old_table) << "row: " << c.row;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"t.dbf"}) << "row: " << c.row;
  }
}

TEST(DbfBuilder, CreateFailures) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "folder.d");
  ASSERT_EQ(::mkfifo((dir / "pipe.dbf").c_str(), 0600), 0);
  struct Case {
    const char* row;
    std::string path;
  } cases[] = {
      {"missing folder", dir / "none/t.dbf"},
      {"a folder of that name", dir / "folder.d"},
      {"not a plain file", dir / "pipe.dbf"},
  };
  for (const auto& c : cases) {
    DbfBuilder builder;
    builder.Create(c.path);
    EXPECT_EQ(builder.LastError(), kDbfCannotCreate) << "row: " << c.row;
    EXPECT_FALSE(builder.IsOpen()) << "row: " << c.row;
    // Nothing else happens on a builder without a file, and the error stays for the caller.
    builder.AddField("NAME", DbfFieldType::Character, 5);
    builder.Finish();
    EXPECT_EQ(builder.LastError(), kDbfCannotCreate) << "row: " << c.row;
  }
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder.d", "pipe.dbf"}));
}

TEST(DbfBuilder, ReplacesTheTableBehindALinkKeepingItsMode) {
  ScratchDir dir;
  WriteBytes(dir / "real.dbf", "old");
  ASSERT_EQ(::chmod((dir / "real.dbf").c_str(), 0640), 0);
  std::filesystem::create_symlink(dir / "real.dbf", dir / "link.dbf");

  DbfBuilder builder;
  builder.Create(dir / "link.dbf");
  builder.AddField("A", DbfFieldType::Character, 1);
  builder.Finish();
  ASSERT_EQ(builder.LastError(), 0);

  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.dbf"));
  struct stat st {};
  ASSERT_EQ(::stat((dir / "real.dbf").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_size, 32 + 32 + 2);
}

}  // namespace
}  // namespace tavoli
