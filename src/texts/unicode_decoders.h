// The two Unicode forms the phone sends, turned into cp1250: UCS-2 code units in short
// messages, and quoted-printable UTF-8 in the vCard and vCalendar objects.
//
// Decoding is lossy and never fails: a character cp1250 cannot hold becomes its plain letter
// ("ŵ" -> "w", see base_letter.h) or "?".
//
// DecodeQuotedUtf8 and DecodeUcs2Pairs return at most kDecodedTextMax bytes and cut the rest:
// their results go into records whose texts are short strings (contact fields, calendar
// descriptions, message parts). Nothing else here cuts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavoli {

// Longest result of DecodeQuotedUtf8 and DecodeUcs2Pairs, in bytes.
inline constexpr std::size_t kDecodedTextMax = 255;

// Returns the cp1250 byte of one two-byte UTF-8 sequence. Leads 0xC3-0xC5 with a trail
// 0x80-0xBF are U+00C0-U+017F: the cp1250 byte where cp1250 has the letter, else its plain
// letter, else "?". DecodeUtf8Pair(0xC3, 0xA1) is 'á' (0xE1); (0xC4, 0x80) 'Ā' is 'A'.
// Any other pair is "?", except five pairs with lead 0xA3, which are how č ř š ě ž look after
// their UCS-2 octets went through the GSM alphabet (0x01 -> 0xA3, 0x0D -> blank, 0x1B -> 0xB3,
// 0x7E -> 0xFC): (0xA3, 0x20) č, (0xA3, 0x59) ř, (0xA3, 0x61) š, (0xA3, 0xB3) ě, (0xA3, 0xFC) ž.
unsigned char DecodeUtf8Pair(unsigned char lead, unsigned char trail);

// Returns the cp1250 text of a quoted-printable UTF-8 value, cut to kDecodedTextMax bytes.
// A character other than "=" is copied; "=XX" is a byte: 0xC3-0xC5 joins the next "=XX" into
// a pair for DecodeUtf8Pair ("?" when no "=" follows), a lead 0xE0-0xEF with two quoted trail
// bytes is a three-byte character through Ucs2ToCp1250, a byte 0 or a pair that is not two
// hex digits is "?", and any other byte is copied, so a quoted cp1250 byte survives.
// "=C3=A1" is "á"; "=E1" is "á" too; "=E2=80=93" is "–"; "=C3x" is "?x"; "a=4" is "a?".
std::string DecodeQuotedUtf8(std::string_view text);

// Returns the cp1250 byte of one UCS-2 code unit: the byte where cp1250 has the character,
// else the plain letter (Ucs2ToCp1250(u'ŵ') is 'w'), else "?" (surrogates included).
// Ucs2ToCp1250(u'ľ') is 0xBE; Ucs2ToCp1250(u'€') is 0x80; Ucs2ToCp1250(u'£') is '?'.
unsigned char Ucs2ToCp1250(char16_t unit);

// Returns the cp1250 text of UCS-2 text given as its raw octets, high octet first, cut to
// kDecodedTextMax bytes. Each code unit goes through Ucs2ToCp1250, except that a surrogate
// pair (an emoji, say) is one "?"; a trailing odd octet is ignored.
// The octets 01 0D 00 61 give "ča"; D8 3D DE 00 (one emoji) gives "?".
std::string DecodeUcs2Pairs(std::string_view octets);

}  // namespace tavoli
