#include "session/held_contacts.h"

#include "data/contacts/contact_rows.h"

namespace tavoli {

void HeldContacts::Remember() { saved_ = list_->changes(); }

void HeldContacts::Load(const std::string& dbf_path) {
  list_.emplace(OpenContactList(dbf_path, false));
  LoadContacts(*list_);
  Remember();
}

bool HeldContacts::Changed() const { return list_ && saved_ != list_->changes(); }

bool HeldContacts::SaveIfChanged(const std::string& dbf_path) {
  if (!list_ || list_->table_path() != dbf_path || !Changed()) return true;
  if (!tavoli::SaveContacts(*list_)) return false;
  Remember();
  return true;
}

ContactList& HeldContacts::For(const std::string& dbf_path) {
  if (!list_ || list_->table_path() != dbf_path) Load(dbf_path);
  return *list_;
}

std::size_t HeldContacts::AddContactRows(const std::string& dbf_path, PhoneBookList& rows) {
  Load(dbf_path);
  const std::size_t rowless = list_->size() - ContactsToPhonebookRows(*list_, rows);
  return list_->left_out() + rowless;
}

void HeldContacts::SaveContacts(const std::string& dbf_path) {
  if (list_ && list_->table_path() == dbf_path) {
    if (tavoli::SaveContacts(*list_)) Remember();
  } else {
    Load(dbf_path);
  }
}

}  // namespace tavoli
