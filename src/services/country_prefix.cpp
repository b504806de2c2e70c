#include "services/country_prefix.h"

#include <utility>
#include <vector>

namespace tavoli {
namespace {

// Eight digits and fewer are local numbers or short codes; they have no national prefix.
constexpr std::size_t kLongestLocalNumber = 8;

}  // namespace

std::optional<PrefixedNumber> WithCountryPrefix(std::string_view number,
                                                std::string_view country_code) {
  if (number.size() <= kLongestLocalNumber) return std::nullopt;
  const char first = number.front();
  if (first == '#' || first == '*' || first == '+') return std::nullopt;
  PrefixedNumber result;
  if (number.starts_with("00")) {
    result.number = "+";
    result.number += number.substr(2);
  } else {
    if (first == '0') number.remove_prefix(1);
    result.number = country_code;
    result.number += number;
    result.country_code_added = true;
  }
  if (result.number.size() > kPhoneBookTextMax) result.number.resize(kPhoneBookTextMax);
  return result;
}

std::size_t AddCountryPrefix(PhoneBookList& list, std::string_view country_code,
                             const ContactNumberUpdate& update_contact) {
  std::vector<std::pair<PhoneBookEntry, std::string>> contact_updates;
  std::size_t changed = 0;
  list.EditAll([&](PhoneBookEntry& entry) {
    std::optional<PrefixedNumber> prefixed = WithCountryPrefix(entry.number, country_code);
    if (!prefixed) return;
    ++changed;
    entry.changed = true;
    std::string old_number = std::exchange(entry.number, std::move(prefixed->number));
    if (prefixed->country_code_added && update_contact) {
      contact_updates.emplace_back(entry, std::move(old_number));
    }
  });
  // The list is whole again before anyone else looks at it.
  for (const auto& [entry, old_number] : contact_updates) update_contact(entry, old_number);
  return changed;
}

}  // namespace tavoli
