// Reads a stored PDU one octet at a time from its hexadecimal text, within the length the
// phone listed for it. Nothing read past that length or past the text is trusted: it reads
// as 0, does not advance, and marks the PDU as short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavoli {

class SmsPduReader {
 public:
  // `usable_chars` is how much of `hex` belongs to the PDU, in characters.
  SmsPduReader(std::string_view hex, std::size_t usable_chars) : hex_(hex), usable_(usable_chars) {}

  // Returns the next octet (two hex digits, either case), or 0 past the usable length.
  std::uint8_t ReadOctet();
  // Appends the next `count` octets to `out` as bytes.
  void ReadOctets(std::size_t count, std::string& out);
  void Skip(std::size_t count);

  // The listing does not count the service centre address, so the decoder widens the usable
  // length once it has read that address's length.
  void Widen(std::size_t chars) { usable_ += chars; }

  // True once a read went past the usable length or the end of the text, or met a character
  // that is not a hex digit.
  bool malformed() const { return malformed_; }

 private:
  std::string_view hex_;
  std::size_t usable_;
  std::size_t position_ = 0;  // in characters
  bool malformed_ = false;
};

}  // namespace tavoli
