// Questions asked of the phonebook lists: the first free position of a storage and the name
// that belongs to a number.
#pragma once

#include <string>
#include <string_view>

#include "services/phonebook/phonebook_list.h"

namespace tavoli {

// Returns the smallest index from 1 up that `list` holds no entry of `storage` for: the
// position offered for a new entry. With entries at 1, 2 and 4 it is 3.
int FirstFreeIndex(const PhoneBookList& list, int storage);

// The lists a name is looked up in, first the phone list, then the local list; either may be
// missing.
struct NameSources {
  const PhoneBookList* phone_list = nullptr;
  const PhoneBookList* local_list = nullptr;
};

// Returns the name of the first entry, in list order, whose number ends like `number`: the
// shorter of the two numbers must be more than 3 characters long and equal the other's last
// characters, so "0905123456" finds "905123456" but a three-digit number finds nothing.
// A number with a character other than digits, "+" and "#" is returned as it is, as is a
// number no entry matches; an empty number gives "Žiadne číslo".
std::string NameForNumber(std::string_view number, const NameSources& sources);

}  // namespace tavoli
