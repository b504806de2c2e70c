// The two numbers a sending draws: the message reference of each PDU and the reference
// that ties the parts of one long message together. One object lives for the whole run of
// the program (the counter must not restart at every message).
#pragma once

#include <cstdint>
#include <random>

namespace tavoli {

class SmsReferences {
 public:
  // Seeded from the system's random source.
  SmsReferences();
  // A fixed seed, for tests and reproducible encodings.
  explicit SmsReferences(std::uint32_t seed) : random_(seed) {}

  // TP-MR of the next PDU: 145 first, then 146, ...; 255 is followed by 0.
  std::uint8_t TakeMessageReference() { return next_message_reference_++; }
  // The TP-MR the next PDU takes; a service that keeps it across its runs sets it back.
  std::uint8_t NextMessageReference() const { return next_message_reference_; }
  void SetNextMessageReference(std::uint8_t next) { next_message_reference_ = next; }

  // A concatenation reference for one long message, 0 to 65534.
  std::uint16_t DrawConcatenationReference();

 private:
  static constexpr std::uint8_t kFirstMessageReference = 145;
  std::uint8_t next_message_reference_ = kFirstMessageReference;
  std::minstd_rand random_;
};

}  // namespace tavoli
