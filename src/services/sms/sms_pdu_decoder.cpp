#include "services/sms/sms_pdu_decoder.h"

#include <algorithm>
#include <string>

#include "services/sms/sms_data_coding.h"
#include "services/sms/sms_pdu_reader.h"
#include "services/sms/sms_septets.h"
#include "services/sms/sms_validity.h"
#include "texts/cp1250.h"
#include "texts/gsm_alphabet.h"
#include "texts/unicode_decoders.h"

namespace tavoli {
namespace {

// Addresses and times are short texts of the message record.
constexpr std::size_t kMaxAddressLength = 32;

// Type of number in bits 4-6 of a type-of-address octet, numbering plan in bits 0-3.
constexpr int kInternationalNumber = 1;
constexpr int kAlphanumericAddress = 5;
constexpr int kIsdnPlan = 1;

// TP-VPF of a SUBMIT.
constexpr int kNoValidity = 0;
constexpr int kEnhancedValidity = 1;
constexpr int kRelativeValidity = 2;
constexpr int kAbsoluteValidity = 3;

constexpr std::size_t kTimeStampOctets = 7;
constexpr std::size_t kEnhancedValidityOctets = 7;

// Information elements of the user data header that make a message a part of a long one.
constexpr std::uint8_t kConcat8BitReference = 0x00;
constexpr std::uint8_t kConcat16BitReference = 0x08;

// TP-ST of a status report: 0x00-0x1F delivered, 0x20-0x3F the centre still tries, anything
// else it gave up.
constexpr std::uint8_t kFirstTemporaryError = 0x20;
constexpr std::uint8_t kFirstPermanentError = 0x40;

void AppendSemiOctet(std::string& out, int nibble) {
  static constexpr char kDigits[] = "0123456789*#abc";
  if (nibble < 15) out += kDigits[nibble];  // 15 is the filler
}

// `digits` semi-octets, low nibble of each octet first.
std::string ReadSemiOctets(SmsPduReader& reader, std::size_t digits) {
  std::string out;
  for (std::size_t i = 0; i < (digits + 1) / 2; ++i) {
    const std::uint8_t octet = reader.ReadOctet();
    AppendSemiOctet(out, octet & 0x0F);
    if (2 * i + 1 < digits) AppendSemiOctet(out, octet >> 4);
  }
  if (out.size() > kMaxAddressLength) out.resize(kMaxAddressLength);
  return out;
}

// An originating, destination or recipient address: digit count, type, semi-octets. An
// alphanumeric sender ("INFO") is septets of the default alphabet in as many semi-octets.
std::string ReadAddress(SmsPduReader& reader, std::uint16_t& number_type,
                        std::uint16_t& numbering_plan) {
  const std::size_t length = reader.ReadOctet();
  const std::uint8_t type = reader.ReadOctet();
  number_type = (type >> 4) & 0x07;
  numbering_plan = type & 0x0F;
  if (number_type == kAlphanumericAddress) {
    std::string octets;
    reader.ReadOctets((length + 1) / 2, octets);
    std::string text = SmsSeptetsToText(UnpackSeptets(octets, length * 4 / 7));
    if (text.size() > kMaxAddressLength) text.resize(kMaxAddressLength);
    return text;
  }
  std::string number = ReadSemiOctets(reader, length);
  if (number_type == kInternationalNumber && numbering_plan == kIsdnPlan) {
    number.insert(0, 1, '+');
    if (number.size() > kMaxAddressLength) number.resize(kMaxAddressLength);
  }
  return number;
}

// The two digits of a time-stamp octet in the order they are meant: low nibble first.
struct Digits {
  char first, second;
};
Digits SwappedDigits(std::uint8_t octet) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[octet & 0x0F], kHex[octet >> 4]};
}

// Month, day and hour are shown without a leading zero.
void AppendShort(std::string& out, Digits d) {
  if (d.first != '0') out += d.first;
  out += d.second;
}

void AppendBoth(std::string& out, Digits d) {
  out += d.first;
  out += d.second;
}

// In the sort key a dropped zero comes back, and an hour is padded with a blank instead.
void AppendPadded(std::string& out, Digits d, char pad) {
  out += d.first == '0' ? pad : d.first;
  out += d.second;
}

