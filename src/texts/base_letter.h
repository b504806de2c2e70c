// The plain letter under a Latin letter with a diacritic: "ŕ" is "r", "Ŵ" is "W".
//
// Two things need it: the Unicode decoders, which show a letter that cp1250 lacks as its
// plain letter rather than "?", and the Slovak order of country names, which counts "á" or
// "ľ" as its base letter. One table serves both, so a letter sorts where it is shown.
#pragma once

#include <string_view>

namespace tavoli {

namespace texts_detail {

// One character per code point from U+00C0 to U+017F: the base letter, or '?' where there
// is none (Ð Þ × ß ÷ ð þ Ĳ ĳ ĸ Ŀ ŀ ŉ Ŋ ŋ ſ). The dotted capital "İ" (U+0130) keeps its dot
// and gives the small "i".
inline constexpr std::string_view kLatinBaseLetters =
    "AAAAAAACEEEEIIII"   // U+00C0 À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
    "?NOOOOO?OUUUUY??"   // U+00D0 Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
    "aaaaaaaceeeeiiii"   // U+00E0
    "?nooooo?ouuuuy?y"   // U+00F0 ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
    "AaAaAaCcCcCcCcDd"   // U+0100 Ā ā Ă ă Ą ą Ć ć Ĉ ĉ Ċ ċ Č č Ď ď
    "DdEeEeEeEeEeGgGg"   // U+0110 Đ đ Ē ē Ĕ ĕ Ė ė Ę ę Ě ě Ĝ ĝ Ğ ğ
    "GgGgHhHhIiIiIiIi"   // U+0120 Ġ ġ Ģ ģ Ĥ ĥ Ħ ħ Ĩ ĩ Ī ī Ĭ ĭ Į į
    "ii??JjKk?LlLlLl?"   // U+0130 İ ı Ĳ ĳ Ĵ ĵ Ķ ķ ĸ Ĺ ĺ Ļ ļ Ľ ľ Ŀ
    "?LlNnNnNn???OoOo"   // U+0140 ŀ Ł ł Ń ń Ņ ņ Ň ň ŉ Ŋ ŋ Ō ō Ŏ ŏ
    "OoOoRrRrRrSsSsSs"   // U+0150 Ő ő Œ œ Ŕ ŕ Ŗ ŗ Ř ř Ś ś Ŝ ŝ Ş ş
    "SsTtTtTtUuUuUuUu"   // U+0160 Š š Ţ ţ Ť ť Ŧ ŧ Ũ ũ Ū ū Ŭ ŭ Ů ů
    "UuUuWwYyYZzZzZz?";  // U+0170 Ű ű Ų ų Ŵ ŵ Ŷ ŷ Ÿ Ź ź Ż ż Ž ž ſ

static_assert(kLatinBaseLetters.size() == 0x180 - 0xC0);

}  // namespace texts_detail

// Returns the plain ASCII letter of a Latin letter with a diacritic (U+00C0-U+017F, and the
// Romanian comma-below letters Ș ș Ț ț U+0218-U+021B that phones send for ş and ţ), or 0 when
// the character has none or lies outside those blocks. BaseLetter(U+0155 'ŕ') is 'r';
// BaseLetter(U+00DF 'ß') is 0; BaseLetter('a') is 0 (ASCII is not a letter with a diacritic).
constexpr char BaseLetter(char32_t cp) {
  if (cp >= 0xC0 && cp < 0x180) {
    const char base = texts_detail::kLatinBaseLetters[cp - 0xC0];
    return base == '?' ? '\0' : base;
  }
  switch (cp) {
    case 0x0218:
      return 'S';
    case 0x0219:
      return 's';
    case 0x021A:
      return 'T';
    case 0x021B:
      return 't';
    default:
      return '\0';
  }
}

}  // namespace tavoli
