// One entry of the phone's organiser, and the fixed vocabulary its coded fields index.
//
// Every coded field holds a code of one 23-word vocabulary; the words are also what the
// vCalendar text carries, so a code is turned into its word on the wire and back. The dialog
// and the view compare codes, so the numbers below are fixed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavoli {

enum class CalendarCode : std::uint8_t {
  kVCalendar = 0,
  kVEvent = 1,  // an appointment, "Termín"
  kVTodo = 2,   // a task, "Úloha"
  kMeeting = 3,
  kPhoneCall = 4,  // the description holds the number to call
  kMiscellaneous = 5,
  kAnniversary = 6,
  kOnce = 7,        // empty word: no repetition
  kDaily = 8,       // D1
  kEvery7Days = 9,  // D7: weekly as only the phone writes it; we always write W1
  kWeekly = 10,     // W1
  kMonthly = 11,    // MD1
  kYearly = 12,     // YD1
  kMonday = 13,     // MO .. SU follow in order
  kTuesday = 14,
  kWednesday = 15,
  kThursday = 16,
  kFriday = 17,
  kSaturday = 18,
  kSunday = 19,
  kCompleted = 20,    // a task whose alarm is off
  kNeedsAction = 21,  // a task whose alarm is on
  kNone = 22,         // empty word: none or unknown
};

inline constexpr int kCalendarCodeCount = 23;

// Returns the wire word of `code`: CalendarWord(CalendarCode::kWeekly) is "W1"; kOnce and
// kNone have the empty word.
std::string_view CalendarWord(CalendarCode code);

// Returns the code of the first word among codes 0-21 that equals `word` exactly, else kNone.
// CalendarCodeOfWord("MD1") is kMonthly; "md1" is kNone; the empty word is kOnce.
CalendarCode CalendarCodeOfWord(std::string_view word);

// True for the repetition codes that mean once a week (9 from the phone, 10 ours).
constexpr bool IsWeekly(CalendarCode repetition) {
  return repetition == CalendarCode::kEvery7Days || repetition == CalendarCode::kWeekly;
}

// A set of weekdays, numbered 1 (Monday) to 7 (Sunday) as the date rules count them; their
// codes are 12 + the number (13 MO .. 19 SU).
class WeekdaySet {
 public:
  constexpr bool Has(int weekday) const { return InRange(weekday) && (bits_ >> weekday & 1); }
  constexpr void Add(int weekday) {
    if (InRange(weekday)) bits_ |= static_cast<std::uint8_t>(1u << weekday);
  }
  constexpr bool empty() const { return bits_ == 0; }
  constexpr int size() const {
    int n = 0;
    for (int d = 1; d <= 7; ++d) n += Has(d) ? 1 : 0;
    return n;
  }
  // Returns the first day of the set in Monday-to-Sunday order, or 0 when it is empty.
  constexpr int First() const {
    for (int d = 1; d <= 7; ++d) {
      if (Has(d)) return d;
    }
    return 0;
  }
  constexpr bool operator==(const WeekdaySet&) const = default;

 private:
  static constexpr bool InRange(int weekday) { return weekday >= 1 && weekday <= 7; }
  std::uint8_t bits_ = 0;
};

// Returns the code of weekday 1..7: WeekdayCode(1) is kMonday.
constexpr CalendarCode WeekdayCode(int weekday) {
  return static_cast<CalendarCode>(static_cast<int>(CalendarCode::kMonday) + weekday - 1);
}

// Longest start and end texts (yyyymmddThhmmss needs 15) and description, in bytes.
inline constexpr std::size_t kCalendarDateTimeMax = 20;
inline constexpr std::size_t kCalendarDescriptionMax = 128;

// One organiser entry. A default-constructed entry is the one the dialog starts a new entry
// with: a miscellaneous appointment, once, with its alarm on, no dates and no text.
struct CalendarEntry {
  WeekdaySet weekdays;
  CalendarCode repetition = CalendarCode::kOnce;
  CalendarCode entry_class = CalendarCode::kVEvent;
  // The task alarm (kCompleted or kNeedsAction); meaningful for tasks only.
  CalendarCode status = CalendarCode::kNeedsAction;
  CalendarCode type = CalendarCode::kMiscellaneous;
  std::string start;        // yyyymmddThhmmss (20010612T151709) or empty
  std::string end;          // same form, or empty
  std::string description;  // cp1250; for calls the phone number
  bool alarm = true;        // the appointment alarm; meaningful for appointments only
  std::uint16_t index = 0;  // the phone's slot
  bool modified = false;    // set by the dialog, cleared only by reading the phone again

  bool operator==(const CalendarEntry&) const = default;
};

}  // namespace tavoli
