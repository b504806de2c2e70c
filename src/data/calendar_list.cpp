#include "data/calendar_list.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace tavoli {

bool CalendarList::Order::operator()(const CalendarEntry& a, const CalendarEntry& b) const {
  return std::tie(a.repetition, a.start, a.index) < std::tie(b.repetition, b.start, b.index);
}

CalendarList::CalendarList(const CalendarList& other)
    : entries_(other.entries_),
      weekday_format_(other.weekday_format_),
      vacated_slots_(other.vacated_slots_) {}

CalendarList& CalendarList::operator=(const CalendarList& other) {
  if (this != &other) *this = CalendarList(other);
  return *this;
}

CalendarList::CalendarList(CalendarList&& other) noexcept
    : entries_(std::move(other.entries_)),
      weekday_format_(other.weekday_format_),
      vacated_slots_(std::move(other.vacated_slots_)) {
  other.positions_valid_ = false;
}

CalendarList& CalendarList::operator=(CalendarList&& other) noexcept {
  if (this == &other) return *this;
  entries_ = std::move(other.entries_);
  weekday_format_ = other.weekday_format_;
  vacated_slots_ = std::move(other.vacated_slots_);
  positions_.clear();
  positions_valid_ = false;
  other.positions_valid_ = false;
  return *this;
}

bool CalendarList::Insert(CalendarEntry entry) {
  if (entries_.size() >= kMaxEntries) return false;
  entries_.insert(std::move(entry));  // a multiset puts it after its equals
  positions_valid_ = false;
  return true;
}

CalendarEntry CalendarList::Take(std::size_t position) {
  auto node = entries_.extract(IteratorAt(position));
  positions_valid_ = false;
  return std::move(node.value());
}

void CalendarList::Delete(std::size_t position) { NoteVacatedSlot(Take(position).index); }

void CalendarList::Clear() {
  entries_.clear();
  positions_valid_ = false;
  weekday_format_ = false;
  vacated_slots_.clear();
}

CalendarList::const_iterator CalendarList::IteratorAt(std::size_t position) const {
  if (!positions_valid_) {
    positions_.clear();
    positions_.reserve(entries_.size());
    for (auto it = entries_.begin(); it != entries_.end(); ++it) positions_.push_back(it);
    positions_valid_ = true;
  }
  return positions_.at(position);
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
