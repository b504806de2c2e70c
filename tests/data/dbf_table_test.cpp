#include "data/dbf_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/dbf_builder.h"
#include "data/dbf_test_util.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using dbftest::FileSizeLimit;
using dbftest::FixedDay;
using dbftest::ForeignField;
using dbftest::ForeignTable;
using dbftest::Le32;
using dbftest::ReadBytes;
using dbftest::ScratchDir;
using dbftest::WriteBytes;

constexpr int kHeader = 97;  // 32 + 2 descriptors + the header end
constexpr int kRecord = 26;  // flag + INDEX 5 + NAME 20

std::string Pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The bytes of one record of the INDEX/NAME table.
std::string Record(const std::string& index, const std::string& name, char flag = ' ') {
  return flag + Pad(index, 5) + Pad(name, 20);
}

class DbfTableTest : public ::testing::Test {
 protected:
  // Creates, on 2024-03-09, a table with INDEX N 5 and NAME C 20 holding `records`.
  std::string MakeTable(const std::vector<std::pair<std::string, std::string>>& records = {},
                        const std::string& name = "t.dbf") {
    std::string path = dir_ / name;
    DbfBuilder builder(FixedDay(2024, 3, 9));
    builder.Create(path);
    builder.AddField("INDEX", DbfFieldType::Numeric, 5);
    builder.AddField("NAME", DbfFieldType::Character, 20);
    builder.Finish();
    EXPECT_EQ(builder.LastError(), 0);
    DbfTable table(FixedDay(2024, 3, 9));
    table.Open(path, DbfMode::UpdateAppend);
    for (const auto& [index, text] : records) {
      table.BlankRecord();
      table.SetField(1, index);
      table.SetField(2, text);
      table.Append();
      EXPECT_EQ(table.LastError(), 0);
    }
    return path;
  }

  // Reads every record from the first on, as "INDEX|NAME".
  static std::vector<std::string> ReadAll(DbfTable& table) {
    std::vector<std::string> rows;
    table.GoTo(1);
    for (table.ReadRecord(); table.LastError() == 0; table.ReadRecord()) {
      rows.push_back(table.GetFieldTrimmed(1) + "|" + table.GetFieldTrimmed(2));
    }
    return rows;
  }

  ScratchDir dir_;
};

TEST_F(DbfTableTest, AppendWritesRecordCountAndEndMarkEachTime) {
  std::string path = MakeTable();
  DbfTable table(FixedDay(2025, 11, 30));
  table.Open(path, DbfMode::UpdateAppend);
  ASSERT_EQ(table.LastError(), 0);
  EXPECT_EQ(table.CurrentRecord(), -1) << "an empty table has no current record";

  const std::pair<std::string, std::string> rows[] = {
      {"1", "Jana"}, {"20", std::string("Čierna Ľubica"_cp)}, {"300", "X"}};
  std::string records;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    table.BlankRecord();
    table.SetField(1, rows[i].first);
    table.SetField(2, rows[i].second);
    table.Append();
    ASSERT_EQ(table.LastError(), 0);
    EXPECT_EQ(table.RecordCount(), static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(table.CurrentRecord(), -1);
    // Before the table is closed the file already holds every record, its count and the
    // end mark, and still the creation date.
    records += Record(rows[i].first, rows[i].second);
    std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes.substr(4, 4), Le32(static_cast<std::uint32_t>(i + 1))) << "after " << i;
    EXPECT_EQ(bytes.substr(kHeader), records + "\x1A") << "after " << i;
    EXPECT_EQ(bytes.substr(1, 3), "\x7C\x03\x09") << "after " << i;
  }
  table.Close();
  EXPECT_EQ(table.LastError(), 0);
  EXPECT_EQ(ReadBytes(path).substr(1, 3), "\x7D\x0B\x1E") << "Close stamps the update date";

  DbfTable reader(FixedDay(2030, 1, 1));
  reader.Open(path, DbfMode::ReadOnly);
  ASSERT_EQ(reader.LastError(), 0);
  EXPECT_EQ(reader.RecordCount(), 3);
  EXPECT_EQ(ReadAll(reader), (std::vector<std::string>{"1|Jana", "20|" + rows[1].second, "300|X"}));
  reader.Close();
  EXPECT_EQ(ReadBytes(path).substr(1, 3), "\x7D\x0B\x1E") << "a reader leaves the date alone";
}

