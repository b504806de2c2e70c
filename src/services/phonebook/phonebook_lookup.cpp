#include "services/phonebook/phonebook_lookup.h"

#include <algorithm>
#include <vector>

#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr int kNoNumberMessage = 101;  // "Žiadne číslo"
// Numbers compare on their last digits only when at least this many are there; fewer match
// far too much (short codes, extensions).
constexpr std::size_t kShortestMatch = 4;

bool IsDialledNumber(std::string_view number) {
  return std::all_of(number.begin(), number.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == '+' || c == '#'; });
}

bool EndsAlike(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  return n >= kShortestMatch && a.substr(a.size() - n) == b.substr(b.size() - n);
}

const PhoneBookEntry* FindNumber(const PhoneBookList* list, std::string_view number) {
  if (list == nullptr) return nullptr;
  for (const PhoneBookEntry& entry : *list) {
    if (EndsAlike(entry.number, number)) return &entry;
  }
  return nullptr;
}

}  // namespace

int FirstFreeIndex(const PhoneBookList& list, int storage) {
  // An index beyond the list's size cannot be the first free one: the list lacks at least one
  // of 1 .. size + 1.
  std::vector<bool> taken(list.size() + 2, false);
  for (const PhoneBookEntry& entry : list) {
    if (entry.storage == storage && entry.index >= 1 &&
        static_cast<std::size_t>(entry.index) < taken.size()) {
      taken[static_cast<std::size_t>(entry.index)] = true;
    }
  }
  int index = 1;
  while (taken[static_cast<std::size_t>(index)]) ++index;
  return index;
}

std::string NameForNumber(std::string_view number, const NameSources& sources) {
  if (!IsDialledNumber(number)) return std::string(number);
  if (number.empty()) return std::string(MessageText(kNoNumberMessage));
  const PhoneBookEntry* found = FindNumber(sources.phone_list, number);
  if (found == nullptr) found = FindNumber(sources.local_list, number);
  return found != nullptr ? found->name : std::string(number);
}

}  // namespace tavoli
