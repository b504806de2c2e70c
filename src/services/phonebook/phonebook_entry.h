// One entry of a phonebook storage, as the phone lists, the calls list and the local list
// hold it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavoli {

// Names and numbers are short texts: longer ones are cut to this many bytes where they come in.
inline constexpr std::size_t kPhoneBookTextMax = 255;

// GSM types of address (07.07): what the phone reports with each number.
inline constexpr std::int16_t kNumberTypeNational = 129;  // national, or of unknown kind
inline constexpr std::int16_t kNumberTypeInternational = 145;

struct PhoneBookEntry {
  bool changed = false;  // edited since it was read or last written
  bool vip = false;
  std::int16_t index = 0;        // position in its storage, from 1
  std::int16_t number_type = 0;  // as read; never written back to the phone
  std::string number;            // cp1250, "+" included, as the phone gives it
  std::string name;              // cp1250
  std::uint8_t storage = 0;      // storage index 0-8 (storage_table.h)

  friend bool operator==(const PhoneBookEntry&, const PhoneBookEntry&) = default;
};

}  // namespace tavoli
