// cp1250, the code page of every text inside the program, and its edges to Unicode.
//
// Inside the core a text is a std::string of cp1250 bytes, as the phone's files and the
// old data files expect. Literals are written in UTF-8 in the source and turned into cp1250
// at compile time with the _cp suffix:
//
//   std::string_view caption = "Chyba"_cp;   // 5 bytes
//   "Modem nebol nájdený"_cp                 // the á is the single byte 0xE1
//
// A literal with a character that cp1250 cannot hold does not compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavoli {

// Unicode code point of each cp1250 byte from 0x80 to 0xFF; 0 marks the five bytes that
// cp1250 leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98).
inline constexpr std::array<char16_t, 128> kCp1250High = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// Returns the code point of a cp1250 byte, or 0 for the five undefined bytes.
constexpr char32_t Cp1250ToCodePoint(unsigned char byte) {
  return byte < 0x80 ? char32_t{byte} : char32_t{kCp1250High[byte - 0x80]};
}

// Returns the cp1250 byte of a code point, or -1 when cp1250 has no such character.
constexpr int CodePointToCp1250(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (int i = 0; i < 128; ++i) {
    if (kCp1250High[i] == cp) return 0x80 + i;
  }
  return -1;
}

// The replacement shown for a byte that cp1250 does not define: U+FFFD, so such a byte is
// visible at the edge instead of being dropped.
inline constexpr char32_t kUndefinedByteShownAs = 0xFFFD;

// Appends the UTF-8 form of the code point `cp` (one to four bytes) to `out`.
void AppendUtf8(std::string& out, char32_t cp);
// UTF-8 text of a cp1250 text; undefined bytes become U+FFFD.
std::string Cp1250ToUtf8(std::string_view cp1250);
// UTF-16 text of a cp1250 text; undefined bytes become U+FFFD.
std::u16string Cp1250ToUtf16(std::string_view cp1250);
// cp1250 text of a UTF-8 text. Characters cp1250 lacks become `replacement`; so does each
// malformed sequence (a lone continuation byte, a truncated sequence, an overlong form).
std::string Utf8ToCp1250(std::string_view utf8, char replacement = '?');
// cp1250 text of a UTF-16 text; a surrogate pair or an unpaired surrogate is one `replacement`.
std::string Utf16ToCp1250(std::u16string_view utf16, char replacement = '?');

namespace texts_detail {

template <std::size_t N>
struct Utf8Literal {
  char chars[N]{};
  consteval Utf8Literal(const char (&s)[N]) {  // NOLINT: implicit by design
    for (std::size_t i = 0; i < N; ++i) chars[i] = s[i];
  }
};

// Decodes one UTF-8 sequence at s[i], advancing i; malformed input is a compile error
// because this only runs in constant evaluation.
constexpr char32_t DecodeLiteralChar(const char* s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  int extra = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else {
    throw "literal holds a character outside the Basic Multilingual Plane or bad UTF-8";
  }
  for (int k = 0; k < extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if ((b & 0xC0) != 0x80) throw "bad UTF-8 in literal";
    cp = (cp << 6) | (b & 0x3F);
  }
  return cp;
}

template <Utf8Literal S>
constexpr std::size_t LiteralLength() {
  std::size_t n = 0;
  for (std::size_t i = 0; i + 1 < sizeof(S.chars);) {
    DecodeLiteralChar(S.chars, i);
    ++n;
  }
  return n;
}

template <Utf8Literal S>
struct Cp1250Literal {
  static constexpr std::size_t kLength = LiteralLength<S>();
  static constexpr std::array<char, kLength + 1> kBytes = [] {
    std::array<char, kLength + 1> out{};
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < sizeof(S.chars);) {
      const int byte = CodePointToCp1250(DecodeLiteralChar(S.chars, i));
      if (byte < 0) throw "literal holds a character that cp1250 lacks";
      out[n++] = static_cast<char>(byte);
    }
    return out;
  }();
};

}  // namespace texts_detail

inline namespace literals {
// "Chyba"_cp: the cp1250 bytes of a UTF-8 source literal, with static storage.
template <texts_detail::Utf8Literal S>
consteval std::string_view operator""_cp() {
  return {texts_detail::Cp1250Literal<S>::kBytes.data(), texts_detail::Cp1250Literal<S>::kLength};
}
}  // namespace literals

}  // namespace tavoli
