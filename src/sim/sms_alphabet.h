// The character sets a short message travels in, as the phone converts them: the GSM 03.38
// default alphabet with its extension table (one septet a character, two for the escaped
// ones), and UCS-2 as phones send it (UTF-16, big-endian, surrogate pairs for what lies
// beyond the first plane). Texts on the phone's side of these functions are UTF-8.
//
//   TextToSeptets("A€")        -> {0x41, 0x1B, 0x65}
//   SeptetsToText({0x00,0x11}) -> "@_"
//   TextToUcs2("Ď")            -> {0x01, 0x0E}
#pragma once

#include <string>
#include <string_view>

namespace phonesim {

// Appends the septets (one byte each, 0..127) of a UTF-8 text. Returns false and says which
// character has no place in the alphabet (or that the UTF-8 is broken); *septets then holds
// what came before it.
bool TextToSeptets(std::string_view utf8, std::string* septets, std::string* error);
// The UTF-8 text of septets: the escape takes the next septet from the extension table; a code
// that table lacks reads as its default-alphabet character, a lone escape at the end as a space.
std::string SeptetsToText(std::string_view septets);

// The UTF-16 big-endian octets of a UTF-8 text; false for broken UTF-8.
bool TextToUcs2(std::string_view utf8, std::string* octets, std::string* error);
// The UTF-8 text of UTF-16 big-endian octets; an odd last octet is dropped and a broken
// surrogate reads as U+FFFD.
std::string Ucs2ToText(std::string_view octets);

}  // namespace phonesim