TEST_F(DbfTableTest, ReadingPastTheLastRecordKeepsTheBuffer) {
  DbfTable table;
  table.Open(MakeTable({{"1", "Jana"}, {"2", "Peter"}}), DbfMode::ReadOnly);
  EXPECT_EQ(table.CurrentRecord(), 1) << "Open makes the first record current";
  EXPECT_EQ(table.GetField(2), Pad("", 20)) << "and the buffer blank";
  table.ReadRecord();
  table.ReadRecord();
  ASSERT_EQ(table.LastError(), 0);
  EXPECT_EQ(table.CurrentRecord(), 3);
  table.ReadRecord();
  EXPECT_EQ(table.LastError(), kDbfBadRecordNumber);
  EXPECT_EQ(table.GetFieldTrimmed(2), "Peter");
}

// A table open for reading only is read many records at a time; what a pass and a look-up
// read must be what the file holds, past the end of each read-ahead too.
TEST_F(DbfTableTest, AReadOnlyPassAndLookUpsReadWhatTheFileHolds) {
  std::vector<std::pair<std::string, std::string>> records;
  std::vector<std::string> expected;
  for (int i = 1; i <= 3000; ++i) {  // 3000 records of 26 bytes: more than one read-ahead
    records.emplace_back(std::to_string(i), "Meno " + std::to_string(i));
    expected.push_back(std::to_string(i) + "|Meno " + std::to_string(i));
  }
  const std::string path = MakeTable(records);
  DbfTable reader;
  reader.Open(path, DbfMode::ReadOnly);
  EXPECT_EQ(ReadAll(reader), expected);
  EXPECT_EQ(reader.LastError(), kDbfBadRecordNumber);
  for (const int record : {2999, 3, 2521, 2522, 1, 3000}) {
    SCOPED_TRACE(record);
    reader.GoTo(record);
    reader.ReadRecord();
    ASSERT_EQ(reader.LastError(), 0);
    EXPECT_EQ(reader.GetFieldTrimmed(2), "Meno " + std::to_string(record));
    EXPECT_EQ(reader.CurrentRecord(), record + 1);
  }
  DbfTable writer;
  writer.Open(path, DbfMode::Update);
  EXPECT_EQ(ReadAll(writer), expected) << "the same rows as a writer reads them one by one";
}

TEST_F(DbfTableTest, TrimmedFieldsLoseOnlyTheirTrailingBlanks) {
  const std::vector<std::string> names = {"",
                                          "J",
                                          "Jana",
                                          "Jana Kov",
                                          "Jana Kova",
                                          " Jana  K ",
                                          "12345678",
                                          "1234567890123456",
                                          "Jana Kováčová Nová"};
  std::vector<std::pair<std::string, std::string>> records;
  for (const std::string& name : names) records.emplace_back("1", Utf8ToCp1250(name));
  DbfTable table;
  table.Open(MakeTable(records), DbfMode::ReadOnly);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    table.ReadRecord();
    ASSERT_EQ(table.LastError(), 0);
    std::string want = Utf8ToCp1250(name);
    want.erase(want.find_last_not_of(' ') + 1);
    EXPECT_EQ(table.GetFieldTrimmedView(2), want);
    EXPECT_EQ(table.GetFieldTrimmed(2), want);
  }
  EXPECT_EQ(table.GetFieldTrimmedView(3), "");
  EXPECT_EQ(table.LastError(), kDbfBadFieldNumber);
}

TEST_F(DbfTableTest, UpdateInPlace) {
  std::string path = MakeTable({{"1", "Jana"}, {"2", "Peter"}, {"3", "Eva"}});
  std::string before = ReadBytes(path);
  {
    DbfTable table(FixedDay(2024, 4, 1));
    table.Open(path, DbfMode::Update);
    table.GoTo(2);
    table.ReadRecord();
    table.SetField(2, "Pavol");
    table.GoTo(2);
    table.WriteRecord();
    ASSERT_EQ(table.LastError(), 0);
    EXPECT_EQ(table.CurrentRecord(), 3);
    // Writing goes on record after record, up to the last.
    table.WriteRecord();
    EXPECT_EQ(table.LastError(), 0);
    table.WriteRecord();
    EXPECT_EQ(table.LastError(), kDbfBadRecordNumber);
  }
  std::string after = ReadBytes(path);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(4, kHeader - 4), before.substr(4, kHeader - 4));
  EXPECT_EQ(after.substr(kHeader),
            Record("1", "Jana") + Record("2", "Pavol") + Record("2", "Pavol") + "\x1A");
  EXPECT_EQ(after.substr(1, 3), "\x7C\x04\x01");
}

