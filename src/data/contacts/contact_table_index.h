// The lookup from a contact's INDEX text to its record in the contacts table, with the field
// values of the last record read, so that the contact card and the dialog can read one field
// after the other without reading the file each time.
//
//   ContactTableIndex index(settings.local_dbf_path);
//   std::int32_t record = index.Find("7");            // 0 when no record has INDEX 7
//   std::string mobile = index.ReadField(record, kContactTelCell);
//   std::string name = index.ReadField(record, kContactDisplay);   // no second file read
//
// The lookup is built on first use by reading the INDEX of every record: blank values are
// skipped, and of two records with the same INDEX the first one counts. Whoever writes the
// table calls Invalidate, so the next use reads it again; a stale lookup would send a card
// to the wrong record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/contacts/contact_table.h"

namespace tavoli {

// The longest INDEX text the lookup compares.
inline constexpr std::size_t kContactIndexTextMax = 32;

class ContactTableIndex {
 public:
  explicit ContactTableIndex(std::string table_path) : path_(std::move(table_path)) {}

  // Returns the record number (from 1) of the first record whose INDEX, with the blanks
  // around it removed, is `index_text`; 0 when there is none or the table cannot be read.
  std::int32_t Find(std::string_view index_text);
  // Returns whether some record has that INDEX text.
  bool Contains(std::string_view index_text) { return Find(index_text) > 0; }

  // Returns field `field` (1-14) of record `record` in cp1250 without trailing blanks;
  // empty for another field number or a record that is not in the table.
  std::string ReadField(std::int32_t record, int field);

  // Forgets the lookup and the cached record.
  void Invalidate();

  const std::string& table_path() const { return path_; }

 private:
  void Build();

  std::string path_;
  bool built_ = false;
  std::vector<std::pair<std::string, std::int32_t>> entries_;  // by text, then record
  std::int32_t cached_record_ = 0;                             // 0: nothing cached
  std::array<std::string, kContactFieldCount> cached_fields_;
};

}  // namespace tavoli
