#include "link/field_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texts/cp1250.h"

namespace tavoli {
namespace {

std::vector<std::string> AllFields(std::string_view line, bool semicolons = false) {
  std::vector<std::string> fields;
  int pos = 1;
  while (pos <= static_cast<int>(line.size())) fields.push_back(NextField(line, pos, semicolons));
  return fields;
}

TEST(NextField, SplitsDecodesAndUnquotes) {
  struct Case {
    const char* name;
    std::string line;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"phonebook entry",
       "7,\"+421905123456\",145,\"Jano\"",
       {"7", "+421905123456", "145", "Jano"}},
      {"comma inside quotes stays", "\"Novak, Jan\",129", {"Novak, Jan", "129"}},
      {"escape is a byte, either case", "\"\\41\\4a\\4B\"", {"AJK"}},
      {"escaped quote does not end the quotes", "\"a\\22,b\",c", {"a\",b", "c"}},
      {"GSM codes become cp1250", std::string("\"\x7B\x7D\x00\"", 5), {"\xE4\xF2@"}},
      {"escaped GSM code is converted too", "\"\\7B\\5C\"", {"\xE4\xD6"}},
      {"blanks cut before the quotes go", "  \"x y\"  ,2", {"x y", "2"}},
      {"a tab is the GSM code of a letter", "\tx", {"\xC7x"}},
      {"inner quotes stay", "\"a\"b\"", {"a\"b"}},
      {"empty fields", "1,,3", {"1", "", "3"}},
      {"backslash without hex digits is a character", "a\\x", {"a\xD6x"}},
      {"backslash at the end", "ab\\", {"ab\xD6"}},
      {"lone quote stays", "\"", {"\""}},
      {"semicolons separate only when asked", "a;b,c", {"a;b", "c"}},
      // Captured from phones of the C35i class (the reply line without its prefix).
      {"captured +CCFC with a number",
       "1,1,\"+421905000111\",145",
       {"1", "1", "+421905000111", "145"}},
      {"captured +CREG with LAC and CI", "2,1,\"0A1B\",\"3C4D\"", {"2", "1", "0A1B", "3C4D"}},
      {"captured +COPS=? group, short name empty",
       "2,\"EUROTEL - CZ\",,\"23002\"",
       {"2", "EUROTEL - CZ", "", "23002"}},
      {"captured +COPN", "\"23001\",\"CZ PAEGAS\"", {"23001", "CZ PAEGAS"}},
      {"captured +CCLK: the comma inside the quotes stays",
       "\"04/03/05,09:07:03\"",
       {"04/03/05,09:07:03"}},
      {"captured +CPBS?", "\"SM\",12,250", {"SM", "12", "250"}},
      {"captured +CPBR with escaped quotes and backslash",
       "7,\"+421905123456\",145,\"Jano \\22B\\22 \\5C\"",
       {"7", "+421905123456", "145", "Jano \"B\" \xD6"}},
      {"captured +CMGL of other makers", "1,0,,26", {"1", "0", "", "26"}},
  };
  for (const Case& c : cases) EXPECT_EQ(AllFields(c.line), c.fields) << "row: " << c.name;
  EXPECT_EQ(AllFields("a;\"b;c\";d", true), (std::vector<std::string>{"a", "b;c", "d"}));
}

TEST(NextField, PositionsAreOneBasedAndLandAfterTheSeparator) {
  const std::string line = "12,\"ab\",x";
  int pos = 1;
  EXPECT_EQ(NextField(line, pos), "12");
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(NextField(line, pos), "ab");
  EXPECT_EQ(pos, 9);
  EXPECT_EQ(NextField(line, pos), "x");
  EXPECT_EQ(pos, 10);
  EXPECT_EQ(NextField(line, pos), "");  // past the end: nothing, no read beyond the line
  pos = 0;                              // a position before the line starts at its first character
  EXPECT_EQ(NextField(line, pos), "12");
}

TEST(NextField, IsCutAt255Characters) {
  const std::string line = std::string(300, 'a') + ",b";
  int pos = 1;
  EXPECT_EQ(NextField(line, pos).size(), 255u);
  EXPECT_EQ(NextField(line, pos), "b");
}

TEST(NextNumber, ReadsWholeDecimalFields) {
  struct Case {
    const char* name;
    std::string field;
    int32_t value;
  };
  const Case cases[] = {
      {"number", "129", 129},
      {"quoted", "\"17\"", 17},
      {"negative", "-5", -5},
      {"plus sign", "+7", 7},
      {"empty", "", 0},
      {"trailing text", "12a", 0},
      {"hex is not decimal", "1F", 0},
      {"sign alone", "-", 0},
      {"two signs", "+-3", 0},
      {"beyond 32 bits", "4294967296", 0},
      {"largest", "2147483647", 2147483647},
  };
  for (const Case& c : cases) {
    int pos = 1;
    EXPECT_EQ(NextNumber(c.field, pos), c.value) << "row: " << c.name;
  }
  int pos = 1;
  const std::string line = "1,250";
  EXPECT_EQ(NextNumber(line, pos), 1);
  EXPECT_EQ(NextNumber(line, pos), 250);
}

TEST(ParseRange, Table) {
  struct Case {
    const char* text;
    int first, last;
  };
  const Case cases[] = {
      {"1-250", 1, 250}, {"5", 5, 5},   {"", 0, 0},      {"abc", 0, 0},
      {"0-3", 0, 3},     {"x-9", 0, 9}, {"40000", 0, 0}, {"1-", 1, 0},
  };
  for (const Case& c : cases) {
    const Range r = ParseRange(c.text);
    EXPECT_EQ(r.first, c.first) << "row: " << c.text;
    EXPECT_EQ(r.last, c.last) << "row: " << c.text;
  }
}

}  // namespace
}  // namespace tavoli
