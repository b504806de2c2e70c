// The contacts in memory and the table file they are kept in.
//
//   ContactList contacts = OpenContactList(settings.local_dbf_path, /*recreate=*/false);
//   LoadContacts(contacts);                       // every record whose INDEX is a number
//   std::int32_t record = FindContactRecord(contacts, 7);
//   std::string mobile = ReadContactField(contacts, record, kContactTelCell);
//   DeleteContact(contacts, 7);                   // blanks the INDEX of its record
//   SaveContacts(contacts);                       // every contact into its record
//
// The list is sorted by display name (bytes compared) and then by index, and holds at most
// one contact per index. A contact gets its record number when it is saved; records of
// contacts that left the list stay in the file as they are. Deleted records are only blanked,
// so the file grows with every deletion.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/contacts/contact_record.h"
#include "data/contacts/contact_table_index.h"
#include "services/ordered_collection.h"

namespace tavoli {

// The highest index a contact may have: indexes are 16-bit.
inline constexpr int kContactIndexMax = 32767;

// The contacts' order as their collection takes it: display name (bytes compared), then index.
struct ContactOrder {
  struct Key {};
  Key KeyOf(const ContactRecord&) const { return {}; }
  bool Less(const Key&, const ContactRecord& a, const Key&, const ContactRecord& b) const {
    // One comparison of the names: a table's worth of contacts is sorted at every load.
    if (const int names = a.display_name.compare(b.display_name); names != 0) return names < 0;
    return a.index < b.index;
  }
};

// The contacts' duplicate rule: one contact per index, an index within 0 … kContactIndexMax.
class OneContactPerIndex {
 public:
  OneContactPerIndex() : held_(kContactIndexMax + 1, false) {}
  bool Holds(int index) const {
    return index >= 0 && index <= kContactIndexMax && held_[static_cast<std::size_t>(index)];
  }
  bool Admits(const ContactRecord& c) const {
    return c.index >= 0 && c.index <= kContactIndexMax && !Holds(c.index);
  }
  void Added(const ContactRecord& c) { held_[static_cast<std::size_t>(c.index)] = true; }
  void Removed(const ContactRecord& c) { held_[static_cast<std::size_t>(c.index)] = false; }
  void Cleared() { std::fill(held_.begin(), held_.end(), false); }

 private:
  std::vector<bool> held_;  // by index: whether the list holds a contact with it
};

class ContactList {
  using Contacts = OrderedCollection<ContactRecord, ContactOrder, OneContactPerIndex>;

 public:
  explicit ContactList(std::string table_path);

  const std::string& table_path() const { return table_index_.table_path(); }

  using const_iterator = Contacts::const_iterator;
  std::size_t size() const { return contacts_.size(); }
  bool empty() const { return contacts_.empty(); }
  const_iterator begin() const { return contacts_.begin(); }
  const_iterator end() const { return contacts_.end(); }
  const ContactRecord& operator[](std::size_t position) const { return contacts_[position]; }

  // Puts the contact where the order wants it. Returns false, and keeps the list as it was,
  // when the list already holds a contact with that index or the index is outside
  // 0 … kContactIndexMax.
  bool Insert(ContactRecord contact);
  // The same for many contacts at once, sorted once at the end; returns how many went in.
  std::size_t InsertAll(std::vector<ContactRecord> contacts);
  std::size_t InsertAll(std::vector<std::unique_ptr<ContactRecord>> contacts);
  // Returns the contact with that index, or nullptr.
  const ContactRecord* FindByIndex(int index) const;
  // Removes the contact with that index; false when there is none.
  bool Remove(int index);
  // Puts `contact` in place of the one with its index, moved to where it now sorts; false
  // (and nothing changes) when there is none.
  bool Replace(ContactRecord contact);
  void Clear();
  // Gives the contact at `position` its record in the table (not a sort key).
  void SetRecordNumber(std::size_t position, std::int32_t record_number);

