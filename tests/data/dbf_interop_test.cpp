// Our tables against other programs that read and write dBASE III: Debian's dbfread and dbf
// modules for Python, dbview, and LibreOffice Calc with its dBASE filter. A test is skipped
// only when its tool is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "data/dbf_builder.h"
#include "data/dbf_table.h"
#include "data/dbf_test_util.h"
#include "support/run_program.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using dbftest::FixedDay;
using dbftest::ForeignTable;
using dbftest::ScratchDir;

using testing::HasPythonModule;
using testing::Python;
using testing::RunProgram;
using testing::RunResult;

// Prints the header values, the fields and the records of a table as dbfread sees them.
constexpr const char* kDbfreadDump = R"(
import sys, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp1250', load=True)
print(t.header.numrecords, t.header.headerlen, t.header.recordlen)
for f in t.fields:
    print(f.name, f.type, f.length, f.decimal_count)
for r in t.records:
    print('|'.join(repr(v) for v in r.values()))
print('deleted', len(t.deleted))
)";

// The table most tests use: every field type, a Slovak text, a number with decimals, a
// birthday left as zeros (as the contacts keep it) and a blank record.
std::string MakeMixedTable(const std::string& path) {
  DbfBuilder builder(FixedDay(2024, 3, 9));
  builder.Create(path);
  builder.AddField("NAME", DbfFieldType::Character, 20);
  builder.AddField("POCET", DbfFieldType::Numeric, 5);
  builder.AddField("SUMA", DbfFieldType::Numeric, 8, 2);
  builder.AddField("PLATI", DbfFieldType::Logical, 1);
  builder.AddField("NARODENY", DbfFieldType::Date, 8);
  builder.Finish();
  EXPECT_EQ(builder.LastError(), 0);
  DbfTable table(FixedDay(2024, 3, 9));
  table.Open(path, DbfMode::UpdateAppend);
  struct Row {
    std::string name, count, sum, paid, born;
  } rows[] = {{std::string("Jana Nováková"_cp), "12", "3.50", "T", "19900517"},
              {"Peter", "7", "-0.25", "F", "00000000"},
              {"", "", "", "", ""}};
  for (const auto& r : rows) {
    table.BlankRecord();
    table.SetField(1, r.name);
    table.SetField(2, r.count);
    table.SetField(3, r.sum);
    table.SetField(4, r.paid);
    table.SetField(5, r.born);
    table.Append();
    EXPECT_EQ(table.LastError(), 0);
  }
  return path;
}

TEST(DbfInterop, DbfreadReadsOurTable) {
  if (!HasPythonModule("dbfread")) GTEST_SKIP() << "python3-dbfread is not installed";
  ScratchDir dir;
  std::string path = MakeMixedTable(dir / "t.dbf");
  RunResult run = RunProgram({Python(), "-c", kDbfreadDump, path});
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out,
            "3 193 43\n"
            "NAME C 20 0\n"
            "POCET N 5 0\n"
            "SUMA N 8 2\n"
            "PLATI L 1 0\n"
            "NARODENY D 8 0\n"
            "'Jana Nováková'|12|3.5|True|datetime.date(1990, 5, 17)\n"
            "'Peter'|7|-0.25|False|None\n"
            "''|None|None|None|None\n"
            "deleted 0\n");
}

TEST(DbfInterop, DbviewReadsOurTable) {
  if (::access("/usr/bin/dbview", X_OK) != 0) GTEST_SKIP() << "dbview is not installed";
  ScratchDir dir;
  std::string path = MakeMixedTable(dir / "t.dbf");
  RunResult info = RunProgram({"/usr/bin/dbview", "-i", "-e", "-o", "-r", path});
  ASSERT_EQ(info.status, 0) << info.out;
  // The date line depends on the day the test runs; it is left out here.
  std::string::size_type date_line = info.out.find("Last update");
  ASSERT_NE(date_line, std::string::npos) << info.out;
  info.out.erase(date_line, info.out.find('\n', date_line) + 1 - date_line);
  EXPECT_EQ(info.out,
            "File version  : 3\n"
            "Number of recs: 3\n"
            "Header length : 193\n"
            "Record length : 43\n"
            "Field Name\tType\tLength\tDecimal Pos\n"
            "NAME      \t  C\t   20\t    0\n"
            "POCET     \t  N\t    5\t    0\n"
            "SUMA      \t  N\t    8\t    2\n"
            "PLATI     \t  L\t    1\t    0\n"
            "NARODENY  \t  D\t    8\t    0\n");
  RunResult browse = RunProgram({"/usr/bin/dbview", "-b", "-t", "-d", "|", path});
  ASSERT_EQ(browse.status, 0) << browse.out;
  EXPECT_EQ(browse.out,
            "Jana Nov\xE1kov\xE1|12|3.50|T|19900517|\n"
            "Peter|7|-0.25|F|00000000|\n"
            "|||||\n");
}

