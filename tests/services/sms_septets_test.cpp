#include "services/sms/sms_septets.h"

#include <gtest/gtest.h>

#include <string>

#include "texts/cp1250.h"

namespace tavoli {
namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

TEST(SmsSeptets, ExtensionTableBothWays) {
  struct Case {
    std::string_view text;
    int code;
  } cases[] = {{"€"_cp, 0x65}, {"[", 0x3C}, {"\\", 0x2F}, {"]", 0x3E}, {"^", 0x14},
               {"{", 0x28},    {"|", 0x40}, {"}", 0x29},  {"~", 0x3D}};
  for (const auto& c : cases) {
    const std::string septets = Bytes({27, c.code});
    EXPECT_EQ(SmsTextToSeptets(c.text), septets) << "row: " << Cp1250ToUtf8(c.text);
    EXPECT_EQ(SmsSeptetsToText(septets), c.text) << "row: " << Cp1250ToUtf8(c.text);
    EXPECT_EQ(SmsSeptetCount(c.text), 2u) << "row: " << Cp1250ToUtf8(c.text);
  }
}

TEST(SmsSeptets, MainTableCharacters) {
  // The codes that the extension characters would be on their own are other letters.
  EXPECT_EQ(SmsTextToSeptets("AÄäÖ@_"_cp), Bytes({'A', 91, 123, 92, 0, 17}));
  EXPECT_EQ(SmsSeptetsToText(Bytes({91, 92, 94, 123, 124, 126, 0})), "ÄÖÜäöü@"_cp);
  // Letters the alphabet lacks become "?"; "ł" must never become the escape code.
  EXPECT_EQ(SmsTextToSeptets("čł"_cp), "??");
}

TEST(SmsSeptets, EscapeOddities) {
  struct Case {
    const char* name;
    std::string septets;
    std::string_view text;
  } cases[] = {
      {"unknown extension code shows the main table's", Bytes({'a', 27, 'A', 'b'}), "aAb"},
      {"two escapes show a blank", Bytes({'a', 27, 27, 'b'}), "a b"},
      {"escape at the end shows nothing", Bytes({'a', 'b', 27}), "ab"},
      {"page break shows as a blank", Bytes({'a', 27, 0x0A, 'b'}), "a b"},
      {"escaped escape code of a letter", Bytes({27, 0x65, 27, 0x65}), "€€"_cp},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SmsSeptetsToText(c.septets), c.text) << "row: " << c.name;
  }
}

TEST(SmsSeptets, PackingOfTheExampleText) {
  EXPECT_EQ(PackSeptets("Hello"), Bytes({0xC8, 0x32, 0x9B, 0xFD, 0x06}));
  EXPECT_EQ(UnpackSeptets(Bytes({0xC8, 0x32, 0x9B, 0xFD, 0x06}), 5), "Hello");
  // Eight septets fill seven octets exactly.
  EXPECT_EQ(PackSeptets("12345678").size(), 7u);
  EXPECT_EQ(PackSeptets("").size(), 0u);
  // With one fill bit the first septet starts at bit 1.
  EXPECT_EQ(PackSeptets(Bytes({0x7F}), 1), Bytes({0xFE}));
}

TEST(SmsSeptets, PackAndUnpackAreInverseAtEveryOffset) {
  std::string septets;
  for (int i = 0; i < 17; ++i) septets += static_cast<char>((i * 37 + 11) & 0x7F);
  for (std::size_t n = 0; n <= septets.size(); ++n) {
    for (int fill = 0; fill < 7; ++fill) {
      const std::string part = septets.substr(0, n);
      const std::string packed = PackSeptets(part, fill);
      EXPECT_EQ(packed.size(), (n * 7 + fill + 7) / 8) << n << " fill " << fill;
      EXPECT_EQ(UnpackSeptets(packed, n, fill), part) << n << " fill " << fill;
    }
  }
}

TEST(SmsSeptets, UnpackingPastTheOctetsReadsZero) {
  EXPECT_EQ(UnpackSeptets(Bytes({0xC8}), 3), Bytes({0x48, 0x01, 0x00}));
  EXPECT_EQ(UnpackSeptets("", 2, 6), Bytes({0, 0}));
}

}  // namespace
}  // namespace tavoli
