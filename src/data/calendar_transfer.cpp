#include "data/calendar_transfer.h"

#include <string>
#include <vector>

#include "data/vcalendar.h"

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
  const std::string highest = std::to_string(range->highest);
  std::string text;
  text.reserve(kCalendarObjectMax);
  int written = 0;
  for (int slot = range->lowest; slot <= range->highest; ++slot) {
    store.ShowProgress(std::to_string(slot) + "/" + highest + "-" + std::to_string(written));
    const auto index = static_cast<std::uint16_t>(slot);
    const int position = FindCalendarIndex(list, slot);
    if (position >= 0) {
      if (!list[static_cast<std::size_t>(position)].modified && !rewrite_all) continue;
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