// A table written by Python's dbf module, with a record it marked deleted: we read it, add a
// record, and the module reads the result back.
TEST(DbfInterop, TablesPythonDbfWritesOpenInOurs) {
  if (!HasPythonModule("dbf")) GTEST_SKIP() << "python3-dbf is not installed";
  ScratchDir dir;
  std::string path = dir / "w.dbf";
  RunResult write = RunProgram({Python(), "-W", "ignore", "-c", R"(
import sys, dbf, datetime
t = dbf.Table(sys.argv[1], 'MENO C(12); POCET N(5,0); SUMA N(8,2); PLATI L; DATUM D',
              dbf_type='db3', codepage='cp1250')
t.open(dbf.READ_WRITE)
t.append(('Štefan Ďurčo', 12, 3.5, True, datetime.date(1990, 5, 17)))
t.append(('Peter', -7, 0.25, False, None))
t.append(('Eva', 0, -12.75, None, datetime.date(2001, 1, 2)))
dbf.delete(t[1])
t.close()
)",
                                path});
  ASSERT_EQ(write.status, 0) << write.out;

  {
    DbfTable table(FixedDay(2024, 3, 9));
    table.Open(path, DbfMode::UpdateAppend);
    ASSERT_EQ(table.LastError(), 0);
    EXPECT_EQ(table.Byte29(), 0xC8) << "the writer's code page mark is read and kept";
    std::vector<std::string> fields;
    for (int i = 1; i <= table.FieldCount(); ++i) {
      const DbfField* f = table.Field(i);
      fields.push_back(f->name + " " + f->type + " " + std::to_string(f->length) + " " +
                       std::to_string(f->decimals));
    }
    EXPECT_EQ(fields, (std::vector<std::string>{"MENO C 12 0", "POCET N 5 0", "SUMA N 8 2",
                                                "PLATI L 1 0", "DATUM D 8 0"}));
    std::vector<std::string> rows;
    for (table.ReadRecord(); table.LastError() == 0; table.ReadRecord()) {
      std::string row;
      for (int i = 1; i <= table.FieldCount(); ++i) row += table.GetField(i) + "|";
      rows.push_back(row);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{
                        std::string("Štefan Ďurčo"_cp) + "|   12|    3.50|T|19900517|",
                        "Peter       |   -7|    0.25|F|        |",
                        "Eva         |    0|  -12.75|?|20010102|"}));
    table.BlankRecord();
    table.SetField(1, "Jana");
    table.SetField(2, "3");
    table.SetField(3, "1.5");
    table.SetField(4, "T");
    table.SetField(5, "20240101");
    table.Append();
    ASSERT_EQ(table.LastError(), 0);
  }

  RunResult read = RunProgram({Python(), "-W", "ignore", "-c", R"(
import sys, dbf
t = dbf.Table(sys.argv[1])
t.open(dbf.READ_ONLY)
for r in t:
    print(dbf.is_deleted(r), repr(tuple(r)))
t.close()
)",
                               path});
  ASSERT_EQ(read.status, 0) << read.out;
  EXPECT_EQ(read.out,
            "False ('Štefan Ďurčo', 12, 3.5, True, datetime.date(1990, 5, 17))\n"
            "True ('Peter       ', -7, 0.25, False, None)\n"
            "False ('Eva         ', 0, -12.75, None, datetime.date(2001, 1, 2))\n"
            "False ('Jana        ', 3, 1.5, True, datetime.date(2024, 1, 1))\n");
}

// LibreOffice's dBASE filter lives in its database drivers (Debian: libreoffice-base-drivers),
// apart from Calc itself.
bool HasLibreOfficeDbase() {
  return RunProgram({"sh", "-c", "command -v soffice"}).status == 0 &&
         ::access("/usr/lib/libreoffice/program/libdbaselo.so", R_OK) == 0;
}

// Converts `path` with LibreOffice, headless and with a profile of its own in `dir`, into
// `dir`/out; `in_filter` and `out_filter` as soffice takes them. 33 is the code page cp1250,
// 76 UTF-8.
RunResult ConvertWithLibreOffice(const ScratchDir& dir, const std::string& in_filter,
                                 const std::string& out_filter, const std::string& path) {
  return RunProgram({"env", "HOME=" + dir.path(), "soffice", "--headless",
                     "--infilter=" + in_filter, "--convert-to", out_filter, "--outdir", dir / "out",
                     path});
}