TEST_F(DbfTableTest, FieldsOfTheBuffer) {
  DbfTable table;
  table.Open(MakeTable(), DbfMode::UpdateAppend);
  struct Case {
    const char* row;
    int field;
    std::string text;
    std::string stored;
  } cases[] = {
      {"padded with blanks", 2, "Jana", Pad("Jana", 20)},
      {"cut to the width", 2, std::string("Alexandra Nováková-Hlavatá"_cp),
       std::string("Alexandra Nováková-H"_cp)},
      {"exactly the width", 1, "12345", "12345"},
      {"empty", 1, "", "     "},
      {"kept as the bytes come", 2, " a\tb ", Pad(" a\tb ", 20)},
  };
  for (const auto& c : cases) {
    table.SetField(c.field, c.text);
    EXPECT_EQ(table.LastError(), 0) << "row: " << c.row;
    EXPECT_EQ(table.GetField(c.field), c.stored) << "row: " << c.row;
    std::string trimmed = c.stored.substr(0, c.stored.find_last_not_of(' ') + 1);
    EXPECT_EQ(table.GetFieldTrimmed(c.field), trimmed) << "row: " << c.row;
  }

  table.SetField(1, "7");
  table.SetField(2, "Jana");
  for (int bad : {0, -1, 3}) {
    EXPECT_EQ(table.GetField(bad), "") << "field " << bad;
    EXPECT_EQ(table.LastError(), kDbfBadFieldNumber) << "field " << bad;
    EXPECT_EQ(table.GetFieldTrimmed(bad), "") << "field " << bad;
    EXPECT_EQ(table.LastError(), kDbfBadFieldNumber) << "field " << bad;
    table.SetField(bad, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX");
    EXPECT_EQ(table.LastError(), kDbfBadFieldNumber) << "field " << bad;
    EXPECT_EQ(table.Field(bad), nullptr) << "field " << bad;
  }
  table.Append();
  table.BlankRecord();
  table.Append();
  table.Close();
  EXPECT_EQ(ReadBytes(dir_ / "t.dbf").substr(kHeader),
            Record("7", "Jana") + std::string(kRecord, ' ') + "\x1A")
      << "a bad field number changes nothing; BlankRecord blanks the flag too";
}

TEST_F(DbfTableTest, OpenModeDecidesWhatMayBeWritten) {
  struct Case {
    const char* row;
    DbfMode mode;
    bool append;  // else WriteRecord
    int error;
  } cases[] = {
      {"read-only rewrite", DbfMode::ReadOnly, false, kDbfNotAllowed},
      {"read-only append", DbfMode::ReadOnly, true, kDbfNotAllowed},
      {"update append", DbfMode::Update, true, kDbfNotAllowed},
      {"update rewrite", DbfMode::Update, false, 0},
      {"append rewrite", DbfMode::UpdateAppend, false, 0},
      {"append append", DbfMode::UpdateAppend, true, 0},
  };
  for (const auto& c : cases) {
    std::string path = MakeTable({{"1", "Jana"}});
    std::string before = ReadBytes(path);
    DbfTable table;
    table.Open(path, c.mode);
    ASSERT_EQ(table.LastError(), 0) << "row: " << c.row;
    table.SetField(2, "Eva");
    c.append ? table.Append() : table.WriteRecord();
    EXPECT_EQ(table.LastError(), c.error) << "row: " << c.row;
    table.Close();
    std::string after = ReadBytes(path);
    if (c.error != 0) {
      EXPECT_EQ(after, before) << "row: " << c.row << " writes nothing";
    } else {
      EXPECT_NE(after.find("Eva"), std::string::npos) << "row: " << c.row;
    }
  }
}

TEST_F(DbfTableTest, RecordNumbers) {
  DbfTable table;
  table.Open(MakeTable({{"1", "Jana"}, {"2", "Peter"}}), DbfMode::ReadOnly);
  for (std::int64_t bad : {0LL, -1LL, 3LL, 1LL << 40}) {
    table.GoTo(bad);
    EXPECT_EQ(table.LastError(), kDbfBadRecordNumber) << "record " << bad;
    EXPECT_EQ(table.CurrentRecord(), 1) << "record " << bad;
  }
  table.GoTo(2);
  EXPECT_EQ(table.LastError(), 0);
  table.ReadRecord();
  EXPECT_EQ(table.GetFieldTrimmed(2), "Peter");
  table.GoTo(1);
  table.ReadRecord();
  EXPECT_EQ(table.GetFieldTrimmed(2), "Jana") << "GoTo moves back";

  DbfTable empty;
  empty.Open(MakeTable({}, "empty.dbf"), DbfMode::UpdateAppend);
  EXPECT_EQ(empty.LastError(), 0) << "the failed GoTo(1) of Open is not reported";
  empty.ReadRecord();
  EXPECT_EQ(empty.LastError(), kDbfBadRecordNumber);
  empty.WriteRecord();
  EXPECT_EQ(empty.LastError(), kDbfBadRecordNumber);
}

TEST_F(DbfTableTest, ATableThatIsNotOpenDoesNothing) {
  DbfTable table;
  table.Open(dir_ / "missing.dbf", DbfMode::UpdateAppend);
  ASSERT_EQ(table.LastError(), kDbfFileMissing);
  EXPECT_FALSE(table.IsOpen());
  table.GoTo(1);
  table.ReadRecord();
  table.BlankRecord();
  table.SetField(1, "1");
  table.WriteRecord();
  table.Append();
  EXPECT_EQ(table.GetField(1), "");
  EXPECT_EQ(table.GetFieldTrimmed(1), "");
  table.Close();
  EXPECT_EQ(table.LastError(), kDbfFileMissing) << "the open error stays for the caller";
  EXPECT_EQ(table.RecordCount(), -1);
  EXPECT_EQ(table.FieldCount(), 0);
  EXPECT_EQ(table.RecordLength(), 0);
  EXPECT_EQ(table.Field(1), nullptr);
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{});
}

