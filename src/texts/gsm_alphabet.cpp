#include "texts/gsm_alphabet.h"

#include <array>

namespace tavoli {
namespace {

// GSM code -> cp1250 for the codes that differ; every other code maps to itself.
constexpr std::array<unsigned char, 128> MakeGsmToAnsi() {
  std::array<unsigned char, 128> t{};
  for (int i = 0; i < 128; ++i) t[i] = static_cast<unsigned char>(i);
  t[0] = 0x40;   // @
  t[1] = 0xA3;   // Ł (GSM has £; cp1250 does not)
  t[2] = 0x24;   // $
  t[3] = 0xB1;   // ± (GSM ¥)
  t[4] = 0xE9;   // é (GSM è)
  t[5] = 0xE9;   // é
  t[6] = 0xFA;   // ú (GSM ù)
  t[7] = 0xED;   // í (GSM ì)
  t[8] = 0xF3;   // ó (GSM ò)
  t[9] = 0xC7;   // Ç
  t[10] = 0x20;  // LF shows as a blank
  t[11] = 0xD4;  // Ô (GSM Ø)
  t[12] = 0xF4;  // ô (GSM ø)
  t[13] = 0x20;  // CR shows as a blank
  t[14] = 0xC3;  // Ă (GSM Å)
  t[15] = 0xE3;  // ă (GSM å)
  t[16] = 0xB6;  // ¶ for the Greek capitals, which cp1250 lacks
  t[17] = 0x5F;  // _
  for (int i = 18; i <= 26; ++i) t[i] = 0xB6;
  t[27] = 0xB3;   // ł (the escape code; message decoding interprets it before this table)
  t[28] = 0xA5;   // Ą (GSM Æ)
  t[29] = 0xB9;   // ą (GSM æ)
  t[30] = 0xDF;   // ß
  t[31] = 0xC9;   // É
  t[91] = 0xC4;   // Ä
  t[92] = 0xD6;   // Ö
  t[93] = 0xD2;   // Ň (GSM Ñ)
  t[94] = 0xDC;   // Ü
  t[95] = 0xA7;   // §
  t[123] = 0xE4;  // ä
  t[124] = 0xF6;  // ö
  t[125] = 0xF2;  // ň (GSM ñ)
  t[126] = 0xFC;  // ü
  t[127] = 0xE1;  // á (GSM à)
  return t;
}

constexpr auto kGsmToAnsi = MakeGsmToAnsi();

constexpr unsigned char kQuestionMark = 0x3F;

constexpr std::array<unsigned char, 256> MakeAnsiToGsm() {
  std::array<unsigned char, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = i < 0x80 ? static_cast<unsigned char>(i) : kQuestionMark;
  // The inverse of the table above, for the bytes it produces. Where two codes give the
  // same byte (4 and 5 give é; 16 and 18-26 give ¶) the inverse picks one of them.
  constexpr struct {
    unsigned char ansi, gsm;
  } kInverse[] = {
      {0x40, 0},   {0xA3, 1},   {0x24, 2},   {0xB1, 3},   {0xE9, 5},   {0xFA, 6},
      {0xED, 7},   {0xF3, 8},   {0xC7, 9},   {0xD4, 11},  {0xF4, 12},  {0xC3, 14},
      {0xE3, 15},  {0xB6, 16},  {0x5F, 17},  {0xA5, 28},  {0xB9, 29},  {0xDF, 30},
      {0xC9, 31},  {0xC4, 91},  {0xD6, 92},  {0xD2, 93},  {0xDC, 94},  {0xA7, 95},
      {0xE4, 123}, {0xF6, 124}, {0xF2, 125}, {0xFC, 126}, {0xE1, 127},
  };
  for (const auto& p : kInverse) t[p.ansi] = p.gsm;
  // "ł" (0xB3) is deliberately absent: code 27 is the GSM escape, and sending it would put a
  // raw ESC into an AT command line or turn "łe" into "€". It becomes "?" like the other
  // letters the alphabet lacks.
  return t;
}

constexpr auto kAnsiToGsm = MakeAnsiToGsm();

}  // namespace

unsigned char GsmToAnsi(unsigned char gsm) { return gsm < 128 ? kGsmToAnsi[gsm] : gsm; }

unsigned char AnsiToGsm(unsigned char ansi) { return kAnsiToGsm[ansi]; }

unsigned char AnsiToGsmName(unsigned char ansi) {
  const unsigned char gsm = kAnsiToGsm[ansi];
  return GsmToAnsi(gsm) == ansi ? gsm : kQuestionMark;
}

}  // namespace tavoli
