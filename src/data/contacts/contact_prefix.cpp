#include "data/contacts/contact_prefix.h"

#include "services/storage_table.h"

namespace tavoli {
namespace {

bool HasNumber(const ContactRecord& contact, std::string_view number) {
  return !number.empty() && (contact.tel_cell == number || contact.tel_home == number);
}

}  // namespace

bool UpdateContactNumber(ContactList& list, const PhoneBookEntry& entry,
                         std::string_view old_number) {
  const ContactRecord* found = nullptr;
  if (entry.storage == kStorageAD) {
    found = list.FindByIndex(entry.index);
    if (found != nullptr && !HasNumber(*found, old_number)) found = nullptr;
  } else {
    for (const ContactRecord& contact : list) {
      if (HasNumber(contact, old_number)) {
        found = &contact;
        break;
      }
    }
  }
  if (found == nullptr) return false;
  ContactRecord contact = *found;
  // Only the field that held the old number takes the new one, so no other number is lost.
  if (contact.tel_cell == old_number) {
    contact.tel_cell = entry.number;
  } else {
    contact.tel_home = entry.number;
  }
  contact.category = entry.vip ? "VIP" : "";
  return list.Replace(std::move(contact));
}

}  // namespace tavoli
