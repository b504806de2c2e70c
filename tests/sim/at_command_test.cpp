#include "sim/at_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace phonesim {
namespace {

// One command per row, written back as name/form/params to compare in one string.
std::string Describe(const std::vector<AtCommand>& commands) {
  std::string out;
  for (const AtCommand& c : commands) {
    if (!out.empty()) out += " | ";
    out += c.name;
    out += ":";
    out += "ATRS"[static_cast<int>(c.form)];
    for (const AtParam& p : c.params) {
      out += " ";
      switch (p.kind) {
        case AtParam::Kind::kEmpty:
          out += "_";
          break;
        case AtParam::Kind::kNumber:
          out += "#" + std::to_string(p.number);
          break;
        case AtParam::Kind::kString:
          out += "'" + p.text + "'";
          break;
        case AtParam::Kind::kText:
          out += "~" + p.text;
          break;
      }
    }
    if (c.name == "D") out += " [" + c.args + "]";
  }
  return out;
}

TEST(ParseCommandLine, Forms) {
  struct Case {
    const char* name;
    std::string line;
    std::string expected;
  } cases[] = {
      {"action", "+CGMI", "+CGMI:A"},
      {"test", "+CPBR=?", "+CPBR:T"},
      {"read", "+creg?", "+CREG:R"},
      {"set number", "+CREG=2", "+CREG:S #2"},
      {"set empty", "+CMEE=", "+CMEE:S _"},
      {"empty middle", "+CMGL=,4", "+CMGL:S _ #4"},
      {"two strings", "+CPIN=\"12345678\",\"1111\"", "+CPIN:S '12345678' '1111'"},
      {"comma in string", "+CPBW=1,\"+421\",145,\"a,b\"", "+CPBW:S #1 '+421' #145 'a,b'"},
      {"escapes", "+CPBW=1,\"\\22J\\5Cano\\00\"", std::string("+CPBW:S #1 '\"J\\ano") + '\0' + "'"},
      {"backslash not hex", "+X=\"a\\zz\"", "+X:S 'a\\zz'"},
      {"unquoted word", "+CPMS=SM", "+CPMS:S ~SM"},
      {"maker", "^SBNR=\"vcs\",3", "^SBNR:S 'vcs' #3"},
      {"blanks outside quotes", " + CSQ ", "+CSQ:A"},
      {"blanks inside quotes kept", "+X=\" a b \"", "+X:S ' a b '"},
      {"chain", "+CGMI;+CGMM;+CSQ=?", "+CGMI:A | +CGMM:A | +CSQ:T"},
      {"basic chain", "E0V1Q0", "E:S #0 | V:S #1 | Q:S #0"},
      {"basic then extended", "Z+CMEE=2", "Z:A | +CMEE:S #2"},
      {"ampersand", "&F", "&F:A"},
      {"s register", "S3?;S7=60", "S3:R | S7:S #60"},
      {"dial", "D0905123456;", "D:S [0905123456;]"},
      {"dial keeps the rest", "D*31#0905;+CHUP", "D:S [*31#0905;+CHUP]"},
      {"nothing", "", ""},
      {"huge number stays text", "+X=12345678901234567890", "+X:S ~12345678901234567890"},
  };
  for (const Case& c : cases) {
    std::vector<AtCommand> out;
    ASSERT_TRUE(ParseCommandLine(c.line, &out)) << "row: " << c.name;
    EXPECT_EQ(Describe(out), c.expected) << "row: " << c.name;
  }
}

TEST(ParseCommandLine, RejectsBrokenLines) {
  const char* cases[] = {
      "+CPIN=\"1234",      // string never closed
      "+CPIN=\"12\"34\"",  // a bare quote inside
      "+",                 // no name
      "+CSQ?x",            // junk after the read form
      "+CSQ=?1",           // junk after the test form
      "+X=\"a\"b",         // junk after a string
      "1",                 // no command letter
      "S",                 // S register without a number
  };
  for (const char* line : cases) {
    std::vector<AtCommand> out;
    EXPECT_FALSE(ParseCommandLine(line, &out)) << "row: " << line;
  }
}

TEST(AtCommand, Accessors) {
  std::vector<AtCommand> out;
  ASSERT_TRUE(ParseCommandLine("+X=\"7\",7,,SM", &out));
  const AtCommand& c = out.at(0);
  EXPECT_EQ(c.String(0), "7");
  EXPECT_EQ(c.Number(0), std::nullopt) << "a quoted number is a string";
  EXPECT_EQ(c.Number(1), 7);
  EXPECT_EQ(c.String(1), std::nullopt);
  EXPECT_EQ(c.Text(1), "7");
  EXPECT_FALSE(c.Has(2));
  EXPECT_EQ(c.Text(2), std::nullopt);
  EXPECT_EQ(c.Text(3), "SM");
  EXPECT_FALSE(c.Has(4));
  EXPECT_EQ(c.Number(4), std::nullopt);
}

TEST(QuoteString, EscapesWhatTheParserDecodes) {
  EXPECT_EQ(QuoteString("Jano"), "\"Jano\"");
  EXPECT_EQ(QuoteString("a\"b\\c"), "\"a\\22b\\5Cc\"");
  std::string raw;
  for (int b = 0; b < 256; ++b) raw.push_back(static_cast<char>(b));
  std::vector<AtCommand> out;
  ASSERT_TRUE(ParseCommandLine("+X=" + QuoteString(raw), &out));
  EXPECT_EQ(out.at(0).String(0), raw);
}

}  // namespace
}  // namespace phonesim
