// Builds the SMS-SUBMIT PDU of one message or one part of a long message, service centre
// address first, as the phone takes it after AT+CMGS / AT+CMGW.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/sms/sms_references.h"

namespace tavoli {

// What goes into one PDU.
struct SmsSubmitEncoder {
  std::string text;            // cp1250; at most 160 septets, 152 in a part
  std::string recipient;       // "+421900000001", "00421900000001" or "0900000001"
  std::string service_centre;  // the same forms
  bool status_report = false;
  bool flash = false;
  // The text goes as UCS-2 (two octets a character) instead of the default alphabet.
  bool ucs2 = false;
  std::int32_t validity_minutes = 0;
  // The concatenation header of a part of a long message.
  bool concatenated = false;
  std::uint16_t reference = 0;
  std::uint16_t total = 0;
  std::uint16_t sequence = 0;
};

struct EncodedSmsSubmit {
  // False when a number has at most 2 or more than 30 characters, or the text does not fit
  // one PDU; nothing of such a PDU may go to the phone.
  bool ok = false;
  std::vector<std::uint8_t> octets;  // service centre address included
  int centre_octets = 0;             // how many of them the service centre address took
  int tpdu_length = 0;               // the rest: what AT+CMGS / AT+CMGW are told
};

// Longest number a field takes.
inline constexpr std::size_t kMaxSmsNumberLength = 30;
// Septets of user data in one PDU, and the eight a concatenation header takes of them.
inline constexpr std::size_t kMaxSmsSeptets = 160;
inline constexpr std::size_t kConcatHeaderSeptets = 8;
// Octets of user data in one PDU, and the seven the concatenation header takes (its length
// octet, the 16-bit reference element of 6): UCS-2 text has 70 characters in one message,
// 66 in a part of a long one.
inline constexpr std::size_t kMaxSmsOctets = 140;
inline constexpr std::size_t kConcatHeaderOctets = 7;
inline constexpr std::size_t kMaxUcs2Characters = kMaxSmsOctets / 2;
inline constexpr std::size_t kUcs2PartCharacters = (kMaxSmsOctets - kConcatHeaderOctets) / 2;

// Encodes one PDU and takes the next message reference from `references` (also for a PDU
// that fails). The first octet says SUBMIT with a relative validity, plus a requested status
// report and a header as chosen; the data coding is 0 (default alphabet) or F0 (class 0)
// for a flash message. Text goes through the default alphabet with its extension table; with
// `ucs2` it goes as UCS-2 (big-endian), the data coding 08, or 18 (class 0) for a flash
// message, and the user data length counts octets.
// "Hello" to +421900000001 through +421900000002 for 3 days, the first after start-up:
//   07 91 24 91 00 00 00 20 | 11 91 0C 91 24 91 00 00 00 10 00 00 A9 05 C8 32 9B FD 06
EncodedSmsSubmit EncodeSmsSubmit(const SmsSubmitEncoder& encoder, SmsReferences& references);

// Upper-case hexadecimal of octets: what is written to the phone.
std::string PduHex(const std::vector<std::uint8_t>& octets);
// The same for octets kept as the bytes of a text (a user data header).
std::string PduHex(std::string_view octets);

}  // namespace tavoli