TEST_F(DbfTableTest, OpenRefusesWhatIsNotATable) {
  std::string good = ReadBytes(MakeTable({{"1", "Jana"}}, "good.dbf"));
  auto with = [&](std::size_t at, const std::string& bytes) {
    std::string copy = good;
    copy.replace(at, bytes.size(), bytes);
    return copy;
  };
  ForeignTable wide;  // 300 fields of 255 bytes: the true sum wraps in 16 bits to 10965
  for (int i = 0; i < 300; ++i) wide.fields.push_back({"F" + std::to_string(i), 'C', 255});
  wide.record_length = static_cast<std::uint16_t>((1 + 300 * 255) & 0xFFFF);

  std::filesystem::create_directory(dir_ / "folder.dbf");
  ASSERT_EQ(::mkfifo((dir_ / "pipe.dbf").c_str(), 0600), 0);
  WriteBytes(dir_ / "plain", "x");
  struct Case {
    const char* row;
    std::optional<std::string> bytes;  // written to "case.dbf" and opened; else `path`
    std::string path;
    int error;
  } cases[] = {
      {"missing file", {}, dir_ / "none.dbf", kDbfFileMissing},
      {"missing folder", {}, dir_ / "none/t.dbf", kDbfPathMissing},
      {"a plain file as a folder", {}, dir_ / "plain/t.dbf", kDbfPathMissing},
      {"a folder", {}, dir_ / "folder.dbf", -EISDIR},
      {"a named pipe, which must not hang the open", {}, dir_ / "pipe.dbf", kDbfNotATable},
      {"empty file", std::string(), "", kDbfNotATable},
      {"31 bytes", good.substr(0, 31), "", kDbfNotATable},
      {"only the fixed header", good.substr(0, 32), "", kDbfNotATable},
      {"version 4", with(0, "\x04"), "", kDbfNotATable},
      {"a FoxPro version byte", with(0, "\x30"), "", kDbfNotATable},
      {"header length 32: no fields", with(8, std::string("\x20\x00", 2)), "", kDbfNotATable},
      {"header length 63: no fields", with(8, std::string("\x3F\x00", 2)), "", kDbfNotATable},
      {"record length 26 while the fields sum to 25", with(10, std::string("\x1B\x00", 2)), "",
       kDbfNotATable},
      {"record length 25 while the fields sum to 26", with(10, std::string("\x19\x00", 2)), "",
       kDbfNotATable},
      {"header claims 2046 fields, file ends", with(96, "X").replace(8, 2, "\xFF\xFF"), "",
       kDbfNotATable},
      {"descriptors cut short", good.substr(0, 70), "", kDbfNotATable},
      {"field lengths that wrap 16 bits", wide.Bytes(), "", kDbfNotATable},
  };
  for (const auto& c : cases) {
    std::string path = c.path;
    if (c.bytes) {
      path = dir_ / "case.dbf";
      WriteBytes(path, *c.bytes);
    }
    for (DbfMode mode : {DbfMode::ReadOnly, DbfMode::UpdateAppend}) {
      DbfTable table;
      table.Open(path, mode);
      EXPECT_EQ(table.LastError(), c.error) << "row: " << c.row;
      EXPECT_FALSE(table.IsOpen()) << "row: " << c.row;
    }
  }
  // A file-system error the table has no code of its own for comes negated.
  ASSERT_EQ(::chmod((dir_ / "good.dbf").c_str(), 0400), 0);
  if (::geteuid() != 0) {
    DbfTable table;
    table.Open(dir_ / "good.dbf", DbfMode::Update);
    EXPECT_EQ(table.LastError(), -EACCES);
  }
}

