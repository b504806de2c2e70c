/*
 * Turns contacts into phonebook rows by picking one number and one name for each, cut to the
 * length a row may have. Rows go into the target list in the contacts' order, and those it refuses
 * are not counted.
 */
#include "data/contacts/contact_rows.h"

#include <algorithm>

#include "services/storage_table.h"

namespace tavoli {

PhoneBookEntry ContactRow(const ContactRecord& contact) {
  PhoneBookEntry row;
  row.storage = kStorageAD;
  row.index = contact.index;
  row.vip = contact.category == "VIP";
  row.number = !contact.tel_cell.empty()   ? contact.tel_cell
               : !contact.tel_home.empty() ? contact.tel_home
                                           : contact.tel_work;
  if (!contact.display_name.empty()) {
    row.name = contact.display_name;
  } else {
    row.name = contact.name;
    // "Nováková;Jana" is shown as "Nováková Jana".
    std::replace(row.name.begin(), row.name.end(), ';', ' ');
  }
  // The texts are cp1250, one byte a character, so the cut cannot split a letter.
  if (row.number.size() > kPhoneBookTextMax) row.number.resize(kPhoneBookTextMax);
  if (row.name.size() > kPhoneBookTextMax) row.name.resize(kPhoneBookTextMax);
  return row;
}

std::size_t ContactsToPhonebookRows(const ContactList& list, PhoneBookList& rows) {
  std::size_t added = 0;
  for (const ContactRecord& contact : list) {
    if (rows.Insert(ContactRow(contact)) != nullptr) ++added;
  }
  return added;
}

}  // namespace tavoli
