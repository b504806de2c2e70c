// Reading the organiser from the phone and sending it back, slot by slot.
//
// The calendar does not speak AT itself: it moves its texts through CalendarObjectStore,
// which the binary-object transfer ("VCS" objects through AT^SBNR / AT^SBNW) implements, and
// which tests implement with a map of slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "data/calendar/calendar_list.h"

namespace tavoli {

// The phone's organiser slots, as the calendar needs them.
class CalendarObjectStore {
 public:
  virtual ~CalendarObjectStore() = default;

  // The phone's range of organiser slots, probing the phone when the kind is not known yet;
  // nothing when the phone has no organiser objects (or no maker extensions).
  virtual std::optional<CalendarSlotRange> Range() = 0;
  // Reads the object in `slot` into `buffer` and returns the number of bytes stored: 0 for
  // an empty slot or a failed read, whose error is not shown (the reader skips such slots).
  virtual std::size_t Read(std::uint16_t slot, std::span<char> buffer) = 0;
  // Writes `text` into `slot`; an empty text erases the slot. A write that fails is reported
  // to the user by the store (message 5 with the slot); the caller goes on with the next.
  virtual void Write(std::uint16_t slot, std::string_view text) = 0;

  // The engine's loop services: the progress text, and Esc to stop a long loop
  // (BreakPressed shows "Break!" itself when it reports true).
  virtual void ShowProgress(std::string_view text) = 0;
  virtual void ClearBreak() = 0;
  virtual bool BreakPressed() = 0;
};

// Room for one organiser object; the phone's texts are far shorter.
inline constexpr std::size_t kCalendarObjectMax = 15000;

enum class CalendarReadResult {
  kNoOrganiser,  // the phone has no organiser objects: the list stays empty
  kComplete,
  kStopped,  // Esc: the entries read so far stay
};

// Fills `list` afresh from every slot of the phone's organiser, in slot order, with progress
// "i/highest". Slots that cannot be read or hold no known category make no entry.
CalendarReadResult ReadCalendar(CalendarList& list, CalendarObjectStore& store);

// Writes the list back to the phone, with progress "i/highest-n" (n the slots written so
// far), and returns n. A slot is written when its entry is modified, or when there are
// pending deletions (then every entry is written again); a slot is erased only when the user
// deleted, replaced or moved its entry and no entry took it. Entries outside the phone's
// range are never written. Clears the pending deletions; entries stay marked modified.
int SendCalendar(CalendarList& list, CalendarObjectStore& store);

}  // namespace tavoli
