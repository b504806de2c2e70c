// Rewriting national numbers into international form (the command "add the country prefix").
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "services/phonebook/phonebook_list.h"

namespace tavoli {

inline constexpr std::string_view kDefaultCountryCode = "+420";

struct PrefixedNumber {
  std::string number;
  // The country code was put in front (rather than "00" turned into "+"): only then is the
  // contact under the old number given the new one.
  bool country_code_added = false;
};

// Returns the international form of `number`, or nullopt when it is left alone: numbers of 8
// characters or fewer and numbers starting with "#", "*" or "+". "00" becomes "+"; any other
// number loses one leading "0" and gets `country_code` in front. With "+420",
// "0905123456" gives "+420905123456" and "00421905123456" gives "+421905123456".
std::optional<PrefixedNumber> WithCountryPrefix(std::string_view number,
                                                std::string_view country_code);

// Told of every entry that got the country code, with the number it had: the contacts table
// then moves the contact found under the old number to the new one.
using ContactNumberUpdate =
    std::function<void(const PhoneBookEntry& entry, std::string_view old_number)>;

// Rewrites every number of `list` that WithCountryPrefix changes and marks those entries
// changed. `update_contact` (may be empty) is called afterwards, once per entry that got the
// country code. Returns how many entries changed.
std::size_t AddCountryPrefix(PhoneBookList& list, std::string_view country_code,
                             const ContactNumberUpdate& update_contact);

}  // namespace tavoli
