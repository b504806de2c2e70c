// A phonebook entry in one line, for the tests that fill lists by hand.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "services/phonebook/phonebook_entry.h"

namespace tavoli::testing {

inline PhoneBookEntry E(int storage, int index, std::string name,
                        std::string number = "0905123456") {
  PhoneBookEntry e;
  e.storage = static_cast<std::uint8_t>(storage);
  e.index = static_cast<std::int16_t>(index);
  e.name = std::move(name);
  e.number = std::move(number);
  return e;
}

}  // namespace tavoli::testing
