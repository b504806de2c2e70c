#include "session/calendar_transfer.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/calendar/vcalendar.h"

namespace tavoli {

CalendarReadResult ReadCalendar(CalendarList& list, CalendarObjectStore& store) {
  list.Clear();
  const std::optional<CalendarSlotRange> range = store.Range();
  if (!range) return CalendarReadResult::kNoOrganiser;
  std::vector<char> buffer(kCalendarObjectMax);
  const std::string highest = std::to_string(range->highest);
  store.ClearBreak();
  // int, so that a range ending at the last 16-bit slot still ends the loop.
  for (int slot = range->lowest; slot <= range->highest; ++slot) {
    store.ShowProgress(std::to_string(slot) + "/" + highest);
    const auto index = static_cast<std::uint16_t>(slot);
    std::size_t length = store.Read(index, buffer);
    if (length > buffer.size()) length = buffer.size();  // a store that overstates
    AddParsedEntry(list, index, ParseVCalendar(std::string_view(buffer.data(), length)));
    if (store.BreakPressed()) return CalendarReadResult::kStopped;
  }
  return CalendarReadResult::kComplete;
}

int SendCalendar(CalendarList& list, CalendarObjectStore& store) {
  const std::optional<CalendarSlotRange> range = store.Range();
  if (!range || range->empty()) return 0;
  const bool rewrite_all = list.pending_deletions();
  // Which slots have an entry, and whether the first entry of each (in list order, as
  // FindCalendarIndex finds it) is modified: one pass, so that a wide range of mostly
  // untouched slots costs no search of the list per slot.
  std::vector<std::pair<std::uint16_t, bool>> entries;
  entries.reserve(list.size());
  for (const CalendarEntry& e : list) entries.emplace_back(e.index, e.modified);
  const auto by_slot = [](const auto& a, const auto& b) { return a.first < b.first; };
  std::stable_sort(entries.begin(), entries.end(), by_slot);

  const std::string highest = std::to_string(range->highest);
  std::string text;
  text.reserve(kCalendarObjectMax);
  int written = 0;
  for (int slot = range->lowest; slot <= range->highest; ++slot) {
    store.ShowProgress(std::to_string(slot) + "/" + highest + "-" + std::to_string(written));
    const auto index = static_cast<std::uint16_t>(slot);
    const auto found =
        std::lower_bound(entries.begin(), entries.end(), std::pair(index, false), by_slot);
    if (found != entries.end() && found->first == index) {
      if (!found->second && !rewrite_all) continue;
      WriteVCalendar(list, slot, text);
      // An entry of no known class has no text; its slot keeps what the phone holds.
      if (text.empty()) continue;
      store.Write(index, text);
      ++written;
    } else if (list.SlotVacated(index)) {
      store.Write(index, {});
      ++written;
    }
  }
  list.ClearPendingDeletions();
  return written;
}

}  // namespace tavoli
