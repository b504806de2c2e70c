#include "texts/unicode_decoders.h"

#include <algorithm>
#include <array>

#include "texts/base_letter.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

constexpr unsigned char kUnknown = '?';

// cp1250 byte of each code point from U+0080 to U+017F: the byte itself where cp1250 has
// the character, else the plain letter, else "?". Both decoders land here, and it spares
// the per-character search of the cp1250 table for every accented letter of a message.
constexpr char32_t kLatinFirst = 0x80;
constexpr char32_t kLatinEnd = 0x180;

constexpr std::array<unsigned char, kLatinEnd - kLatinFirst> MakeLatinToCp1250() {
  std::array<unsigned char, kLatinEnd - kLatinFirst> t{};
  for (char32_t cp = kLatinFirst; cp < kLatinEnd; ++cp) {
    const int byte = CodePointToCp1250(cp);
    const char base = BaseLetter(cp);
    t[cp - kLatinFirst] = byte >= 0   ? static_cast<unsigned char>(byte)
                          : base != 0 ? static_cast<unsigned char>(base)
                                      : kUnknown;
  }
  return t;
}

constexpr auto kLatinToCp1250 = MakeLatinToCp1250();

constexpr bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// č ř š ě ž (U+010D, U+0159, U+0161, U+011B, U+017E) as they look after both their octets
// went through the GSM alphabet: 0x01 becomes 0xA3, 0x0D a blank, 0x1B 0xB3, 0x7E 0xFC.
constexpr unsigned char kMangledLead = 0xA3;
constexpr struct {
  unsigned char trail, letter;
} kMangledLetters[] = {{0x20, 0xE8}, {0x59, 0xF8}, {0x61, 0x9A}, {0xB3, 0xEC}, {0xFC, 0x9E}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads the byte of the "=XX" at text[i] and moves i past it. A value cut short at the end
// of the text, or two characters that are not hex digits, read as byte 0, which the caller
// shows as "?".
unsigned char ReadQuotedByte(std::string_view text, std::size_t& i) {
  ++i;  // the "="
  if (text.size() - i < 2) {
    i = text.size();
    return 0;
  }
  const int high = HexDigit(text[i]);
  const int low = HexDigit(text[i + 1]);
  i += 2;
  return (high < 0 || low < 0) ? 0 : static_cast<unsigned char>(high * 16 + low);
}

// With `i` just after a quoted three-byte UTF-8 lead, reads the two quoted trail bytes when
// they are there and form a character of U+0800 to U+FFFF (no surrogate); then advances `i`
// past them and gives the code unit. Otherwise leaves `i` alone.
bool QuotedTrail3(std::string_view text, std::size_t& i, unsigned char lead, char16_t& unit) {
  std::size_t j = i;
  unsigned char trails[2];
  for (unsigned char& t : trails) {
    if (j >= text.size() || text[j] != '=') return false;
    t = ReadQuotedByte(text, j);
    if ((t & 0xC0) != 0x80) return false;
  }
  const char32_t cp = (char32_t{lead} & 0x0F) << 12 | (char32_t{trails[0]} & 0x3F) << 6 |
                      (char32_t{trails[1]} & 0x3F);
  if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  unit = static_cast<char16_t>(cp);
  i = j;
  return true;
}

}  // namespace

unsigned char DecodeUtf8Pair(unsigned char lead, unsigned char trail) {
  if (lead >= 0xC3 && lead <= 0xC5 && trail >= 0x80 && trail <= 0xBF) {
    const char32_t cp = (char32_t{lead} & 0x1F) << 6 | (char32_t{trail} & 0x3F);
    return kLatinToCp1250[cp - kLatinFirst];
  }
  if (lead == kMangledLead) {
    for (const auto& m : kMangledLetters) {
      if (m.trail == trail) return m.letter;
    }
  }
  return kUnknown;
}

std::string DecodeQuotedUtf8(std::string_view text) {
  std::string out;
  out.reserve(std::min(text.size(), kDecodedTextMax));
  std::size_t i = 0;
  while (i < text.size() && out.size() < kDecodedTextMax) {
    if (text[i] != '=') {
      out.push_back(text[i++]);
      continue;
    }
    const unsigned char byte = ReadQuotedByte(text, i);
    if (byte == 0) {
      out.push_back(kUnknown);
    } else if (byte >= 0xC3 && byte <= 0xC5) {
      // A two-byte UTF-8 letter; its trail byte must be quoted as well.
      if (i < text.size() && text[i] == '=') {
        out.push_back(static_cast<char>(DecodeUtf8Pair(byte, ReadQuotedByte(text, i))));
      } else {
        out.push_back(kUnknown);
      }
    } else if (char16_t unit = 0;
               byte >= 0xE0 && byte <= 0xEF && QuotedTrail3(text, i, byte, unit)) {
      // A three-byte character such as "–" or "€": its byte where cp1250 has it, not the
      // three lead and trail bytes, which would read as three wrong letters.
      out.push_back(static_cast<char>(Ucs2ToCp1250(unit)));
    } else {
      out.push_back(static_cast<char>(byte));
    }
  }
  return out;
}

unsigned char Ucs2ToCp1250(char16_t unit) {
  if (unit < kLatinFirst) return static_cast<unsigned char>(unit);
  if (unit < kLatinEnd) return kLatinToCp1250[unit - kLatinFirst];
  // Beyond Latin Extended-A cp1250 holds only punctuation and a few signs (€ „ “ – …).
  const int byte = CodePointToCp1250(unit);
  if (byte >= 0) return static_cast<unsigned char>(byte);
  const char base = BaseLetter(unit);
  return base != 0 ? static_cast<unsigned char>(base) : kUnknown;
}

std::string DecodeUcs2Pairs(std::string_view octets) {
  const auto octet = [&](std::size_t i) { return static_cast<unsigned char>(octets[i]); };
  const auto unit_at = [&](std::size_t i) {
    return static_cast<char16_t>(octet(i) << 8 | octet(i + 1));
  };
  std::string out;
  out.reserve(std::min(octets.size() / 2, kDecodedTextMax));
  for (std::size_t i = 0; i + 1 < octets.size() && out.size() < kDecodedTextMax; i += 2) {
    const char16_t unit = unit_at(i);
    // A character beyond the Basic Multilingual Plane is two units but one "?".
    if (IsHighSurrogate(unit) && i + 3 < octets.size() && IsLowSurrogate(unit_at(i + 2))) i += 2;
    out.push_back(static_cast<char>(Ucs2ToCp1250(unit)));
  }
  return out;
}

}  // namespace tavoli
