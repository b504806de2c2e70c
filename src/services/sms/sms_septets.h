// Message text in the GSM default alphabet: cp1250 text to septet codes and back, with the
// alphabet's extension table, and the packing of septets into octets.
//
// Message text differs from phonebook names here: the brackets, the braces, "\", "^", "|",
// "~" and "€" travel as the escape code 27 followed by a code of the extension table, so the
// recipient reads what was written (the same codes alone are Ä Ö Ñ Ü ä ö ñ ü § ...).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavoli {

// The escape code of the default alphabet: the next septet is read from the extension table.
inline constexpr unsigned char kGsmEscape = 27;

// The septet codes (0-127, one per byte) of a cp1250 text. "€" gives {27, 0x65}; a letter
// the alphabet lacks gives "?" as AnsiToGsm does.
std::string SmsTextToSeptets(std::string_view text);

// How many septets a cp1250 character takes in a message: 2 for the extension table, else 1.
int SmsSeptetCost(char c);

// The septets a cp1250 text takes in a message.
std::size_t SmsSeptetCount(std::string_view text);

// The cp1250 text of septet codes. An escape followed by a code the extension table lacks
// shows that code from the main table; two escapes show a blank; an escape at the very end
// shows nothing.
std::string SmsSeptetsToText(std::string_view septets);

// Packs septet codes into octets, least significant bit first, starting `fill_bits` bits
// into the first octet (those bits are zero); the last octet is completed with zero bits.
std::string PackSeptets(std::string_view septets, int fill_bits = 0);

// Unpacks `count` septets from octets, skipping `fill_bits` bits first. Bits past the end of
// `octets` read as zero.
std::string UnpackSeptets(std::string_view octets, std::size_t count, int fill_bits = 0);

}  // namespace tavoli
