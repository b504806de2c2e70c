#include "data/contacts/contact_table_index.h"

#include <algorithm>

#include "data/contacts/contact_record.h"
#include "data/dbf_table.h"

namespace tavoli {
namespace {

std::string IndexKey(std::string_view text) {
  return std::string(TrimBlanks(text).substr(0, kContactIndexTextMax));
}

}  // namespace

void ContactTableIndex::Build() {
  entries_.clear();
  built_ = true;
  DbfTable table;
  table.Open(path_, DbfMode::ReadOnly);
  if (table.LastError() != 0) return;
  const std::int64_t count = table.RecordCount();
  entries_.reserve(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
  for (std::int64_t record = 1; record <= count && record <= INT32_MAX; ++record) {
    table.GoTo(record);
    table.ReadRecord();
    if (table.LastError() != 0) break;
    std::string key = IndexKey(table.GetField(kContactIndex));
    if (!key.empty()) entries_.emplace_back(std::move(key), static_cast<std::int32_t>(record));
  }
  // Sorting by text and then by record puts the first record of an INDEX first.
  std::sort(entries_.begin(), entries_.end());
}

std::int32_t ContactTableIndex::Find(std::string_view index_text) {
  if (!built_) Build();
  const std::string key = IndexKey(index_text);
  if (key.empty()) return 0;
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                   [](const std::pair<std::string, std::int32_t>& entry,
                                      const std::string& k) { return entry.first < k; });
  return it != entries_.end() && it->first == key ? it->second : 0;
}

std::string ContactTableIndex::ReadField(std::int32_t record, int field) {
  if (field < 1 || field > kContactFieldCount || record < 1) return {};
  if (record != cached_record_) {
    DbfTable table;
    table.Open(path_, DbfMode::ReadOnly);
    if (table.LastError() != 0 || record > table.RecordCount()) return {};
    table.GoTo(record);
    table.ReadRecord();
    if (table.LastError() != 0) return {};
    for (int n = 1; n <= kContactFieldCount; ++n) {
      cached_fields_[n - 1] = FromContactTableBytes(table.GetFieldTrimmed(n));
    }
    cached_record_ = record;
  }
  return cached_fields_[field - 1];
}

void ContactTableIndex::Invalidate() {
  built_ = false;
  entries_.clear();
  cached_record_ = 0;
}

}  // namespace tavoli
