#include "texts/gsm_alphabet.h"

#include <gtest/gtest.h>

#include <string>

#include "texts/cp1250.h"

namespace tavoli {
namespace {

TEST(GsmToAnsi, Table) {
  struct Case {
    unsigned char gsm, ansi;
  } cases[] = {{0x61, 'a'}, {0x24, '$'},  {10, ' '},    {13, ' '},    {0, '@'},
               {2, '$'},    {17, '_'},    {4, 0xE9},    {5, 0xE9},    {27, 0xB3},
               {20, 0xB6},  {0x7B, 0xE4}, {0x7F, 0xE1}, {0x5B, 0xC4}, {0x40, 0x40}};
  for (const auto& c : cases) EXPECT_EQ(GsmToAnsi(c.gsm), c.ansi) << "gsm " << int{c.gsm};
}

TEST(AnsiToGsm, Table) {
  struct Case {
    unsigned char ansi, gsm;
  } cases[] = {{0xE9, 5},
               {0xE8, '?'},
               {0x40, 0},
               {'_', 17},
               {'[', '['},
               {' ', 32},
               {0xE4, 123},
               {0xE1, 127},
               {0x9A, '?'},
               {'A', 'A'},
               // "ł" would be the GSM escape code; it must never reach the phone as 27.
               {0xB3, '?'}};
  for (const auto& c : cases) EXPECT_EQ(AnsiToGsm(c.ansi), c.gsm) << "ansi " << int{c.ansi};
}

TEST(AnsiToGsm, NeverProducesTheEscapeOrAnythingAbove127) {
  for (int b = 0; b < 256; ++b) {
    const unsigned char g = AnsiToGsm(static_cast<unsigned char>(b));
    EXPECT_LT(g, 128) << b;
    if (b != 27) {
      EXPECT_NE(g, 27) << b;
    }
  }
}

// A name keeps a character only where its code reads back as that character.
TEST(AnsiToGsmName, EveryCodeReadsBackAsItsCharacterOrIsAQuestionMark) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE("ansi " + std::to_string(b));
    const unsigned char g = AnsiToGsmName(static_cast<unsigned char>(b));
    EXPECT_LT(g, 128);
    EXPECT_TRUE(GsmToAnsi(g) == b || g == '?');
    if (g != '?') {
      EXPECT_EQ(g, AnsiToGsm(static_cast<unsigned char>(b))) << "otherwise as messages have it";
    }
  }
  for (const unsigned char c : std::string("[\\]^{|}~\x7F\n\r\x1B")) {
    EXPECT_EQ(AnsiToGsmName(c), '?') << int{c};
  }
  EXPECT_EQ(AnsiToGsmName('A'), 'A');
  EXPECT_EQ(AnsiToGsmName(0xE4), 0x7B) << "ä";
  EXPECT_EQ(AnsiToGsmName('@'), 0);
  EXPECT_EQ(AnsiToGsm('['), '[') << "messages keep the extension table's [";
}

TEST(AnsiToGsm, InvertsGsmToAnsiForTheLettersBothKnow) {
  for (int g = 0; g < 128; ++g) {
    if (g == 27 || g == 10 || g == 13) continue;
    const unsigned char a = GsmToAnsi(static_cast<unsigned char>(g));
    EXPECT_EQ(GsmToAnsi(AnsiToGsm(a)), a) << "gsm " << g;
  }
}

}  // namespace
}  // namespace tavoli
