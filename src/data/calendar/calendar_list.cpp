/*
 * Keeps the entries in an ordered collection driven by a packed sort key, and beside them a flag
 * and the set of slots emptied since the last send. Deletion passes through the checked removal
 * and then records the slot, while moves and clearing reset all three parts together. The two
 * lookups at the end walk the list from the front, so their cost grows with its length.
 */
#include "data/calendar/calendar_list.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace tavoli {

CalendarKeyedOrder::Key CalendarKeyedOrder::KeyOf(const CalendarEntry& entry) const {
  static_assert(kCalendarDateTimeMax == 20, "the key holds 7 + 8 + 5 bytes of the start");
  unsigned char bytes[24] = {};
  bytes[0] = static_cast<unsigned char>(entry.repetition);
  // The copy is cut at 20 bytes so that it stays inside bytes 1 to 20 of the zeroed buffer; a
  // shorter start leaves zeros behind it.
  const std::size_t length = std::min(entry.start.size(), kCalendarDateTimeMax);
  std::memcpy(bytes + 1, entry.start.data(), length);
  bytes[21] = static_cast<unsigned char>(length);
  // High byte first, so index 258 is stored as 1, 2 and sorts after 255, stored as 0, 255.
  bytes[22] = static_cast<unsigned char>(entry.index >> 8);
  bytes[23] = static_cast<unsigned char>(entry.index & 0xFF);
  std::array<std::uint64_t, 3> key;
  std::memcpy(key.data(), bytes, sizeof bytes);
  if constexpr (std::endian::native == std::endian::little) {
    for (std::uint64_t& word : key) word = __builtin_bswap64(word);  // first byte most significant
  }
  return key;
}

CalendarList::CalendarList(CalendarList&& other) noexcept
    : entries_(std::move(other.entries_)),
      weekday_format_(other.weekday_format_),
      vacated_slots_(std::move(other.vacated_slots_)) {
  // A moved-from container may hold anything and the flag was merely copied, so the source is
  // emptied explicitly.
  other.Clear();
}

CalendarList& CalendarList::operator=(CalendarList&& other) noexcept {
  // Without this test a self-assignment would end in Clear() and lose the entries.
  if (this == &other) return *this;
  entries_ = std::move(other.entries_);
  weekday_format_ = other.weekday_format_;
  vacated_slots_ = std::move(other.vacated_slots_);
  other.Clear();
  return *this;
}

const CalendarEntry& CalendarList::operator[](std::size_t position) const {
  if (position >= entries_.size()) throw std::out_of_range("calendar position past the end");
  return entries_[position];
}

CalendarEntry CalendarList::Take(std::size_t position) {
  if (position >= entries_.size()) throw std::out_of_range("calendar position past the end");
  return entries_.Take(position);
}

// Take checks the position first, so a bad one throws before any slot is noted.
void CalendarList::Delete(std::size_t position) { NoteVacatedSlot(Take(position).index); }

void CalendarList::Clear() {
  entries_.Clear();
  weekday_format_ = false;
  vacated_slots_.clear();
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
  // This also keeps the size computed below from going negative: the range 0 to 0 gives first = 1
  // and ends here.
  if (range.highest < first) return std::nullopt;
  std::vector<bool> used(static_cast<std::size_t>(range.highest - first + 1));
  for (const CalendarEntry& e : list) {
    // Entries outside the range are passed over, as their index would fall outside `used`. With
    // range 1 to 5 and slots 1, 2 and 4 taken, the search below returns 3.
    if (e.index >= first && e.index <= range.highest) used[e.index - first] = true;
  }
  const auto free_slot = std::find(used.begin(), used.end(), false);
  if (free_slot == used.end()) return std::nullopt;
  return static_cast<std::uint16_t>(first + (free_slot - used.begin()));
}

}  // namespace tavoli
