// NameForNumber for many numbers at once: the lists' numbers sorted by their endings once, so
// that a view of thousands of rows without names, or a printout of them, looks each name up
// with a few binary searches instead of a walk through the lists. It answers exactly as
// NameForNumber does.
//
//   const NameIndex names(NameSources{&phone_list, &local_list});
//   for (const SmsMessage& m : messages) Show(names.NameFor(m.address));
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/phonebook/phonebook_lookup.h"

namespace tavoli {

class NameIndex {
 public:
  // Copies what it needs: it answers for the lists as they stood when it was made, and
  // keeps no reference to them.
  explicit NameIndex(const NameSources& sources);

  // Returns what NameForNumber(number, sources) returns.
  std::string NameFor(std::string_view number) const;

 private:
  struct Number {
    std::string reversed;  // the number read from its end: its endings become its beginnings
    std::uint32_t position;
  };
  struct ListIndex {
    std::vector<std::string> names;  // the entries' names, in list order
    // Numbers of four characters or more, sorted by their reversed text, then by position:
    // the first of equal numbers is the first in list order.
    std::vector<Number> numbers;
    // first_of[k][i]: the smallest position among numbers[i] .. numbers[i + 2^k - 1].
    std::vector<std::vector<std::uint32_t>> first_of;
  };

  static ListIndex Build(const PhoneBookList* list);
  // The first entry of `index`, in list order, whose number ends like `number`; the list's
  // size when none does.
  static std::uint32_t Find(const ListIndex& index, std::string_view number);

  ListIndex phone_;
  ListIndex local_;
};

}  // namespace tavoli
