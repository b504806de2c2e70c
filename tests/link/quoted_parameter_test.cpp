#include "link/quoted_parameter.h"

#include <gtest/gtest.h>

#include <string>

#include "link/field_tokenizer.h"

namespace tavoli {
namespace {

TEST(QuotedParameter, EscapesWhatWouldEndOrBendTheString) {
  struct Case {
    const char* name;
    std::string raw;
    std::string quoted;
  };
  const Case cases[] = {
      {"plain", "Jano", "\"Jano\""},
      {"quote", "Bar \"U Jana\"", "\"Bar \\22U Jana\\22\""},
      {"backslash", "a\\b", "\"a\\5Cb\""},
      {"a second command stays inside the quotes", "0905;+CPBW=1", "\"0905;+CPBW=1\""},
      {"CR, Ctrl-Z and GSM @", std::string("a\r\x1A\0b", 5), "\"a\\0D\\1A\\00b\""},
      {"DEL", "\x7F", "\"\\7F\""},
      {"empty", "", "\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuotedParameter(c.raw), c.quoted) << "row: " << c.name;
}

TEST(QuotedParameter, NextFieldReadsTheEscapesBack) {
  // The bytes are GSM codes; GsmToAnsi turns 0x5C back into the Ö it stands for there.
  const std::string raw = "Bar \"U\" a\\b;c,d";
  const std::string read =
      "Bar \"U\" a\xD6"
      "b;c,d";
  const std::string line = QuotedParameter(raw) + ",129";
  int pos = 1;
  EXPECT_EQ(NextField(line, pos), read);
  EXPECT_EQ(NextNumber(line, pos), 129);
}

}  // namespace
}  // namespace tavoli
