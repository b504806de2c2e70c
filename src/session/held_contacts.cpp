#include "session/held_contacts.h"

#include "data/contact_rows.h"

namespace tavoli {

namespace {

bool SameContact(const ContactRecord& a, const ContactRecord& b) {
  ContactRecord other = b;
  other.record_number = a.record_number;  // where it stands in the table is no change
  return a == other;
}

}  // namespace

void HeldContacts::Remember() {
  saved_.emplace(list_->begin(), list_->end());
}

void HeldContacts::Load(const std::string& dbf_path) {
  list_.emplace(OpenContactList(dbf_path, false));
  LoadContacts(*list_);
  Remember();
}

bool HeldContacts::Changed() const {
  if (!list_) return false;
  if (!saved_ || saved_->size() != list_->size()) return true;
  for (std::size_t i = 0; i < list_->size(); ++i) {
    if (!SameContact((*list_)[i], (*saved_)[i])) return true;
  }
  return false;
}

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
