#include "texts/cp1250.h"

#include <gtest/gtest.h>

namespace tavoli {
namespace {

TEST(Cp1250Literal, ConvertsAtCompileTime) {
  constexpr std::string_view text = "Modem nebol nájdený"_cp;
  static_assert(text.size() == 19);
  EXPECT_EQ(text, "Modem nebol n\xE1jden\xFD");
  EXPECT_EQ("ČŘŠŽ čřšž ľĺŕ ďťň ô ä"_cp,
            "\xC8\xD8\x8A\x8E \xE8\xF8\x9A\x9E \xBE\xE5\xE0 \xEF\x9D\xF2 \xF4 \xE4");
  EXPECT_EQ(""_cp, "");
}

TEST(Cp1250, EveryDefinedByteRoundTripsThroughUtf8AndUtf16) {
  for (int b = 1; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    if (Cp1250ToCodePoint(static_cast<unsigned char>(b)) == 0) continue;
    EXPECT_EQ(Utf8ToCp1250(Cp1250ToUtf8(one)), one) << "byte " << b;
    EXPECT_EQ(Utf16ToCp1250(Cp1250ToUtf16(one)), one) << "byte " << b;
  }
}

TEST(Cp1250, UndefinedBytesStayVisible) {
  for (unsigned char b : {0x81, 0x83, 0x88, 0x90, 0x98}) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Cp1250ToUtf8(one), "\xEF\xBF\xBD") << int{b};
    EXPECT_EQ(Cp1250ToUtf16(one), u"\uFFFD") << int{b};
  }
  EXPECT_EQ(Cp1250ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Cp1250, FromUnicodeReplacesWhatCp1250Lacks) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string cp1250;
  } cases[] = {
      {"plain", "Jano", "Jano"},
      {"slovak", "Ďateľ",
       "\xCF"
       "ate\xBE"},
      {"cyrillic", "Жук", "???"},
      {"emoji is one ?",
       "a\xF0\x9F\x98\x80"
       "b",
       "a?b"},
      {"lone continuation",
       "a\x80"
       "b",
       "a?b"},
      {"truncated lead at end", "ab\xC5", "ab?"},
      {"overlong slash", "\xC0\xAF", "?"},
      {"surrogate in utf8", "\xED\xA0\x80", "?"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1250(c.utf8), c.cp1250) << "row: " << c.name;
  EXPECT_EQ(Utf16ToCp1250(u"a\U0001F600b\xD800"), "a?b?");
  EXPECT_EQ(Utf8ToCp1250("Жук", '_'), "___");
}

}  // namespace
}  // namespace tavoli
