#include "session/held_contacts.h"

#include "data/contact_rows.h"

namespace tavoli {

void HeldContacts::Load(const std::string& dbf_path) {
  list_.emplace(OpenContactList(dbf_path, false));
  LoadContacts(*list_);
}

ContactList& HeldContacts::For(const std::string& dbf_path) {
  if (!list_ || list_->table_path() != dbf_path) Load(dbf_path);
  return *list_;
}

void HeldContacts::AddContactRows(const std::string& dbf_path, PhoneBookList& rows) {
  Load(dbf_path);
  ContactsToPhonebookRows(*list_, rows);
}

void HeldContacts::SaveContacts(const std::string& dbf_path) {
  if (list_ && list_->table_path() == dbf_path) {
    tavoli::SaveContacts(*list_);
  } else {
    Load(dbf_path);
  }
}

}  // namespace tavoli
