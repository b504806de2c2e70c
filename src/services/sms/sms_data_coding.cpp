#include "services/sms/sms_data_coding.h"

namespace tavoli {
namespace {

constexpr int kClassZero = 0;

SmsAlphabet AlphabetBits(std::uint8_t dcs) {
  switch ((dcs >> 2) & 0x03) {
    case 1:
      return SmsAlphabet::kEightBit;
    case 2:
      return SmsAlphabet::kUcs2;
    default:  // 0 and the reserved 3
      return SmsAlphabet::kDefault7Bit;
  }
}

}  // namespace

SmsDataCoding DecodeDataCodingScheme(std::uint8_t dcs) {
  SmsDataCoding coding;
  const int group = dcs >> 4;
  if (group <= 0x7) {
    // General data coding; bit 5 (compressed text) is not something phones of this class
    // send, so the text is read as its alphabet says.
    coding.alphabet = AlphabetBits(dcs);
    const bool has_class = (dcs & 0x10) != 0;
    coding.flash = has_class && (dcs & 0x03) == kClassZero;
  } else if (group == 0xE) {
    coding.alphabet = SmsAlphabet::kUcs2;  // message waiting, store, UCS-2 text
  } else if (group == 0xF) {
    coding.alphabet = (dcs & 0x04) ? SmsAlphabet::kEightBit : SmsAlphabet::kDefault7Bit;
    coding.flash = (dcs & 0x03) == kClassZero;
  }
  // 1000-1011 reserved and 1100/1101 message waiting: 7-bit, no class.
  return coding;
}

}  // namespace tavoli
