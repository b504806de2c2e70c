// The organiser as the calendar view shows it: the entries in order, the weekday-format flag,
// and the slots the user emptied since the last send.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "data/calendar/calendar_entry.h"
#include "services/ordered_collection.h"
#include "texts/cp1250.h"

namespace tavoli {

// The slot numbers the phone offers for organiser objects. Empty when highest < lowest.
struct CalendarSlotRange {
  std::uint16_t lowest = 1;
  std::uint16_t highest = 0;
  bool empty() const { return highest < lowest; }
};

// Shown when no slot of the phone's organiser is free for another entry.
inline constexpr std::string_view kOrganiserFullText = "Plánovač v telefóne je plný!"_cp;

// The order of the organiser as its collection takes it: the sort key packed into three
// words that compare as numbers, most significant first: the repetition code, the start's
// bytes zero-padded to kCalendarDateTimeMax, the start's length (so that of two starts with
// equal padded bytes the shorter comes first), the index. The key is the whole order.
struct CalendarKeyedOrder {
  using Key = std::array<std::uint64_t, 3>;
  Key KeyOf(const CalendarEntry& entry) const;
  bool Less(const Key& a, const CalendarEntry&, const Key& b, const CalendarEntry&) const {
    return a < b;
  }
};

// The entries sorted by repetition code, then start text (its first kCalendarDateTimeMax
// bytes), then index, each ascending, so one-time entries come first. An entry inserted
// after entries that sort equal to it stays after them. References to entries stay valid
// until that entry is taken out or the list is cleared.
class CalendarList {
  using Entries = OrderedCollection<CalendarEntry, CalendarKeyedOrder>;

 public:
  // The list holds no more entries than this; Insert refuses more.
  static constexpr std::size_t kMaxEntries = 15000;

  // Walks the entries in list order.
  using const_iterator = Entries::const_iterator;

  CalendarList() : entries_({}, kMaxEntries) {}
  CalendarList(const CalendarList& other) = default;
  CalendarList& operator=(const CalendarList& other) = default;
  // A moved-from list is an empty one, both flags forgotten.
  CalendarList(CalendarList&& other) noexcept;
  CalendarList& operator=(CalendarList&& other) noexcept;

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  // The entry at `position` (< size()) in list order.
  const CalendarEntry& operator[](std::size_t position) const;

  // Inserts `entry` in sort order. Returns false, inserting nothing, when the list is full.
  bool Insert(CalendarEntry entry) { return entries_.Insert(std::move(entry)) != nullptr; }
  // Takes the entry at `position` out of the list and returns it; its slot is not touched.
  CalendarEntry Take(std::size_t position);
  // Removes the entry at `position` as the user deletes it: its slot is erased at the next
  // send unless another entry takes it.
  void Delete(std::size_t position);
  // Empties the list and forgets both flags, as before a fresh read of the phone.
  void Clear();

  // Set when a text read from the phone had a DTEND line or weekdays in its RRULE: such a
  // phone keeps the start of a weekly entry where it is.
  bool weekday_format() const { return weekday_format_; }
  void set_weekday_format(bool on) { weekday_format_ = on; }

  // Pending deletions: the slots whose entries the user deleted, replaced or moved away
  // since the last send. Only these are ever erased; a slot the program could not read or
  // did not understand is left as the phone holds it.
  void NoteVacatedSlot(std::uint16_t index) { vacated_slots_.insert(index); }
  bool pending_deletions() const { return !vacated_slots_.empty(); }
  bool SlotVacated(std::uint16_t index) const { return vacated_slots_.count(index) != 0; }
  void ClearPendingDeletions() { vacated_slots_.clear(); }

 private:
  Entries entries_;
  bool weekday_format_ = false;
  std::set<std::uint16_t> vacated_slots_;
};

// Returns the position of the entry with slot `index`, or -1 when no entry has it.
int FindCalendarIndex(const CalendarList& list, int index);

// Returns the lowest slot from 1 upward inside `range` that no entry uses, or nothing when
// the phone's organiser is full (the caller shows kOrganiserFullText). The slot must lie in
// the phone's range: an entry outside it would never be written.
std::optional<std::uint16_t> FreeCalendarIndex(const CalendarList& list, CalendarSlotRange range);

}  // namespace tavoli
