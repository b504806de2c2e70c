// Contacts as rows of the phonebook lists: storage "AD", one row per contact.
#pragma once

#include <cstddef>

#include "data/contacts/contact_list.h"
#include "services/phonebook/phonebook_entry.h"
#include "services/phonebook/phonebook_list.h"

namespace tavoli {

// Returns the phonebook row of a contact: storage AD, its index, VIP when the category is
// exactly "VIP", the mobile number (else the home, else the work number), and the display
// name (else the NAME value with every ";" a blank); not marked changed.
PhoneBookEntry ContactRow(const ContactRecord& contact);

// Adds one row per contact to `rows`; returns how many the list took (it holds at most
// PhoneBookList::kMaxEntries).
std::size_t ContactsToPhonebookRows(const ContactList& list, PhoneBookList& rows);

}  // namespace tavoli
