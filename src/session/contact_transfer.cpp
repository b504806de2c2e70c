#include "session/contact_transfer.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "data/contacts/contact_marks.h"
#include "data/contacts/contact_rows.h"
#include "data/contacts/contact_table.h"
#include "data/dbf_table.h"
#include "data/vcard.h"
#include "services/storage_table.h"
#include "texts/cp1250.h"
#include "texts/message_text.h"
#include "texts/user_interface.h"

namespace tavoli {
namespace {

constexpr int kMessageFileNotCreated = 33;  // "Súbor nie je možné vytvoriť"

// Puts a new table holding `contacts` in place of the list's table: it is written beside the
// old one and renamed over it, so an interruption leaves the old table whole. On success the
// list holds the contacts with their record numbers; on failure `why` says what went wrong.
bool ReplaceTableWith(ContactList& list, std::vector<ContactRecord> contacts, std::string& why) {
  const std::string path = DbfFileName(list.table_path());
  const std::string staged_path = path + ".new";
  // A writer that has the old table open holds its lock; its work must not vanish under it.
  DbfTable old_table;
  old_table.Open(path, DbfMode::Update);
  // A damaged table, or a file that is no table, may hold the user's records: it is left
  // alone rather than replaced.
  const int error = old_table.LastError();
  if (error != 0 && error != kDbfFileMissing) {
    why = ContactTableErrorText(path, error);
    return false;
  }

  ContactList staged(staged_path);
  staged.InsertAll(std::move(contacts));
  const bool written = CreateContactTable(staged_path) && SaveContacts(staged) &&
                       std::rename(staged_path.c_str(), path.c_str()) == 0;
  if (!written) {
    std::remove(staged_path.c_str());
    why = std::string(MessageText(kMessageFileNotCreated)) + ": " + path;
    return false;
  }
  std::vector<ContactRecord> saved(staged.begin(), staged.end());
  list.Clear();
  list.table_index().Invalidate();
  list.InsertAll(std::move(saved));
  return true;
}

// The index a PC-only contact moves to when a phone card took its own: the next one after it
// that no card and no other kept contact has, within the phone's indexes where one is free
// (so a later sending can write it), else anywhere a contact may be.
int NextFreeIndex(int from, const VCardIndexRange& range, const std::set<int>& taken) {
  for (int i = std::max(from + 1, range.lowest); i <= range.highest; ++i) {
    if (!taken.contains(i)) return i;
  }
  for (int i = range.lowest; i < from && i <= range.highest; ++i) {
    if (!taken.contains(i)) return i;
  }
  for (int i = std::max(range.highest + 1, 1); i <= kContactIndexMax; ++i) {
    if (!taken.contains(i)) return i;
  }
  return -1;
}

// The contacts of `list` marked as created or changed on the PC, with the index each keeps:
// its own, or the next free one where a phone card (or another kept contact) has it.
std::vector<ContactRecord> PcOnlyContacts(const ContactList& list, const ContactList& cards,
                                          const VCardIndexRange& range) {
  std::set<int> taken;
  for (const ContactRecord& card : cards) taken.insert(card.index);
  const std::set<int> marks = LoadPcChanged(list.table_path());
  std::vector<ContactRecord> kept;
  // Those that keep their own index first, so a moved one cannot take another's place.
  for (const int index : marks) {
    if (list.FindByIndex(index) != nullptr && !taken.contains(index)) taken.insert(index);
  }
  for (const int index : marks) {
    const ContactRecord* contact = list.FindByIndex(index);
    if (contact == nullptr) continue;
    ContactRecord copy = *contact;
    copy.record_number = -1;
    if (cards.FindByIndex(index) != nullptr) {
      const int moved = NextFreeIndex(index, range, taken);
      if (moved < 0) continue;
      taken.insert(moved);
      copy.index = static_cast<std::int16_t>(moved);
    }
    kept.push_back(std::move(copy));
  }
  return kept;
}

}  // namespace

std::string KeptContactsText(int kept) {
  return std::string("Kontakty len v PC ponechané: "_cp) + std::to_string(kept);
}

ContactReadResult ReadContactsFromPhone(ContactList& list, VCardObjectStore& store, PhoneLink& link,
                                        PhoneBookList& rows) {
  UserInterface& ui = link.ui();
  ContactReadResult result;
  const std::optional<VCardIndexRange> range = store.Indexes();
  if (!range) return result;
  result.size = range->highest - range->lowest + 1;

  link.ClearBreak();
  ContactList cards(list.table_path());
  std::string bytes;
  result.outcome = ContactReadOutcome::kComplete;
  for (int i = range->lowest; i <= range->highest; ++i) {
    link.ShowProgress(std::to_string(i) + "/" + std::to_string(range->highest));
    // A slot the phone refuses is no reason for a box in the middle of the reading.
    const bool boxes = ui.error_boxes_enabled();
    ui.set_error_boxes_enabled(false);
    const bool answered = store.Read(i, kVCardObjectCapacity, bytes);
    ui.set_error_boxes_enabled(boxes);
    if (!answered) {
      result.outcome = ContactReadOutcome::kPhoneSilent;
      break;
    }
    ParsedVCard parsed = ParseVCard(bytes);
    if (parsed.began) {
      parsed.contact.index = static_cast<std::int16_t>(i);
      cards.Insert(std::move(parsed.contact));
    }
    if (link.BreakPressed()) {
      if (i < range->highest) result.outcome = ContactReadOutcome::kBroken;
      break;
    }
  }
  result.read = static_cast<int>(cards.size());
  ContactsToPhonebookRows(cards, rows);
  if (result.outcome != ContactReadOutcome::kComplete) return result;

  // Contacts made or changed on the PC since the last read or sending are not on the phone
  // yet: they stay, beside the phone's cards, and stay marked until they are sent.
  std::vector<ContactRecord> kept = PcOnlyContacts(list, cards, *range);
  std::vector<ContactRecord> contacts(cards.begin(), cards.end());
  std::set<int> marks;
  for (const ContactRecord& contact : kept) {
    marks.insert(contact.index);
    PhoneBookEntry row = ContactRow(contact);
    row.changed = true;
    rows.Insert(std::move(row));
    contacts.push_back(contact);
  }
  std::string why;
  if (!ReplaceTableWith(list, std::move(contacts), why)) {
    result.outcome = ContactReadOutcome::kTableNotWritten;
    ui.ShowError(why);
    return result;
  }
  SavePcChanged(list.table_path(), marks);
  result.kept = static_cast<int>(kept.size());
  if (result.kept > 0) ui.ShowNotice(KeptContactsText(result.kept));
  return result;
}

namespace {

bool SendCard(ContactList& list, VCardObjectStore& store, int index) {
  const std::int32_t record = FindContactRecord(list, index);
  if (record <= 0) return false;
  return store.Write(index, WriteVCard(ContactFromTable(list, record, index)));
}

}  // namespace

bool SendContact(ContactList& list, VCardObjectStore& store, int index) {
  if (!SendCard(list, store, index)) return false;
  ForgetPcChanged(list.table_path(), {index});
  return true;
}

bool SendContactsToPhone(ContactList& list, VCardObjectStore& store, PhoneLink& link,
                         PhoneBookList& rows, bool only_changed, const IndexRange& range) {
  struct Row {
    int index;
    std::size_t position;
  };
  std::vector<Row> contact_rows;
  for (std::size_t position = 0; position < rows.size(); ++position) {
    if (rows[position].storage == kStorageAD)
      contact_rows.push_back({rows[position].index, position});
  }
  std::stable_sort(contact_rows.begin(), contact_rows.end(),
                   [](const Row& a, const Row& b) { return a.index < b.index; });

  link.ClearBreak();
  bool all_taken = true;
  int written = 0;
  std::set<int> sent;
  const std::string count = std::to_string(contact_rows.size());
  for (std::size_t k = 0; k < contact_rows.size(); ++k) {
    const Row& row = contact_rows[k];
    if (only_changed && !rows[row.position].changed) continue;
    if (!range.Contains(row.index)) continue;
    link.ShowProgress(std::string(StorageCode(kStorageAD)) + " " + std::to_string(k + 1) + "/" +
                      count + "-" + std::to_string(written));
    if (FindContactRecord(list, row.index) > 0) {
      if (SendCard(list, store, row.index)) {
        rows.SetChanged(row.position, false);
        sent.insert(row.index);
        ++written;
      } else {
        all_taken = false;
      }
    }
    if (link.BreakPressed()) break;
  }
  // What the phone took is on it now: a later read may replace it.
  ForgetPcChanged(list.table_path(), sent);
  return all_taken;
}

}  // namespace tavoli