  // The table's LastError at the last LoadContacts (kDbfDamaged, say), 0 when it loaded.
  int load_error() const { return load_error_; }
  void set_load_error(int error) { load_error_ = error; }
  // Counts the changes of the contacts (a record number given is none), so that a holder can
  // tell whether they changed without a copy of them: the count grows with every change,
  // and a list given other contents by assignment counts a change too.
  std::uint64_t changes() const { return changes_.count; }

  // The records holding a contact that the last LoadContacts did not take (see there).
  std::size_t left_out() const { return left_out_; }
  void set_left_out(std::size_t records) { left_out_ = records; }

  // The lookup of the table this list belongs to.
  ContactTableIndex& table_index() { return table_index_; }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // The position of the contact with that index, or kNone.
  std::size_t PositionOf(int index) const;

  struct ChangeCount {
    std::uint64_t count = 0;
    ChangeCount() = default;
    ChangeCount(const ChangeCount&) = default;
    ChangeCount& operator=(const ChangeCount& other) {
      count = std::max(count, other.count) + 1;
      return *this;
    }
  };

  // The contacts changed: the look-up by index is made again, the change counted.
  void Changed() {
    positions_valid_ = false;
    ++changes_.count;
  }

  Contacts contacts_;
  ChangeCount changes_;
  // By index: the contact's position, rebuilt on the first look-up after the order changed.
  mutable std::vector<std::size_t> position_;
  mutable bool positions_valid_ = false;
  int load_error_ = 0;
  std::size_t left_out_ = 0;
  ContactTableIndex table_index_;
};

// Returns an empty list for the table at `path`. A new empty table is created there when
// `recreate` is set (replacing the old one) or when the file does not exist. A file that
// exists but cannot be read as a table is left alone: it may be the user's data.
ContactList OpenContactList(const std::string& path, bool recreate);

// Replaces the list's contents by every table record whose INDEX is a decimal number within
// 0 … kContactIndexMax, the first record of an index winning. The contacts have no record
// number until they are saved. The records left out although their INDEX is not blank (a
// deleted contact's is) are counted in the list's left_out: a second record of an index, an
// INDEX out of that range or no number; they stay in the table as they are. Returns false (and
// leaves the list empty, with the table's error as its load_error) when the table cannot be
// opened.
bool LoadContacts(ContactList& list);

// Returns what the front ends say when the table at `path` could not be loaded with `error`
// (a LastError of the table engine), in cp1250: "Tabuľka kontaktov je poškodená (chyba 47):
// /home/jana/TAVOLI.DBF"; empty for 0.
std::string ContactTableErrorText(const std::string& path, int error);

// Writes every contact into the table: a contact without a record number takes the first
// record with its INDEX, else gets a new record. Returns false when the table could not be
// opened or a record could not be written.
bool SaveContacts(ContactList& list);

// Returns the record number of the contact with `index`, 0 when the table has none.
std::int32_t FindContactRecord(ContactList& list, int index);

// Returns field 1-14 of a table record in cp1250 without trailing blanks; empty for another
// field number or a record beyond the table.
std::string ReadContactField(ContactList& list, std::int32_t record_number, int field);

// Returns the contact kept in a table record, with `index` and that record number.
ContactRecord ContactFromTable(ContactList& list, std::int32_t record_number, int index);

// Returns the lowest index 1, 2, 3, … that no table record has as its INDEX.
int FreeContactIndex(ContactList& list);

// Removes the contact with `index` from the list and blanks the INDEX of its table record,
// which is skipped from then on. Returns false when the record could not be written.
bool DeleteContact(ContactList& list, int index);

// Returns whether a text is a decimal index a contact may have: digits only (blanks around
// them allowed), at most kContactIndexMax. Sets `index` when it is.
bool ParseContactIndex(std::string_view text, int& index);

}  // namespace tavoli
