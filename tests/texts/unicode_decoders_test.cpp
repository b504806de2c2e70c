#include "texts/unicode_decoders.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "texts/cp1250.h"

namespace tavoli {
namespace {

// The octets of a UTF-16 text, high octet first, as a UCS-2 message carries them.
std::string Octets(std::u16string_view units) {
  std::string out;
  for (char16_t u : units) {
    out.push_back(static_cast<char>(u >> 8));
    out.push_back(static_cast<char>(u & 0xFF));
  }
  return out;
}

// The letters cp1250 lacks in U+00C0-U+017F and what they must become, each a two-byte UTF-8
// letter. Written from the rule, not from the decoder's table.
struct Fold {
  std::string_view letters;
  std::string_view expected;
};
constexpr Fold kFolds[] = {
    {"ÀÃÅÆ", "AAAA"},
    {"àãåæ", "aaaa"},
    {"ÈÊ", "EE"},
    {"èê", "ee"},
    {"ÌÏ", "II"},
    {"ìï", "ii"},
    {"Ññ", "Nn"},
    {"ÒÕØ", "OOO"},
    {"òõø", "ooo"},
    {"ÙÛ", "UU"},
    {"ùû", "uu"},
    {"ÿ", "y"},
    {"ĀĈĊĒĔĖĜĞĠĢĤĨĪĬĮĴĶĻŅŌŎŖŜŨŪŬŲŴŶŸ", "ACCEEEGGGGHIIIIJKLNOORSUUUUWYY"},
    {"āĉċēĕėĝğġģĥĩīĭįĵķļņōŏŗŝũūŭųŵŷ", "acceeegggghiiiijklnoorsuuuuwy"},
    {"ŒœĦħŦŧİı", "OoHhTtii"},
    {"ÐÞðþĲĳĸĿŀŉŊŋſ", "?????????????"},
};

TEST(DecodeUtf8Pair, EveryLetterOfLatin1AndExtendedA) {
  int folded = 0;
  for (const Fold& f : kFolds) {
    ASSERT_EQ(f.letters.size(), 2 * f.expected.size()) << f.expected;
    for (std::size_t k = 0; k < f.expected.size(); ++k) {
      const auto lead = static_cast<unsigned char>(f.letters[2 * k]);
      const auto trail = static_cast<unsigned char>(f.letters[2 * k + 1]);
      EXPECT_EQ(DecodeUtf8Pair(lead, trail), static_cast<unsigned char>(f.expected[k]))
          << "letter " << f.letters.substr(2 * k, 2);
      ++folded;
    }
  }
  // Every other code point of the range is a cp1250 character and must come back as itself.
  int kept = 0;
  for (char32_t cp = 0xC0; cp < 0x180; ++cp) {
    const int byte = CodePointToCp1250(cp);
    if (byte < 0) continue;
    const auto lead = static_cast<unsigned char>(0xC0 | (cp >> 6));
    const auto trail = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    EXPECT_EQ(DecodeUtf8Pair(lead, trail), byte) << "U+" << std::hex << int(cp);
    ++kept;
  }
  EXPECT_EQ(folded + kept, 0x180 - 0xC0) << "the fold table misses letters cp1250 lacks";
}

TEST(DecodeUtf8Pair, OtherPairs) {
  struct Case {
    unsigned char lead, trail, expected;
  } cases[] = {
      // Five letters as the GSM alphabet leaves their UCS-2 octets.
      {0xA3, 0x20, 0xE8},  // č
      {0xA3, 0x59, 0xF8},  // ř
      {0xA3, 0x61, 0x9A},  // š
      {0xA3, 0xB3, 0xEC},  // ě
      {0xA3, 0xFC, 0x9E},  // ž
      {0xA3, 0x21, '?'},
      {0xA3, 0xA1, '?'},
      // Trails outside 0x80-0xBF and leads outside 0xC3-0xC5 are no letter of the range.
      {0xC3, 0x7F, '?'},
      {0xC3, 0xC0, '?'},
      {0xC2, 0xA0, '?'},
      {0xC6, 0x80, '?'},
      {0x00, 0x00, '?'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeUtf8Pair(c.lead, c.trail), c.expected)
        << "pair " << std::hex << int{c.lead} << " " << int{c.trail};
  }
}

TEST(DecodeQuotedUtf8, Examples) {
  struct Case {
    const char* name;
    std::string text;
    std::string_view expected;
  } cases[] = {
      {"a", "=C3=A1", "á"_cp},
      {"s caron", "=C5=A1", "š"_cp},
      {"c caron", "=C4=8D", "č"_cp},
      {"lower-case hex", "=c4=be", "ľ"_cp},
      {"quoted cp1250 byte", "=E1", "á"_cp},
      {"lead without a trail", "=C3x", "?x"},
      {"lead at the end", "ab=C5", "ab?"},
      {"trail outside the range", "=C3=41b", "?b"},
      {"pair cut short", "=C3=", "?"},
      {"byte zero", "a=00b", "a?b"},
      {"one digit left", "a=4", "a?"},
      {"equals sign at the end", "a=", "a?"},
      {"not hex", "=ZZb", "?b"},
      {"quoted ASCII", "=3D=20x", "= x"},
      {"plain text and cp1250 pass", "Jano Nov\xE1k", "Jano Nov\xE1k"},
      {"mixed", "Pe=C5=A5o =C4=BDub=C3=B4=C5=A1", "Peťo Ľubôš"_cp},
      {"euro sign", "=E2=82=AC", "€"_cp},
      {"en dash between words", "a =E2=80=93 b", "a – b"_cp},
      {"three-byte character cp1250 lacks", "=E2=86=92", "?"},
      {"three-byte lead with a bad trail", "=E2=41=42",
       "\xE2"
       "AB"},
      {"three-byte lead cut short", "=E2=82", "\xE2\x82"},
      {"quoted cp1250 bytes that are no UTF-8", "=E8=ED", "\xE8\xED"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeQuotedUtf8(c.text), c.expected) << "row: " << c.name;
}

TEST(DecodeQuotedUtf8, CutsTheResultAt255) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "=C3=A1";
  EXPECT_EQ(DecodeQuotedUtf8(text), std::string(kDecodedTextMax, '\xE1'));
  EXPECT_EQ(DecodeQuotedUtf8(std::string(kDecodedTextMax, 'x')).size(), kDecodedTextMax);
}

TEST(Ucs2ToCp1250, EveryCp1250CharacterComesBackAsItsByte) {
  for (int b = 1; b < 256; ++b) {
    const char32_t cp = Cp1250ToCodePoint(static_cast<unsigned char>(b));
    if (cp == 0) continue;
    EXPECT_EQ(Ucs2ToCp1250(static_cast<char16_t>(cp)), b) << "byte " << b;
  }
}

TEST(Ucs2ToCp1250, AgreesWithTheUtf8DecoderOnLatinLetters) {
  for (char32_t cp = 0xC0; cp < 0x180; ++cp) {
    const auto lead = static_cast<unsigned char>(0xC0 | (cp >> 6));
    const auto trail = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    EXPECT_EQ(Ucs2ToCp1250(static_cast<char16_t>(cp)), DecodeUtf8Pair(lead, trail))
        << "U+" << std::hex << int(cp);
  }
}

TEST(DecodeUcs2Pairs, Examples) {
  struct Case {
    const char* name;
    std::string octets;
    std::string_view expected;
  } cases[] = {
      {"ASCII", Octets(u"Ah"), "Ah"},
      {"every Slovak letter", Octets(u"ÁäČĎÉÍĹĽŇÓÔŔŠŤÚÝŽ áäčďéíĺľňóôŕšťúýž"),
       "ÁäČĎÉÍĹĽŇÓÔŔŠŤÚÝŽ áäčďéíĺľňóôŕšťúýž"_cp},
      {"Czech ě ř ů", Octets(u"ěřůĚŘŮ"), "ěřůĚŘŮ"_cp},
      {"characters the GSM alphabet would change", Octets(u"_[@$"), "_[@$"},
      {"signs cp1250 has", Octets(u"€„“–…"), "€„“–…"_cp},
      {"letters cp1250 lacks", Octets(u"ŵĉÅ"), "wcA"},
      {"Romanian comma letters", Octets(u"ȘșȚț"), "SsTt"},
      {"no letter to fall back to", Octets(u"£中"), "??"},
      {"emoji is one character", Octets(u"a\U0001F600b"), "a?b"},
      {"odd octet ignored", std::string("\0A\0", 3), "A"},
      {"lone high surrogate", Octets(std::u16string{u'a', 0xD83D, u'b'}), "a?b"},
      {"high surrogate at the end", Octets(std::u16string{u'a', 0xD83D}), "a?"},
      {"lone low surrogate", Octets(std::u16string{0xDE00, u'b'}), "?b"},
      {"two high surrogates", Octets(std::u16string{0xD83D, 0xD83D, 0xDE00}), "??"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUcs2Pairs(c.octets), c.expected) << "row: " << c.name;
}

TEST(DecodeUcs2Pairs, CutsTheResultAt255) {
  EXPECT_EQ(DecodeUcs2Pairs(Octets(std::u16string(300, u'ž'))),
            std::string(kDecodedTextMax, '\x9E'));
}

}  // namespace
}  // namespace tavoli