// A table Calc writes opens in ours, takes a record, and Calc reads the record back; a table
// we build opens in Calc.
TEST(DbfInterop, LibreOfficeAndOurTablesOpenInEachOther) {
  if (!HasLibreOfficeDbase()) GTEST_SKIP() << "LibreOffice with its dBASE filter is not installed";
  ScratchDir dir;
  const std::string csv = dir / "calc.csv";
  dbftest::WriteBytes(
      csv, "MENO,POCET,SUMA\r\nJana,12,3.5\r\n" + std::string("Štefan"_cp) + ",-7,0.25\r\n");
  RunResult written =
      ConvertWithLibreOffice(dir, "Text - txt - csv (StarCalc):44,34,33", "dbf:dBase:33", csv);
  ASSERT_EQ(written.status, 0) << written.err;
  const std::string calc_table = dir / "out/calc.dbf";
  {
    DbfTable table(FixedDay(2024, 3, 9));
    table.Open(calc_table, DbfMode::UpdateAppend);
    ASSERT_EQ(table.LastError(), 0);
    ASSERT_EQ(table.FieldCount(), 3);
    EXPECT_EQ(table.RecordCount(), 2);
    std::vector<std::string> rows;
    for (table.ReadRecord(); table.LastError() == 0; table.ReadRecord()) {
      std::string row;
      for (int i = 1; i <= table.FieldCount(); ++i) row += table.GetFieldTrimmed(i) + "|";
      rows.push_back(row);
    }
    // Calc makes each column as wide as its longest value.
    EXPECT_EQ(rows,
              (std::vector<std::string>{"Jana|12|3.50|", std::string("Štefan"_cp) + "|-7|0.25|"}));
    table.BlankRecord();
    table.SetField(1, "Eva");
    table.SetField(2, " 3");
    table.SetField(3, "1.50");
    table.Append();
    ASSERT_EQ(table.LastError(), 0);
  }
  RunResult read = ConvertWithLibreOffice(dir, "dBase:33",
                                          "csv:Text - txt - csv (StarCalc):44,34,76", calc_table);
  ASSERT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(dbftest::ReadBytes(dir / "out/calc.csv"),
            "\"MENO,C,6\",\"POCET,N,2,0\",\"SUMA,N,4,2\"\n"
            "Jana,12,3.50\nŠtefan,-7,0.25\nEva,3,1.50\n");

  const std::string ours = MakeMixedTable(dir / "ours.dbf");
  read = ConvertWithLibreOffice(dir, "dBase:33", "csv:Text - txt - csv (StarCalc):44,34,76", ours);
  ASSERT_EQ(read.status, 0) << read.err;
  // Calc turns the zeroed birthday into a day of its own and leaves the blank last row out
  // of its text; the rest is what we wrote.
  const std::string text = dbftest::ReadBytes(dir / "out/ours.csv");
  EXPECT_TRUE(
      text.starts_with("\"NAME,C,20\",\"POCET,N,5,0\",\"SUMA,N,8,2\",\"PLATI,L\",\"NARODENY,D\"\n"
                       "Jana Nováková,12,3.50,TRUE,05/17/90\nPeter,7,-0.25,FALSE,"))
      << text;
}

// The foreign layouts the engine tests open are real tables: dbfread reads them too.
TEST(DbfInterop, DbfreadAgreesOnTheForeignLayouts) {
  if (!HasPythonModule("dbfread")) GTEST_SKIP() << "python3-dbfread is not installed";
  ScratchDir dir;
  ForeignTable base;
  base.fields = {{"MENO", 'C', 10}, {"SUMA", 'N', 7, 2}};
  base.records = {" Jana        12.50", "*Eva         -3.00"};
  struct Case {
    const char* row;
    ForeignTable table;
  } cases[] = {{"as dBASE III writes it", base},
               {"without the end mark", base},
               {"header with room after the descriptors", base}};
  cases[1].table.end_mark = false;
  cases[2].table.header_padding = 263;
  for (const auto& c : cases) {
    std::string path = dir / "f.dbf";
    dbftest::WriteBytes(path, c.table.Bytes());
    RunResult run = RunProgram({Python(), "-c", kDbfreadDump, path});
    ASSERT_EQ(run.status, 0) << "row: " << c.row;
    std::string header_length = std::to_string(97 + c.table.header_padding);
    EXPECT_EQ(run.out,
              "2 " + header_length + " 18\nMENO C 10 0\nSUMA N 7 2\n'Jana'|12.5\n" + "deleted 1\n")
        << "row: " << c.row;

    DbfTable table;
    table.Open(path, DbfMode::ReadOnly);
    ASSERT_EQ(table.LastError(), 0) << "row: " << c.row;
    EXPECT_EQ(table.RecordCount(), 2) << "row: " << c.row;
  }
}

}  // namespace
}  // namespace tavoli
