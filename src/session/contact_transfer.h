// The address book between the contacts table and the phone's vCard objects: the "AD" branch
// of reading and sending the phonebooks, and the card sent after the contact dialog.
//
//   ContactReadResult read = ReadContactsFromPhone(contacts, store, link, phone_list);
//   state.used[kStorageAD] = read.read;  state.total[kStorageAD] = read.size;
//   SendContactsToPhone(contacts, store, link, local.entries, /*only_changed=*/true, range);
//
// The table is replaced only by a read that went through every index: Esc or a phone that
// stops answering half way leaves the table and the list as they were. A row's changed mark
// is cleared only once its card was written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/contacts/contact_list.h"
#include "data/vcard_object_store.h"
#include "link/phone_link.h"
#include "services/phonebook/phonebook_list.h"
#include "services/storage_state.h"

namespace tavoli {

enum class ContactReadOutcome {
  kComplete,         // every index was read; the list and the table now hold the phone's cards
  kNoVCards,         // the phone keeps no vCard objects; nothing was read
  kBroken,           // Esc before the last index
  kPhoneSilent,      // the phone stopped answering (a time-out, a pulled cable)
  kTableNotWritten,  // every index was read, but the new table could not be written
};

struct ContactReadResult {
  ContactReadOutcome outcome = ContactReadOutcome::kNoVCards;
  int read = 0;  // cards read in this run: the storage's used count
  int size = 0;  // indexes the phone has for cards: the storage's total
  int kept = 0;  // contacts made or changed on the PC since the last read or sending, kept
};

// The summary of a read that kept PC-only contacts: "Kontakty len v PC ponechané: 2".
std::string KeptContactsText(int kept);

// Reads every card index of the phone (progress "i/highest", Esc stops) and adds a row per
// card read to `rows`. Only when every index was read does the list become these cards and
// the table file is replaced by them (written beside it, then renamed over it); otherwise
// the list and the table stay as they were. The contacts marked as made or changed on the
// PC (contact_marks.h) stay too, as rows marked changed: one whose index a card has moves to
// the next free index; one notice says how many were kept. A damaged table is not replaced.
ContactReadResult ReadContactsFromPhone(ContactList& list, VCardObjectStore& store, PhoneLink& link,
                                        PhoneBookList& rows);

// Writes the table's contact `index` to the phone as the card at that index. Returns false
// when the table has no such contact or the phone did not take the card.
bool SendContact(ContactList& list, VCardObjectStore& store, int index);

// Sends the rows of storage AD in ascending index order: those marked changed (or all when
// not `only_changed`) whose index lies in `range` (every index for an unlimited one) and
// whose contact is in the table. Progress "AD position/rows-written"; Esc stops. Returns
// false when the phone refused a card; that row keeps its changed mark, so it is sent again.
bool SendContactsToPhone(ContactList& list, VCardObjectStore& store, PhoneLink& link,
                         PhoneBookList& rows, bool only_changed, const IndexRange& range = {});

}  // namespace tavoli