TEST_F(DbfTableTest, HeadersThatPromiseMoreRecordsThanTheFileHoldsAreDamaged) {
  std::string path = MakeTable({{"1", "Jana"}, {"2", "Peter"}});
  const std::string bytes = ReadBytes(path);
  const std::string counted = bytes.substr(0, 4);
  const std::string rest = bytes.substr(8);
  struct Case {
    const char* row;
    std::string bytes;
    int error;
  } cases[] = {
      {"two records, the file ends half-way through the second",
       bytes.substr(0, kHeader + kRecord + kRecord / 2), kDbfDamaged},
      {"two records without the end-of-file mark", bytes.substr(0, kHeader + 2 * kRecord), 0},
      {"three records counted, two held", counted + Le32(3) + rest, kDbfDamaged},
      {"a thousand million records", counted + Le32(1000000000u) + rest, kDbfDamaged},
      {"four thousand million records", counted + Le32(0xFFFFFFFFu) + rest, kDbfDamaged},
      {"no records counted in a file that holds two", counted + Le32(0) + rest, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    WriteBytes(path, c.bytes);
    for (DbfMode mode : {DbfMode::ReadOnly, DbfMode::Update, DbfMode::UpdateAppend}) {
      DbfTable table;
      table.Open(path, mode);
      EXPECT_EQ(table.LastError(), c.error);
      EXPECT_EQ(table.IsOpen(), c.error == 0);
      table.BlankRecord();
      table.Append();
      table.Close();
      // A damaged table is never written: its intact records must stay as they are.
      if (c.error != 0) {
        EXPECT_EQ(ReadBytes(path), c.bytes);
      }
    }
    DbfHeader header;
    EXPECT_EQ(ParseDbfHeader(c.bytes, static_cast<std::int64_t>(c.bytes.size()), header), c.error);
    if (c.error != 0) {
      EXPECT_TRUE(header.fields.empty());
    }
  }
}

TEST_F(DbfTableTest, HeaderParserReadsOnlyTheBytesItIsGiven) {
  const std::string bytes = ReadBytes(MakeTable({{"1", "Jana"}}));
  unsigned char fixed[dbf::kHeaderSize];
  std::memcpy(fixed, bytes.data(), sizeof fixed);
  ASSERT_EQ(DbfHeaderBytes(fixed), static_cast<std::size_t>(kHeader));
  DbfHeader header;
  ASSERT_EQ(
      ParseDbfHeader(bytes.substr(0, kHeader), static_cast<std::int64_t>(bytes.size()), header), 0);
  EXPECT_EQ(header.record_count, 1);
  EXPECT_EQ(header.header_length, kHeader);
  EXPECT_EQ(header.record_length, kRecord);
  ASSERT_EQ(header.fields.size(), 2u);
  EXPECT_EQ(header.fields[1].name, "NAME");
  EXPECT_EQ(header.fields[1].offset, 1 + header.fields[0].length);
  // The file size, not the bytes at hand, decides whether the records are there.
  EXPECT_EQ(ParseDbfHeader(bytes.substr(0, kHeader), kHeader, header), kDbfDamaged);
  EXPECT_EQ(ParseDbfHeader(bytes.substr(0, 31), 1000, header), kDbfNotATable);
}

TEST_F(DbfTableTest, DiskFullDuringAppendLeavesTheCountAlone) {
  std::string path = MakeTable({{"1", "Jana"}});
  {
    DbfTable table;
    table.Open(path, DbfMode::UpdateAppend);
    table.SetField(2, "Peter");
    FileSizeLimit limit(kHeader + kRecord + 10);
    table.Append();
    EXPECT_EQ(table.LastError(), kDbfShortWrite);
    EXPECT_EQ(table.RecordCount(), 1);
  }
  DbfTable table;
  table.Open(path, DbfMode::ReadOnly);
  EXPECT_EQ(table.RecordCount(), 1);
  EXPECT_EQ(ReadAll(table), std::vector<std::string>{"1|Jana"});
}

// Files as other writers lay them out: with and without the end mark, with room after the
// descriptors, with a code page mark and field offsets in the descriptors, with the memo
// flag in the version byte.
TEST_F(DbfTableTest, OpensTablesOtherProgramsWrite) {
  auto base = [] {
    ForeignTable t;
    t.fields = {{"MENO", 'C', 10}, {"SUMA", 'N', 7, 2}, {"PLATI", 'L', 1}, {"DATUM", 'D', 8}};
    t.records = {" " + Pad("Jana", 10) + "  12.50" + "T" + "20240517",
                 " " + Pad("\x8Atefan", 10) + "  -3.00" + "?" + "        "};
    return t;
  };
  struct Case {
    const char* row;
    ForeignTable table;
  } cases[] = {{"as dBASE III writes it", base()},
               {"without the end mark", base()},
               {"header with room after the descriptors", base()},
               {"header a few bytes longer", base()},
               {"code page mark and field offsets", base()},
               {"memo flag in the version byte", base()}};
  cases[1].table.end_mark = false;
  cases[2].table.header_padding = 263;
  cases[3].table.header_padding = 5;
  cases[4].table.byte29 = 0xC8;
  cases[4].table.field_offsets = true;
  cases[5].table.version = 0x83;

  for (const auto& c : cases) {
    std::string path = dir_ / "foreign.dbf";
    std::string bytes = c.table.Bytes();
    WriteBytes(path, bytes);
    {
      DbfTable table(FixedDay(2024, 6, 1));
      table.Open(path, DbfMode::UpdateAppend);
      ASSERT_EQ(table.LastError(), 0) << "row: " << c.row;
      ASSERT_EQ(table.FieldCount(), 4) << "row: " << c.row;
      EXPECT_EQ(table.RecordCount(), 2) << "row: " << c.row;
      EXPECT_EQ(table.RecordLength(), 27) << "row: " << c.row;
      EXPECT_EQ(table.Byte29(), c.table.byte29) << "row: " << c.row;
      const DbfField* suma = table.Field(2);
      EXPECT_EQ(suma->name, "SUMA");
      EXPECT_EQ(suma->type, 'N');
      EXPECT_EQ(suma->length, 7);
      EXPECT_EQ(suma->decimals, 2);
      EXPECT_EQ(suma->offset, 11);
      EXPECT_EQ(table.Field(4)->offset, 19);
      std::vector<std::string> rows;
      for (table.ReadRecord(); table.LastError() == 0; table.ReadRecord()) {
        rows.push_back(table.GetFieldTrimmed(1) + "|" + table.GetField(2) + "|" +
                       table.GetField(3) + "|" + table.GetField(4));
      }
      EXPECT_EQ(rows, (std::vector<std::string>{"Jana|  12.50|T|20240517",
                                                "\x8Atefan|  -3.00|?|        "}))
          << "row: " << c.row;

      table.BlankRecord();
      table.SetField(1, "Eva");
      table.Append();
      EXPECT_EQ(table.LastError(), 0) << "row: " << c.row;
    }
    std::string after = ReadBytes(path);
    std::size_t records_end = bytes.size() - (c.table.end_mark ? 1 : 0);
    EXPECT_EQ(after.substr(0, 4), bytes.substr(0, 1) + "\x7C\x06\x01") << "row: " << c.row;
    EXPECT_EQ(after.substr(4, 4), Le32(3)) << "row: " << c.row;
    EXPECT_EQ(after.substr(8, records_end - 8), bytes.substr(8, records_end - 8))
        << "row: " << c.row << ": header and old records stay";
    EXPECT_EQ(after.substr(records_end), " " + Pad("Eva", 26) + "\x1A") << "row: " << c.row;
  }
}

TEST_F(DbfTableTest, DeletedRecordsAreReadLikeAnyOther) {
  ForeignTable t;
  t.fields = {{"INDEX", 'N', 5}, {"NAME", 'C', 20}};
  t.records = {Record("1", "Jana"), Record("2", "Peter", '*'), Record("3", "Eva")};
  std::string path = dir_ / "t.dbf";
  WriteBytes(path, t.Bytes());
  {
    DbfTable table;
    table.Open(path, DbfMode::UpdateAppend);
    ASSERT_EQ(table.LastError(), 0);
    EXPECT_EQ(ReadAll(table), (std::vector<std::string>{"1|Jana", "2|Peter", "3|Eva"}));
    table.GoTo(2);
    table.ReadRecord();
    table.SetField(2, "Pavol");
    table.GoTo(2);
    table.WriteRecord();
    EXPECT_EQ(table.LastError(), 0);
  }
  EXPECT_EQ(ReadBytes(path).substr(kHeader),
            Record("1", "Jana") + Record("2", "Pavol", '*') + Record("3", "Eva") + "\x1A")
      << "a rewrite keeps the flag byte another program set";
}

TEST_F(DbfTableTest, TwoWritersDoNotMeet) {
  std::string path = MakeTable({{"1", "Jana"}});
  DbfTable reader;
  reader.Open(path, DbfMode::ReadOnly);
  ASSERT_EQ(reader.LastError(), 0);

  DbfTable writer;
  writer.Open(path, DbfMode::UpdateAppend);
  ASSERT_EQ(writer.LastError(), 0) << "a reader does not keep a writer out";
  for (DbfMode mode : {DbfMode::Update, DbfMode::UpdateAppend}) {
    DbfTable second;
    second.Open(path, mode);
    EXPECT_EQ(second.LastError(), kDbfLocked) << "mode " << static_cast<int>(mode);
    EXPECT_FALSE(second.IsOpen());
  }
  DbfBuilder builder;
  builder.Create(path);
  EXPECT_EQ(builder.LastError(), kDbfCannotCreate) << "nor may the table be replaced";

  writer.SetField(2, "Eva");
  writer.Append();
  DbfTable late_reader;
  late_reader.Open(path, DbfMode::ReadOnly);
  ASSERT_EQ(late_reader.LastError(), 0) << "readers may read while a writer works";
  EXPECT_EQ(ReadAll(late_reader), (std::vector<std::string>{"1|Jana", "|Eva"}));
  writer.Close();

  DbfTable next;
  next.Open(path, DbfMode::Update);
  EXPECT_EQ(next.LastError(), 0) << "Close lets the next writer in";
}

TEST_F(DbfTableTest, FileNameRule) {
  struct Case {
    const char* name;
    const char* path;
  } cases[] = {
      {"kontakty", "kontakty.DBF"},
      {"kontakty.dbf", "kontakty.dbf"},
      {"kontakty.", "kontakty."},
      {"data.d/kontakty", "data.d/kontakty"},
      {"/home/jana/kontakty", "/home/jana/kontakty.DBF"},
  };
  for (const auto& c : cases) EXPECT_EQ(DbfFileName(c.name), c.path) << "row: " << c.name;

  // The rule as Open and Create apply it, in a folder whose name holds no dot.
  std::filesystem::create_directory(dir_ / "plain");
  std::filesystem::create_directory(dir_ / "data.d");
  std::string old_cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  for (std::string name : {"plain/kontakty", "data.d/kontakty"}) {
    DbfBuilder builder;
    builder.Create(name);
    builder.AddField("A", DbfFieldType::Character, 1);
    builder.Finish();
    DbfTable table;
    table.Open(name, DbfMode::ReadOnly);
    EXPECT_EQ(table.LastError(), 0) << name;
  }
  std::filesystem::current_path(old_cwd);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "plain/kontakty.DBF"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "data.d/kontakty"));
}

}  // namespace
}  // namespace tavoli
