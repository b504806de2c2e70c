#include "data/csv_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavoli {
namespace {

std::vector<std::string> Fields(std::string_view line, bool semicolons) {
  CsvFieldReader reader(line, semicolons);
  std::vector<std::string> out;
  while (!reader.AtEnd()) out.push_back(reader.Next());
  return out;
}

TEST(CsvFieldReader, SplitsAndUnquotes) {
  struct Row {
    const char* name;
    std::string_view line;
    bool semicolons;
    std::vector<std::string> fields;
  };
  const Row rows[] = {
      {"plain line",
       "\"SM\",7,\"Jano\",\"'0905\",\" \",129",
       false,
       {"SM", "7", "Jano", "'0905", " ", "129"}},
      {"semicolons separate", "\"SM\";7;\"Jano\"", true, {"SM", "7", "Jano"}},
      {"semicolons are text when not asked for", "\"SM\";7", false, {"\"SM\";7"}},
      {"separators inside quotes are text", "\"a,b;c\",2", true, {"a,b;c", "2"}},
      {"a doubled quote is one quote", "\"Jo\"\"e\",1", true, {"Jo\"e", "1"}},
      {"a name that is one quote", "\"\"\"\",1", true, {"\"", "1"}},
      {"an empty quoted field", "\"\",1", true, {"", "1"}},
      {"blanks around go, blanks inside stay", "  \" Jano \" ,\t7 ", true, {" Jano ", "7"}},
      {"quotes inside an unquoted field stay", "Jo\"e\",x", true, {"Jo\"e\"", "x"}},
      {"nothing is converted", "\"_[\\]^{|}~\\41\xE8\",1", true, {"_[\\]^{|}~\\41\xE8", "1"}},
      {"an empty last field", "a,", true, {"a", ""}},
      {"an empty line", "", true, {""}},
      {"an unclosed quote takes the rest", "\"SM\",\"Jano,1", true, {"SM", "\"Jano,1"}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Fields(r.line, r.semicolons), r.fields) << "row: " << r.name;
  }

  CsvFieldReader reader("a");
  EXPECT_EQ(reader.Next(), "a");
  EXPECT_EQ(reader.Next(), "") << "past the end";
  EXPECT_EQ(CsvFieldReader(std::string(300, 'x')).Next().size(), kCsvFieldMax);
}

TEST(CsvFieldReader, ReadsBackWhatTheWriterWrote) {
  std::string every_byte;
  for (int b = 1; b < 256; ++b) {
    if (b != '\r' && b != '\n') every_byte += static_cast<char>(b);
  }
  const std::string texts[] = {"",
                               "\"",
                               "\"\"",
                               " leading and trailing ",
                               "a,b;c",
                               "\"quoted\"",
                               std::string(1, '\0') + "zero",
                               every_byte.substr(0, 127),
                               every_byte.substr(127)};
  for (const std::string& text : texts) {
    std::string line;
    AppendQuotedField(line, text);
    line += ';';
    AppendQuotedField(line, text);
    CsvFieldReader reader(line, true);
    EXPECT_EQ(reader.Next(), text) << "row: " << line;
    EXPECT_EQ(reader.Next(), text) << "row: " << line;
    EXPECT_TRUE(reader.AtEnd());
  }

  std::string line;
  AppendQuotedField(line, "two\r\nlines\n");
  EXPECT_EQ(line, "\"two  lines \"");
}

TEST(FieldNumber, WholeDecimalNumbersOnly) {
  struct Row {
    std::string_view field;
    std::int32_t value;
  };
  const Row rows[] = {{"129", 129},
                      {"-3", -3},
                      {"+7", 7},
                      {"0", 0},
                      {"", 0},
                      {"12a", 0},
                      {"a12", 0},
                      {"1 2", 0},
                      {"2147483647", 2147483647},
                      {"2147483648", 0},
                      {"-2147483648", -2147483647 - 1},
                      {"+-3", 0},
                      {"+", 0},
                      {"-", 0},
                      {"$1F", 0},
                      {"0x10", 0}};
  for (const Row& r : rows) EXPECT_EQ(FieldNumber(r.field), r.value) << "row: " << r.field;
}

}  // namespace
}  // namespace tavoli
