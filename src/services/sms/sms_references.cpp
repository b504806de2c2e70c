/*
 * Seeds the generator from the system and draws concatenation references from it, both ends of the
 * range included.
 */
#include "services/sms/sms_references.h"

namespace tavoli {

SmsReferences::SmsReferences() : random_(std::random_device{}()) {}

std::uint16_t SmsReferences::DrawConcatenationReference() {
  return static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0, 65534)(random_));
}

}  // namespace tavoli
