#include "services/sms/sms_submit_encoder.h"

#include "services/sms/sms_septets.h"
#include "services/sms/sms_validity.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

constexpr std::uint8_t kSubmit = 0x01;
constexpr std::uint8_t kRelativeValidityPresent = 0x10;
constexpr std::uint8_t kStatusReportRequest = 0x20;
constexpr std::uint8_t kHeaderPresent = 0x40;

constexpr std::uint8_t kInternationalIsdn = 0x91;
constexpr std::uint8_t kUnknownIsdn = 0x81;

constexpr std::uint8_t kDefaultAlphabet = 0x00;
constexpr std::uint8_t kClassZeroDefaultAlphabet = 0xF0;
// General data coding group 00xx: bits 3-2 10 are UCS-2, bit 4 says bits 1-0 give the class.
constexpr std::uint8_t kUcs2Alphabet = 0x08;
constexpr std::uint8_t kClassZeroUcs2 = 0x18;
constexpr std::uint8_t kProtocolPlain = 0x00;

// The header of a part: its length (6), the 16-bit reference element (8) of 4 octets.
constexpr std::uint8_t kHeaderLength = 6;
constexpr std::uint8_t kConcat16BitReference = 0x08;
constexpr std::uint8_t kConcat16BitLength = 4;

constexpr std::uint8_t kFiller = 0x0F;

std::uint8_t SemiOctet(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  switch (c) {
    case '*':
      return 10;
    case '#':
      return 11;
    case 'a':
      return 12;
    case 'b':
      return 13;
    case 'c':
      return 14;
    default:
      return kFiller;
  }
}

struct Number {
  std::string digits;
  std::uint8_t type = kUnknownIsdn;
};

// Takes off "+" or "00", which both say the number is international.
bool SplitNumber(const std::string& text, Number& number) {
  if (text.size() <= 2 || text.size() > kMaxSmsNumberLength) return false;
  if (text[0] == '+') {
    number = {text.substr(1), kInternationalIsdn};
  } else if (text.compare(0, 2, "00") == 0) {
    number = {text.substr(2), kInternationalIsdn};
  } else {
    number = {text, kUnknownIsdn};
  }
  return true;
}

void AppendSemiOctets(std::vector<std::uint8_t>& out, const std::string& digits) {
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const std::uint8_t low = SemiOctet(digits[i]);
    const std::uint8_t high = i + 1 < digits.size() ? SemiOctet(digits[i + 1]) : kFiller;
    out.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
}

}  // namespace

EncodedSmsSubmit EncodeSmsSubmit(const SmsSubmitEncoder& encoder, SmsReferences& references) {
  EncodedSmsSubmit result;
  const std::uint8_t message_reference = references.TakeMessageReference();
  // The user data: septet codes for the default alphabet, UCS-2 octets otherwise; its length
  // counts septets or octets, the header included either way.
  std::string user_data;
  std::size_t header_units = 0;
  std::size_t max_units = kMaxSmsSeptets;
  if (encoder.ucs2) {
    for (const char16_t unit : Cp1250ToUtf16(encoder.text)) {
      user_data += static_cast<char>(unit >> 8);
      user_data += static_cast<char>(unit & 0xFF);
    }
    header_units = encoder.concatenated ? kConcatHeaderOctets : 0;
    max_units = kMaxSmsOctets;
  } else {
    user_data = SmsTextToSeptets(encoder.text);
    header_units = encoder.concatenated ? kConcatHeaderSeptets : 0;
  }
  Number centre;
  Number recipient;
  if (!SplitNumber(encoder.service_centre, centre) || !SplitNumber(encoder.recipient, recipient) ||
      user_data.size() + header_units > max_units) {
    return result;
  }

  std::vector<std::uint8_t>& out = result.octets;
  // The centre's length counts octets, its type octet included.
  out.push_back(static_cast<std::uint8_t>((centre.digits.size() + 1) / 2 + 1));
  out.push_back(centre.type);
  AppendSemiOctets(out, centre.digits);
  result.centre_octets = static_cast<int>(out.size());

  std::uint8_t first = kSubmit | kRelativeValidityPresent;
  if (encoder.status_report) first |= kStatusReportRequest;
  if (encoder.concatenated) first |= kHeaderPresent;
  out.push_back(first);
  out.push_back(message_reference);
  // The recipient's length counts digits.
  out.push_back(static_cast<std::uint8_t>(recipient.digits.size()));
  out.push_back(recipient.type);
  AppendSemiOctets(out, recipient.digits);
  out.push_back(kProtocolPlain);
  if (encoder.ucs2) {
    out.push_back(encoder.flash ? kClassZeroUcs2 : kUcs2Alphabet);
  } else {
    out.push_back(encoder.flash ? kClassZeroDefaultAlphabet : kDefaultAlphabet);
  }
  out.push_back(EncodeValidity(encoder.validity_minutes));
  out.push_back(static_cast<std::uint8_t>(user_data.size() + header_units));
  if (encoder.concatenated) {
    // Seven octets are exactly eight septets: the text needs no fill bits after them.
    out.insert(out.end(), {kHeaderLength, kConcat16BitReference, kConcat16BitLength,
                           static_cast<std::uint8_t>(encoder.reference >> 8),
                           static_cast<std::uint8_t>(encoder.reference & 0xFF),
                           static_cast<std::uint8_t>(encoder.total),
                           static_cast<std::uint8_t>(encoder.sequence)});
  }
  const std::string packed = encoder.ucs2 ? user_data : PackSeptets(user_data);
  for (char c : packed) out.push_back(static_cast<std::uint8_t>(c));
  result.tpdu_length = static_cast<int>(out.size()) - result.centre_octets;
  result.ok = true;
  return result;
}

std::string PduHex(std::string_view octets) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(octets.size() * 2);
  for (char c : octets) {
    const auto o = static_cast<unsigned char>(c);
    hex += kHex[o >> 4];
    hex += kHex[o & 0x0F];
  }
  return hex;
}

std::string PduHex(const std::vector<std::uint8_t>& octets) {
  return PduHex(std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
}

}  // namespace tavoli
