// The organiser as the calendar view shows it: the entries in order, the weekday-format flag,
// and the slots the user emptied since the last send.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "data/calendar_entry.h"
#include "texts/cp1250.h"

namespace tavoli {

// The slot numbers the phone offers for organiser objects. Empty when highest < lowest.
struct CalendarSlotRange {
  std::uint16_t lowest = 1;
  std::uint16_t highest = 0;
  bool empty() const { return highest < lowest; }
  bool Contains(int index) const { return index >= lowest && index <= highest; }
};

// Shown when no slot of the phone's organiser is free for another entry.
inline constexpr std::string_view kOrganiserFullText = "Plánovač v telefóne je plný!"_cp;

// The entries sorted by repetition code, then start text, then index (one-time entries
// first). Inserting is logarithmic, so reading a full organiser is not quadratic; a position
// is found in constant time once the list has settled (the view asks for rows by position).
class CalendarList {
  struct Order {
    bool operator()(const CalendarEntry& a, const CalendarEntry& b) const;
  };
  using Entries = std::multiset<CalendarEntry, Order>;

 public:
  // The list holds no more entries than this; Insert refuses more.
  static constexpr std::size_t kMaxEntries = 15000;

  using const_iterator = Entries::const_iterator;

  CalendarList() = default;
  // The position cache holds iterators into its own entries, so a copy starts without one.
  CalendarList(const CalendarList& other);
  CalendarList& operator=(const CalendarList& other);
  CalendarList(CalendarList&& other) noexcept;
  CalendarList& operator=(CalendarList&& other) noexcept;

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  // The entry at `position` (< size()) in list order.
  const CalendarEntry& operator[](std::size_t position) const { return *IteratorAt(position); }

  // Inserts `entry` in sort order, after the entries that sort equal to it. Returns false,
  // inserting nothing, when the list is full.
  bool Insert(CalendarEntry entry);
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
  const_iterator IteratorAt(std::size_t position) const;

  Entries entries_;
  // Iterators in list order, rebuilt on the first positional access after a change.
  mutable std::vector<const_iterator> positions_;
  mutable bool positions_valid_ = false;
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
