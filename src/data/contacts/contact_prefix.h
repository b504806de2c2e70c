// The contacts' side of adding the country prefix to a phonebook list: the contact that had
// an entry's old number gets the new one.
//
//   AddCountryPrefix(local.entries, settings.country_code,
//                    [&](const PhoneBookEntry& entry, std::string_view old_number) {
//                      UpdateContactNumber(contacts, entry, old_number);
//                    });
#pragma once

#include <string_view>

#include "data/contacts/contact_list.h"
#include "services/phonebook/phonebook_entry.h"

namespace tavoli {

// Finds the contact under `old_number`, the number `entry` had: for a row of storage AD the
// contact with its index, else the first contact in list order whose mobile or home number
// is `old_number`. Its mobile number becomes the entry's number when it was the old one,
// else its home number does; its category becomes "VIP" or empty as the entry's VIP mark
// says. The change is in the list, which the next save of the local list writes to the
// table. Returns false when no contact had the old number.
bool UpdateContactNumber(ContactList& list, const PhoneBookEntry& entry,
                         std::string_view old_number);

}  // namespace tavoli
