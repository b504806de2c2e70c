#include "data/contacts/contact_list.h"

#include <algorithm>
#include <unordered_map>

#include "data/contacts/contact_marks.h"
#include "data/contacts/contact_table.h"
#include "data/dbf_table.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

// Opens the table for writing, creating it first when the file is missing.
void OpenForWriting(DbfTable& table, const std::string& path) {
  table.Open(path, DbfMode::UpdateAppend);
  if (table.LastError() == kDbfFileMissing && CreateContactTable(path)) {
    table.Open(path, DbfMode::UpdateAppend);
  }
}

// Reads record `record` into the buffer; false when it is not in the table.
bool ReadAt(DbfTable& table, std::int64_t record) {
  if (record < 1 || record > table.RecordCount()) return false;
  table.GoTo(record);
  if (table.LastError() != 0) return false;
  table.ReadRecord();
  return table.LastError() == 0;
}

bool WriteAt(DbfTable& table, std::int64_t record) {
  table.GoTo(record);
  if (table.LastError() != 0) return false;
  table.WriteRecord();
  return table.LastError() == 0;
}

}  // namespace

ContactList::ContactList(std::string table_path) : table_index_(std::move(table_path)) {}

std::size_t ContactList::PositionOf(int index) const {
  if (!contacts_.duplicates().Holds(index)) return kNone;
  if (!positions_valid_) {
    position_.assign(kContactIndexMax + 1, kNone);
    std::size_t p = 0;
    for (const ContactRecord& contact : contacts_) {
      position_[static_cast<std::size_t>(contact.index)] = p++;
    }
    positions_valid_ = true;
  }
  return position_[static_cast<std::size_t>(index)];
}

bool ContactList::Insert(ContactRecord contact) {
  if (contacts_.Insert(std::move(contact)) == nullptr) return false;
  Changed();
  return true;
}

std::size_t ContactList::InsertAll(std::vector<ContactRecord> contacts) {
  Changed();
  return contacts_.InsertAll(std::move(contacts));
}

std::size_t ContactList::InsertAll(std::vector<std::unique_ptr<ContactRecord>> contacts) {
  Changed();
  return contacts_.InsertAll(std::move(contacts));
}

const ContactRecord* ContactList::FindByIndex(int index) const {
  const std::size_t position = PositionOf(index);
  return position == kNone ? nullptr : &contacts_[position];
}

bool ContactList::Remove(int index) {
  const std::size_t position = PositionOf(index);
  if (position == kNone) return false;
  contacts_.Erase(position);
  Changed();
  return true;
}

bool ContactList::Replace(ContactRecord contact) {
  const std::size_t position = PositionOf(contact.index);
  if (position == kNone) return false;
  // Most changes leave the display name, and so the place, as it was.
  if (contacts_[position].display_name == contact.display_name) {
    contacts_.MutableAt(position) = std::move(contact);
    ++changes_.count;  // in its place: the look-up by index stays
    return true;
  }
  Changed();
  return contacts_.Replace(position, std::move(contact)) != nullptr;
}

void ContactList::Clear() {
  contacts_.Clear();
  Changed();
}

void ContactList::SetRecordNumber(std::size_t position, std::int32_t record_number) {
  if (position < contacts_.size()) contacts_.MutableAt(position).record_number = record_number;
}

bool ParseContactIndex(std::string_view text, int& index) {
  text = TrimBlanks(text);
  if (text.empty() || text.size() > 5) return false;  // kContactIndexMax has five digits
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > kContactIndexMax) return false;
  index = value;
  return true;
}

ContactList OpenContactList(const std::string& path, bool recreate) {
  ContactList list(path);
  if (recreate) {
    CreateContactTable(path);
  } else {
    DbfTable table;
    table.Open(path, DbfMode::ReadOnly);
    if (table.LastError() == kDbfFileMissing) CreateContactTable(path);
  }
  return list;
}

