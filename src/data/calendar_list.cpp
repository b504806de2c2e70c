#include "data/calendar_list.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace tavoli {

std::array<std::uint64_t, 3> CalendarList::KeyOf(const CalendarEntry& entry) {
  static_assert(kCalendarDateTimeMax == 20, "the key holds 7 + 8 + 5 bytes of the start");
  unsigned char bytes[24] = {};
  bytes[0] = static_cast<unsigned char>(entry.repetition);
  const std::size_t length = std::min(entry.start.size(), kCalendarDateTimeMax);
  std::memcpy(bytes + 1, entry.start.data(), length);
  bytes[21] = static_cast<unsigned char>(length);
  bytes[22] = static_cast<unsigned char>(entry.index >> 8);
  bytes[23] = static_cast<unsigned char>(entry.index & 0xFF);
  std::array<std::uint64_t, 3> key;
  std::memcpy(key.data(), bytes, sizeof bytes);
  if constexpr (std::endian::native == std::endian::little) {
    for (std::uint64_t& word : key) word = __builtin_bswap64(word);  // first byte most significant
  }
  return key;
}

CalendarList::CalendarList(const CalendarList& other)
    : sorted_(0), weekday_format_(other.weekday_format_), vacated_slots_(other.vacated_slots_) {
  other.Settle();
  records_.reserve(other.records_.size());
  for (const Record& r : other.records_) {
    records_.push_back({r.key, std::make_unique<CalendarEntry>(*r.entry)});
  }
  sorted_ = records_.size();
}

CalendarList& CalendarList::operator=(const CalendarList& other) {
  if (this != &other) *this = CalendarList(other);
  return *this;
}

CalendarList::CalendarList(CalendarList&& other) noexcept { *this = std::move(other); }

CalendarList& CalendarList::operator=(CalendarList&& other) noexcept {
  if (this == &other) return *this;
  records_ = std::move(other.records_);
  sorted_ = other.sorted_;
  weekday_format_ = other.weekday_format_;
  vacated_slots_ = std::move(other.vacated_slots_);
  other.Clear();  // a moved-from list is an empty one
  return *this;
}

CalendarList::const_iterator CalendarList::begin() const {
  Settle();
  return const_iterator(records_.cbegin());
}

CalendarList::const_iterator CalendarList::end() const {
  Settle();
  return const_iterator(records_.cend());
}

const CalendarEntry& CalendarList::operator[](std::size_t position) const {
  Settle();
  return *records_.at(position).entry;
}

bool CalendarList::Insert(CalendarEntry entry) {
  if (records_.size() >= kMaxEntries) return false;
  const std::array<std::uint64_t, 3> key = KeyOf(entry);
  records_.push_back({key, std::make_unique<CalendarEntry>(std::move(entry))});
  return true;
}

CalendarEntry CalendarList::Take(std::size_t position) {
  Settle();
  CalendarEntry entry = std::move(*records_.at(position).entry);
  records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(position));
  sorted_ = records_.size();
  return entry;
}

void CalendarList::Delete(std::size_t position) { NoteVacatedSlot(Take(position).index); }

void CalendarList::Clear() {
  records_.clear();
  sorted_ = 0;
  weekday_format_ = false;
  vacated_slots_.clear();
}

void CalendarList::Settle() const {
  if (sorted_ == records_.size()) return;
  const auto middle = records_.begin() + static_cast<std::ptrdiff_t>(sorted_);
  // Both steps are stable: among equal keys the earlier insert stays first.
  const auto before = [](const Record& a, const Record& b) { return a.key < b.key; };
  std::stable_sort(middle, records_.end(), before);
  std::inplace_merge(records_.begin(), middle, records_.end(), before);
  sorted_ = records_.size();
}

int FindCalendarIndex(const CalendarList& list, int index) {
  int position = 0;
  for (const CalendarEntry& e : list) {
    if (e.index == index) return position;
    ++position;
  }
  return -1;
}

std::optional<std::uint16_t> FreeCalendarIndex(const CalendarList& list, CalendarSlotRange range) {
  // Slot 0 stands for "a new entry" in the dialog, so automatic slots start at 1.
  const int first = std::max<int>(range.lowest, 1);
  if (range.highest < first) return std::nullopt;
  std::vector<bool> used(static_cast<std::size_t>(range.highest - first + 1));
  for (const CalendarEntry& e : list) {
    if (e.index >= first && e.index <= range.highest) used[e.index - first] = true;
  }
  const auto free_slot = std::find(used.begin(), used.end(), false);
  if (free_slot == used.end()) return std::nullopt;
  return static_cast<std::uint16_t>(first + (free_slot - used.begin()));
}

}  // namespace tavoli
