/*
 * Decodes hexadecimal text two characters at a time; bulk reads and skips go through the same
 * bounds and digit checks as a single octet.
 */
#include "services/sms/sms_pdu_reader.h"

#include "texts/ascii.h"

namespace tavoli {
std::uint8_t SmsPduReader::ReadOctet() {
  if (position_ + 2 > usable_ || position_ + 2 > hex_.size()) {
    malformed_ = true;
    return 0;
  }
  const int high = HexValue(hex_[position_]);
  const int low = HexValue(hex_[position_ + 1]);
  // Moving on before the digits are checked keeps later octets aligned: a bad character spoils
  // just its own octet.
  position_ += 2;
  if (high < 0 || low < 0) {
    malformed_ = true;
    return 0;
  }
  return static_cast<std::uint8_t>(high << 4 | low);
}

void SmsPduReader::ReadOctets(std::size_t count, std::string& out) {
  for (std::size_t i = 0; i < count; ++i) out += static_cast<char>(ReadOctet());
}

void SmsPduReader::Skip(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) ReadOctet();
}

}  // namespace tavoli