bool LoadContacts(ContactList& list) {
  list.Clear();
  list.table_index().Invalidate();
  list.set_left_out(0);
  DbfTable table;
  table.Open(list.table_path(), DbfMode::ReadOnly);
  list.set_load_error(table.LastError());
  if (table.LastError() != 0) return false;
  std::size_t left_out = 0;
  // Each contact is made once, on the heap, where the list keeps it.
  std::vector<std::unique_ptr<ContactRecord>> contacts;
  const std::int64_t count = table.RecordCount();
  contacts.reserve(static_cast<std::size_t>(std::min<std::int64_t>(count, kContactIndexMax + 1)));
  for (std::int64_t record = 1; record <= count; ++record) {
    if (!ReadAt(table, record)) break;
    int index = 0;
    const std::string_view index_text = table.GetFieldTrimmedView(kContactIndex);
    if (!ParseContactIndex(index_text, index)) {
      if (!TrimBlanks(index_text).empty()) ++left_out;
      continue;
    }
    auto made = std::make_unique<ContactRecord>();
    ContactRecord& contact = *made;
    contact.index = static_cast<std::int16_t>(index);
    for (int field = kContactRevision; field <= kContactFieldCount; ++field) {
      // Into the contact's own string: no text is made twice.
      std::string& text = *ContactFieldText(contact, field);
      text.assign(table.GetFieldTrimmedView(field));
      for (char& c : text)
        c = static_cast<char>(Cp1250FromContactTable(static_cast<unsigned char>(c)));
    }
    if (contact.revision.size() > kContactRevisionMax) contact.revision.resize(kContactRevisionMax);
    contacts.push_back(std::move(made));
  }
  // InsertAll keeps the first contact of an index, as the records come in file order.
  const std::size_t made = contacts.size();
  left_out += made - list.InsertAll(std::move(contacts));
  list.set_left_out(left_out);
  return true;
}

std::string ContactTableErrorText(const std::string& path, int error) {
  if (error == 0) return {};
  const std::string_view what = error == kDbfDamaged || error == kDbfNotATable
                                    ? "Tabuľka kontaktov je poškodená"_cp
                                    : "Tabuľku kontaktov nie je možné otvoriť"_cp;
  return std::string(what) + " (chyba " + std::to_string(error) + "): " + DbfFileName(path);
}

bool SaveContacts(ContactList& list) {
  DbfTable table;
  OpenForWriting(table, list.table_path());
  list.table_index().Invalidate();
  if (table.LastError() != 0) return false;

  // A contact that has no record yet takes the first record with its INDEX.
  std::unordered_map<int, std::int32_t> record_of_index;
  const std::int64_t count = table.RecordCount();
  for (std::int64_t record = 1; record <= count && record <= INT32_MAX; ++record) {
    if (!ReadAt(table, record)) break;
    int index = 0;
    if (ParseContactIndex(table.GetField(kContactIndex), index)) {
      record_of_index.emplace(index, static_cast<std::int32_t>(record));
    }
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].record_number >= 0) continue;
    const auto found = record_of_index.find(list[i].index);
    if (found != record_of_index.end()) list.SetRecordNumber(i, found->second);
  }

  for (std::size_t i = 0; i < list.size(); ++i) {
    const ContactRecord& contact = list[i];
    // A record number that no longer fits the file (another program rewrote it) is
    // treated as none, so the contact is appended rather than lost.
    const bool existing = contact.record_number > 0 && ReadAt(table, contact.record_number);
    if (!existing) table.BlankRecord();
    table.SetField(kContactIndex, std::to_string(contact.index));
    for (int field = kContactRevision; field <= kContactFieldCount; ++field) {
      const std::string& text = *ContactFieldText(contact, field);
      if (field == kContactRevision && TrimBlanks(text).empty()) continue;
      table.SetField(field, ToContactTableBytes(TrimBlanks(text)));
    }
    if (existing) {
      if (!WriteAt(table, contact.record_number)) return false;
    } else {
      table.Append();
      if (table.LastError() != 0) return false;
      list.SetRecordNumber(i, static_cast<std::int32_t>(table.RecordCount()));
    }
  }
  table.Close();
  return table.LastError() == 0;
}

std::int32_t FindContactRecord(ContactList& list, int index) {
  return list.table_index().Find(std::to_string(index));
}

std::string ReadContactField(ContactList& list, std::int32_t record_number, int field) {
  return list.table_index().ReadField(record_number, field);
}

ContactRecord ContactFromTable(ContactList& list, std::int32_t record_number, int index) {
  ContactRecord contact;
  contact.index = static_cast<std::int16_t>(index);
  contact.record_number = record_number;
  for (int field = kContactRevision; field <= kContactFieldCount; ++field) {
    *ContactFieldText(contact, field) = ReadContactField(list, record_number, field);
  }
  if (contact.revision.size() > kContactRevisionMax) contact.revision.resize(kContactRevisionMax);
  return contact;
}

int FreeContactIndex(ContactList& list) {
  int index = 1;
  while (index < kContactIndexMax && list.table_index().Contains(std::to_string(index))) ++index;
  return index;
}

bool DeleteContact(ContactList& list, int index) {
  list.Remove(index);
  ForgetPcChanged(list.table_path(), {index});
  const std::int32_t record = FindContactRecord(list, index);
  list.table_index().Invalidate();
  if (record <= 0) return true;
  DbfTable table;
  table.Open(list.table_path(), DbfMode::Update);
  if (table.LastError() != 0 || !ReadAt(table, record)) return false;
  table.SetField(kContactIndex, "");
  if (!WriteAt(table, record)) return false;
  table.Close();
  return table.LastError() == 0;
}

}  // namespace tavoli
