// The contacts the program holds for its run, as the local list loads and saves them.
//
//   HeldContacts contacts;
//   LocalList local = OpenLocalList(settings.local_list_path, settings.local_dbf_path, &contacts);
//   ContactList& list = contacts.For(settings.local_dbf_path);   // the dialogs, the phone
//   operations SaveLocalList(local, &contacts);                            // saves the contacts
//   too
//
// Loading the local list replaces the contacts with those of its table; saving it writes them
// back to that table. Contacts held for another table (the local list file was changed) are
// never written into this one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/contacts/contact_list.h"
#include "data/local_list.h"

namespace tavoli {

class HeldContacts : public LocalListContacts {
 public:
  // Returns the contacts of the table at `dbf_path`, loading them when none are held or
  // those held belong to another table.
  ContactList& For(const std::string& dbf_path);
  // Returns the contacts held, or nullptr.
  ContactList* held() { return list_ ? &*list_ : nullptr; }
  const ContactList* held() const { return list_ ? &*list_ : nullptr; }
  // Holds `list` from now on (the address book read from the phone, say): it counts as
  // changed until it is saved.
  void Hold(ContactList list) {
    list_.emplace(std::move(list));
    saved_.reset();
  }
  // Forgets the contacts (the reload command).
  void Forget() {
    list_.reset();
    saved_.reset();
  }
  // True when the contacts held may differ from what their table held when they were loaded
  // or last saved through this holder: they were changed since (a change undone counts).
  bool Changed() const;
  // Writes the contacts held for the table at `dbf_path` when they changed. Returns false
  // only when a write was needed and failed.
  bool SaveIfChanged(const std::string& dbf_path);

  std::size_t AddContactRows(const std::string& dbf_path, PhoneBookList& rows) override;
  void SaveContacts(const std::string& dbf_path) override;

 private:
  void Load(const std::string& dbf_path);

  void Remember();

  std::optional<ContactList> list_;
  // The list's change count when it held what the table holds (ContactList::changes): a
  // save is needed once it differs. A copy of the contacts would double their memory.
  std::optional<std::uint64_t> saved_;
};

}  // namespace tavoli
