// Slovak alphabetical order of cp1250 texts, as the networks view sorts country names.
//
// Letters compare without regard to case. A letter with an acute accent, a ring, an umlaut
// or a circumflex counts as its base letter, and so do ď ť ň ľ ě (and every other letter with
// a diacritic that base_letter.h knows). Č, Ř, Š and Ž sort directly after C, R, S and Z, and
// the pair CH is one letter after H. Characters that are not letters (blanks, digits,
// punctuation) sort by their byte, before every letter. When one text is a prefix of the
// other the shorter comes first.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "texts/ascii.h"
#include "texts/base_letter.h"
#include "texts/cp1250.h"

namespace tavoli {

namespace texts_detail {

// A letter's weight is above every byte, two steps per base letter, so that Č, CH, Ř, Š and
// Ž fit one step behind C, H, R, S and Z.
constexpr std::uint16_t LetterWeight(char upper) {
  return static_cast<std::uint16_t>(0x100 + 2 * (upper - 'A'));
}

constexpr std::uint16_t kChWeight = LetterWeight('H') + 1;

// The letters with a háček that sort as letters of their own, one step after their base.
constexpr char LetterBeforeHacek(char32_t cp) {
  if (cp == 0x010C || cp == 0x010D) return 'C';  // Č č
  if (cp == 0x0158 || cp == 0x0159) return 'R';  // Ř ř
  if (cp == 0x0160 || cp == 0x0161) return 'S';  // Š š
  if (cp == 0x017D || cp == 0x017E) return 'Z';  // Ž ž
  return '\0';
}

constexpr char ToUpperAscii(char c) { return AsciiUpper(c); }
constexpr bool IsAsciiLetter(char c) { return ToUpperAscii(c) >= 'A' && ToUpperAscii(c) <= 'Z'; }

constexpr std::array<std::uint16_t, 256> MakeSlovakWeights() {
  std::array<std::uint16_t, 256> w{};
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = Cp1250ToCodePoint(static_cast<unsigned char>(b));
    const char plain = b < 0x80 ? static_cast<char>(b) : BaseLetter(cp);
    if (const char before = LetterBeforeHacek(cp); before != '\0') {
      w[b] = LetterWeight(before) + 1;
    } else if (IsAsciiLetter(plain)) {
      w[b] = LetterWeight(ToUpperAscii(plain));
    } else {
      w[b] = static_cast<std::uint16_t>(b);
    }
  }
  return w;
}

inline constexpr std::array<std::uint16_t, 256> kSlovakWeights = MakeSlovakWeights();

// Weight of the letter at text[i], moving i past it (two bytes for CH).
constexpr std::uint16_t NextSlovakWeight(std::string_view text, std::size_t& i) {
  const char c = text[i++];
  if ((c == 'C' || c == 'c') && i < text.size() && (text[i] == 'H' || text[i] == 'h')) {
    ++i;
    return kChWeight;
  }
  return kSlovakWeights[static_cast<unsigned char>(c)];
}

}  // namespace texts_detail

// Returns -1, 0 or 1 as cp1250 text `a` sorts before, with or after `b` in Slovak order.
// CompareSlovak("Chile", "Cyprus") is 1 (CH after H); CompareSlovak("Čína", "Cyprus") is 1;
// CompareSlovak("Írsko", "irsko") is 0.
constexpr int CompareSlovak(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const std::uint16_t wa = texts_detail::NextSlovakWeight(a, i);
    const std::uint16_t wb = texts_detail::NextSlovakWeight(b, j);
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace tavoli
