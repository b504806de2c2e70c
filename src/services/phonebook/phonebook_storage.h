// Reading and writing whole phonebook storages, and the single-entry operations of the item
// dialogs, over the commands of phonebook_commands.h.
//
//   PhonebookAccess access{connection, state, caps, &contacts};
//   ReadStorage(access, phone_list, kStorageSM);      // AT+CPBR=1, 2, ... until all are found
//   WriteStorage(access, &phone_list, kStorageSM, /*only_changed=*/true, IndexRange{});
//
// The contacts (storage AD) are no AT phonebook: they travel as vCards, and the code that
// keeps them implements ContactStorage; without one, AD is neither read nor written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "link/connection.h"
#include "services/binary_objects.h"
#include "services/phonebook/phonebook_list.h"
#include "services/storage_state.h"

namespace tavoli {

class PhoneLink;

// Storage AD as the phonebook roads see it.
class ContactStorage {
 public:
  virtual ~ContactStorage() = default;
  // Reads the phone's cards into the contacts, adds one row of storage AD per card to `list`
  // and sets used and total of AD in `state` (StartRead has been called; this calls
  // FinishRead).
  virtual void Read(PhoneBookList& list, PhoneBookState& state) = 0;
  // Writes the rows of storage AD in `list` that ShouldWriteEntry passes as cards, each made
  // from its contact. Returns false when a card could not be written.
  virtual bool Write(PhoneBookList& list, bool only_changed, const IndexRange& range) = 0;
  // Erases the card at `index`; true when the phone took the erase.
  virtual bool Erase(int index) = 0;
};

// What the storage roads work with: the connection (its link and its busy box), what is
// known of the storages, the phone's object kinds, and the contacts (may be null).
struct PhonebookAccess {
  Connection& connection;
  PhoneBookState& state;
  BinaryObjectCaps& caps;
  ContactStorage* contacts = nullptr;

  PhoneLink& link() const { return connection.link(); }
};

// Returns the longest name `storage` takes (the last field of AT+CPBW=?), asked once a run
// of a connected phone and kept in the state; 0 when it is not known (no connection, the
// contacts, a storage the phone will not select). Errors are not shown: the answer only
// narrows what a dialog lets the user type.
int StorageNameLength(const PhonebookAccess& access, int storage);

// The progress texts: "SM 12/150" while reading (code, found, used; at most 15 characters)
// and "SM 7/250-3" while writing (code, index, total, written; at most 20).
std::string ReadProgressText(std::string_view code, int found, int used);
std::string WriteProgressText(std::string_view code, int index, int total, int written);

// Reads storage `storage` into `list`: selects it, asks its counts and reads position after
// position until every used one is found, the last position is read, the phone stops
// answering (a time-out or a lost device), or Esc is pressed. What was read stays in the
// list; the storage counts as read from the start, and the state remembers how far the
// reading got, so that a later sending never deletes positions it did not see. AD goes to
// the contacts.
void ReadStorage(const PhonebookAccess& access, PhoneBookList& list, int storage);

// Reads `storage` inside the busy box unless it is no storage, the phone lacks it, or it was
// read already. Returns whether it read it (the view's "something was read").
bool ReadStorageIfNeeded(const PhonebookAccess& access, PhoneBookList& list, int storage);

// Writes the entries of `storage` in `list` to the phone: every changed one (or every one
// when not `only_changed`) inside `range`, clearing its changed mark; positions the list
// holds nothing for are deleted when sending all, or up to the phone's used count when
// sending only changed ones, but only inside `range` and as far as the last reading of the
// storage got. Returns false when the phone does not have `storage` selected afterwards or
// would not tell its counts (nothing is written then), when a write or a delete was refused,
// when the phone stopped answering, or when Esc stopped the loop (what was done stays done). A
// storage the phone refuses to select shows "Požadovaný zoznam nie je podporovaný"; with no list
// nothing is written.
bool WriteStorage(const PhonebookAccess& access, PhoneBookList* list, int storage,
                  bool only_changed, const IndexRange& range);

// After the item dialog changed `entry`: selects its storage and writes it when the phone
// then has that storage selected. Returns whether it was written.
bool WriteEntryChecked(const PhonebookAccess& access, const PhoneBookEntry& entry);

// The delete command: the card at `index` for AD, otherwise the position when the phone has
// `storage` selected and `index` is within its total. Returns whether it was deleted.
bool DeleteEntryAt(const PhonebookAccess& access, int storage, int index);

}  // namespace tavoli
