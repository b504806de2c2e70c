// What a message's data coding scheme octet says about its text: the alphabet and whether
// it is a class 0 ("flash") message shown at once and not stored by the recipient.
#pragma once

#include <cstdint>

namespace tavoli {

enum class SmsAlphabet : std::uint8_t { kDefault7Bit, kEightBit, kUcs2 };

struct SmsDataCoding {
  SmsAlphabet alphabet = SmsAlphabet::kDefault7Bit;
  bool flash = false;
};

// Reads the octet by its coding group: 00xx and 01xx (general, and marked for automatic
// deletion) with their alphabet bits and, when bit 4 says so, the class; 1100 and 1101
// (message waiting) are 7-bit, 1110 UCS-2; 1111 has its own alphabet bit and always a
// class. Reserved groups and the reserved alphabet read as 7-bit.
// 0x00 -> 7-bit; 0x08 -> UCS-2; 0x18 -> UCS-2 flash; 0xF4 -> 8-bit flash; 0xF2 -> 7-bit.
SmsDataCoding DecodeDataCodingScheme(std::uint8_t dcs);

}  // namespace tavoli