// Year, month, day, hour, minute, second and a time zone that is not shown. The century is
// always 20: "12.6.2001 9:05:07" to show, "2001/06/12  9:05:07" to sort.
void ReadTimeStamp(SmsPduReader& reader, SmsMessage& message) {
  Digits d[6];
  for (Digits& digits : d) digits = SwappedDigits(reader.ReadOctet());
  reader.ReadOctet();
  const auto& [year, month, day, hour, minute, second] = d;
  std::string& shown = message.display_time;
  shown.clear();
  AppendShort(shown, day);
  shown += '.';
  AppendShort(shown, month);
  shown += ".20";
  AppendBoth(shown, year);
  shown += ' ';
  AppendShort(shown, hour);
  shown += ':';
  AppendBoth(shown, minute);
  shown += ':';
  AppendBoth(shown, second);
  std::string& key = message.sort_key;
  key = "20";
  AppendBoth(key, year);
  key += '/';
  AppendPadded(key, month, '0');
  key += '/';
  AppendPadded(key, day, '0');
  key += ' ';
  AppendPadded(key, hour, ' ');
  key += ':';
  AppendBoth(key, minute);
  key += ':';
  AppendBoth(key, second);
}

void ReadSubmitValidity(SmsPduReader& reader, SmsMessage& message) {
  switch (message.validity_format) {
    case kNoValidity:
      break;
    case kEnhancedValidity:
      reader.Skip(kEnhancedValidityOctets);
      break;
    case kRelativeValidity: {
      const RelativeValidity v = DecodeValidity(reader.ReadOctet());
      message.validity_minutes = v.minutes;
      message.validity_days = v.days;
      message.validity_weeks = v.weeks;
      break;
    }
    case kAbsoluteValidity:
      ReadTimeStamp(reader, message);
      break;
  }
}

// Walks the information elements of the header for the first one that makes this a part.
// A part numbered 0 or beyond its total means nothing, as for any other receiver. Returns
// false when an element claims more octets than the header holds.
bool ReadConcatenation(SmsMessage& message) {
  const std::string& h = message.user_data_header;
  std::size_t at = 0;
  while (at + 2 <= h.size()) {
    const auto id = static_cast<std::uint8_t>(h[at]);
    const std::size_t length = static_cast<std::uint8_t>(h[at + 1]);
    const std::size_t data = at + 2;
    if (data + length > h.size()) return false;
    auto octet = [&](std::size_t i) { return static_cast<std::uint8_t>(h[data + i]); };
    std::uint16_t reference = 0;
    std::size_t numbers = 0;
    if (id == kConcat8BitReference && length == 3) {
      reference = octet(0);
      numbers = 1;
    } else if (id == kConcat16BitReference && length == 4) {
      reference = static_cast<std::uint16_t>(octet(0) << 8 | octet(1));
      numbers = 2;
    }
    if (numbers != 0) {
      const std::uint8_t total = octet(numbers);
      const std::uint8_t sequence = octet(numbers + 1);
      if (total != 0 && sequence != 0 && sequence <= total) {
        message.concatenated = true;
        message.concat_reference = reference;
        message.concat_total = total;
        message.concat_sequence = sequence;
        return true;
      }
    }
    at = data + length;
  }
  return at == h.size();
}

