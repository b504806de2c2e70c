// Any bytes as a vCard: the reader must take them without fault, and a card we write from
// what it read must read back to the same contact.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/vcard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tavoli::ParsedVCard parsed = tavoli::ParseVCard(bytes);
  tavoli::ContactRecord& contact = parsed.contact;
  // An empty BDAY line leaves no birthday, and a card without one reads as kNoBirthday.
  if (contact.birthday.empty()) contact.birthday = tavoli::kNoBirthday;
  const tavoli::ParsedVCard again = tavoli::ParseVCard(tavoli::WriteVCard(contact));
  if (!again.began || !(again.contact == contact)) std::abort();
  return 0;
}
