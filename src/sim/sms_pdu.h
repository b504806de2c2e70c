// The phone's own short-message PDUs (GSM 03.40), as a phone stores them and lists them in
// PDU mode: the service centre address first (its length octet counts the type octet; 00
// for "the phone's default"), then the TPDU. One record, SmsPdu, describes all three kinds
// the phone keeps (SMS-DELIVER, SMS-SUBMIT, SMS-STATUS-REPORT); EncodePdu builds the octets
// of one and DecodePdu reads them back, checking every field against what is there.
//
//   SmsPdu m;  m.address = {"+421905123456"};  m.time = {4, 3, 5, 9, 7, 3, 4};  m.text = "Ahoj";
//   EncodePdu(m, &error)
//     -> 00 04 0C91249150214365 00 00 40305090703040 04 41F45B0D   (hex, spaced by field)
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace phonesim {

enum class SmsType { kDeliver = 0, kSubmit = 1, kStatusReport = 2 };  // TP-MTI

enum class SmsAlphabet { kGsm7, kEightBit, kUcs2 };

// The alphabet a data coding scheme announces (GSM 03.38): the general groups 00xx and 01xx
// (bits 2-3), the message-waiting groups (1100/1101 7-bit, 1110 UCS-2) and 1111 (bit 2).
// Reserved values count as the default alphabet, as 03.38 tells a receiver; compressed text
// cannot be unpacked here and counts as octets.
SmsAlphabet DcsAlphabet(int dcs);
// The message class the scheme gives (0 is the flash message), or -1 for none.
int DcsClass(int dcs);

// An originating, destination or recipient address.
//   value: the digits, with a "+" in front when the type of number is international, or the
//          text of an alphanumeric address (type of number 5, in GSM septets);
//   type:  the type-of-address octet; -1 picks it from the value: "+..." 0x91, digits and
//          "*#abc" 0x81, anything else 0xD0 (alphanumeric).
struct SmsAddress {
  std::string value;
  int type = -1;
};

// A service centre time stamp: local time and the zone in quarter hours (signed).
struct SmsTime {
  int year = 0;  // two digits, 0..99
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int zone = 0;  // quarters of an hour east of UTC, -79..79
};
// "yy/MM/dd,hh:mm:ss+zz" (zz in quarters, as text mode writes it); nullopt when malformed.
std::optional<SmsTime> ParseSmsTime(std::string_view text);
std::string FormatSmsTime(const SmsTime& time);

// The concatenation element of a user data header: IEI 00 (8-bit reference) or IEI 08
// (16-bit reference).
struct SmsConcat {
  int reference = 0;
  int total = 1;
  int sequence = 1;
  bool wide = false;  // the 16-bit reference element
};

enum class ValidityFormat { kNone = 0, kEnhanced = 1, kRelative = 2, kAbsolute = 3 };  // TP-VPF

struct SmsPdu {
  SmsType type = SmsType::kDeliver;
  std::string smsc;  // "+421903333000" (type 0x91) or digits (0x81); empty: the length octet 00

  // Flags of the first octet.
  bool more_messages = false;      // DELIVER, STATUS-REPORT: TP-MMS is 0 when more are waiting
  bool reject_duplicates = false;  // SUBMIT: TP-RD
  bool status_report = false;      // TP-SRI (DELIVER), TP-SRR (SUBMIT), TP-SRQ (STATUS-REPORT)
  bool reply_path = false;         // TP-RP

  int reference = 0;   // TP-MR (SUBMIT, STATUS-REPORT)
  SmsAddress address;  // TP-OA, TP-DA or TP-RA
  int pid = 0;         // TP-PID (DELIVER, SUBMIT)
  int dcs = 0;         // TP-DCS (DELIVER, SUBMIT)

  SmsTime time;            // TP-SCTS (DELIVER, STATUS-REPORT)
  SmsTime discharge_time;  // TP-DT (STATUS-REPORT)
  int report_status = 0;   // TP-ST (STATUS-REPORT): 0 delivered

  ValidityFormat validity_format = ValidityFormat::kNone;  // SUBMIT
  std::string validity;  // the TP-VP octets: one (relative) or seven (enhanced, absolute)

  // The user data header: the concatenation element (written first) and any other
  // elements, raw. No header at all when both are empty.
  std::optional<SmsConcat> concat;
  std::string other_elements;
  // The user data: `text` (UTF-8) for the default alphabet and UCS-2, `data` for 8-bit.
  std::string text;
  std::string data;

  // Read by DecodePdu only: TP-UDL as it stood (septets or octets, header included).
  int user_data_length = 0;
};

// The octets of a PDU, service centre address first; nullopt and *error when a field does
// not fit (a character outside the GSM alphabet, too long a text or address, a value out of
// range). A STATUS-REPORT carries no user data.
std::optional<std::string> EncodePdu(const SmsPdu& pdu, std::string* error);

// Reads PDU octets (service centre address first). Fails, saying where, when a field runs past
// the end, the user data does not fill exactly what TP-UDL announces, octets are left over,
// or the message type is not one of the three.
std::optional<SmsPdu> DecodePdu(std::string_view octets, std::string* error);

// The TPDU's length in octets (what AT+CMGL lists and AT+CMGW wants): the octets after the
// service centre address; -1 when the address runs past the end.
int TpduLength(std::string_view octets);

// Upper-case hexadecimal, as the phone writes PDUs.
std::string ToHex(std::string_view octets);
// The octets of hexadecimal text in either case; nullopt for an odd count or a non-hex digit.
std::optional<std::string> FromHex(std::string_view hex);

}  // namespace phonesim