void ReadUserData(SmsPduReader& reader, SmsMessage& message) {
  message.user_data_length = reader.ReadOctet();
  const SmsDataCoding coding = DecodeDataCodingScheme(message.data_coding);
  message.ucs2 = coding.alphabet == SmsAlphabet::kUcs2;
  message.eight_bit = coding.alphabet == SmsAlphabet::kEightBit;
  message.flash = coding.flash;

  std::size_t header_octets = 0;  // the length octet included
  if (message.has_header) {
    const std::size_t length = reader.ReadOctet();
    reader.ReadOctets(length, message.user_data_header);
    header_octets = length + 1;
    if (!ReadConcatenation(message)) message.malformed = true;
  }

  const long udl = message.user_data_length;
  if (coding.alphabet == SmsAlphabet::kDefault7Bit) {
    // The text starts at the first septet boundary after the header.
    const std::size_t header_bits = header_octets * 8;
    const int fill_bits = static_cast<int>((7 - header_bits % 7) % 7);
    const long header_septets = static_cast<long>((header_bits + fill_bits) / 7);
    const long characters = udl - header_septets;
    if (characters < 0) message.malformed = true;
    const std::size_t count = static_cast<std::size_t>(std::max(characters, 0L));
    std::string octets;
    reader.ReadOctets((fill_bits + count * 7 + 7) / 8, octets);
    message.part_text = SmsSeptetsToText(UnpackSeptets(octets, count, fill_bits));
    return;
  }
  const long characters = udl - static_cast<long>(header_octets);
  if (characters < 0) message.malformed = true;
  std::string octets;
  reader.ReadOctets(static_cast<std::size_t>(std::max(characters, 0L)), octets);
  if (coding.alphabet == SmsAlphabet::kUcs2) {
    message.part_text = DecodeUcs2Pairs(octets);
  } else {
    message.part_text.reserve(octets.size());
    for (char c : octets)
      message.part_text += static_cast<char>(GsmToAnsi(static_cast<unsigned char>(c)));
  }
}

void ReadStatusReport(SmsPduReader& reader, SmsMessage& message) {
  message.message_reference = reader.ReadOctet();
  message.address =
      ReadAddress(reader, message.destination_number_type, message.destination_numbering_plan);
  reader.Skip(kTimeStampOctets);  // when the centre took the message; the delivery matters
  ReadTimeStamp(reader, message);
  message.delivery_status = reader.ReadOctet();
  if (message.delivery_status < kFirstTemporaryError) {
    message.part_text = "Správa bola doručená"_cp;
  } else if (message.delivery_status < kFirstPermanentError) {
    message.part_text = "Správa ešte nebola doručená"_cp;
  } else {
    message.part_text = "Správa nebola doručená"_cp;
  }
}

}  // namespace

SmsMessage DecodeSmsPdu(std::uint8_t status, int index, SmsStorage storage,
                        std::string_view pdu_hex, int tpdu_chars) {
  SmsMessage message;
  message.status = status;
  message.index = index;
  message.storage = storage;
  SmsPduReader reader(pdu_hex, static_cast<std::size_t>(std::max(tpdu_chars, 0)));

  const std::size_t centre_length = reader.ReadOctet();  // octets that follow, type included
  reader.Widen((centre_length + 1) * 2);
  if (centre_length > 0) {
    const std::uint8_t type = reader.ReadOctet();
    message.centre_number_type = (type >> 4) & 0x07;
    message.centre_numbering_plan = type & 0x0F;
    message.service_centre = ReadSemiOctets(reader, (centre_length - 1) * 2);
  }

  const std::uint8_t first = reader.ReadOctet();
  message.message_type = first & 0x03;
  message.no_more_messages = (first & 0x04) != 0;
  message.validity_format = (first >> 3) & 0x03;
  message.status_report = (first & 0x20) != 0;
  message.has_header = (first & 0x40) != 0;
  message.reply_path = (first & 0x80) != 0;

  const bool received = status == kSmsReceivedUnread || status == kSmsReceivedRead;
  if (message.message_type == kSmsDeliver) {
    message.address =
        ReadAddress(reader, message.origin_number_type, message.origin_numbering_plan);
    message.protocol_id = reader.ReadOctet();
    message.data_coding = reader.ReadOctet();
    ReadTimeStamp(reader, message);
    ReadUserData(reader, message);
  } else if (message.message_type == kSmsSubmit) {
    message.message_reference = reader.ReadOctet();
    message.address =
        ReadAddress(reader, message.destination_number_type, message.destination_numbering_plan);
    message.protocol_id = reader.ReadOctet();
    message.data_coding = reader.ReadOctet();
    ReadSubmitValidity(reader, message);
    ReadUserData(reader, message);
  } else if (message.message_type == kSmsStatusReport && received) {
    ReadStatusReport(reader, message);
  }
  if (reader.malformed()) message.malformed = true;
  if (!message.concatenated) message.joined_text = message.part_text;
  return message;
}

}  // namespace tavoli
