// The rules of the calendar entry dialog, apart from its widgets: what a new or an existing
// entry shows, how the typed dates become the entry's texts, and how a confirmed form
// changes the list (index conflicts, automatic slots, the alarm box).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "data/calendar/calendar_entry.h"
#include "data/calendar/calendar_list.h"
#include "texts/user_interface.h"

namespace tavoli {

// The repetition radio buttons, in their order in the dialog.
enum class RepetitionChoice { kNone = -1, kOnce, kDaily, kWeekly, kMonthly, kYearly };

// What the dialog shows and the user confirms.
struct CalendarForm {
  std::string start_date;  // " 12.6.2001": see FormatFormDate; blanks mean no start
  std::string start_time;  // "  9:00:00": see FormatFormTime
  std::string end_date;
  std::string end_time;
  std::string description;
  std::string index;  // empty asks for an automatic slot
  RepetitionChoice repetition = RepetitionChoice::kOnce;
  bool alarm = true;
  WeekdaySet weekdays;
  CalendarCode entry_class = CalendarCode::kVEvent;
  CalendarCode type = CalendarCode::kMiscellaneous;
};

// The clock reading a new entry starts from.
struct FormClock {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// A date as the dialog shows it: day.month.year without leading zeros, blank-padded on the
// left to 10 characters: FormatFormDate(2004, 3, 5) is "  5.3.2004".
std::string FormatFormDate(int year, int month, int day);
// A time as the dialog shows it: the hour blank-padded to 2, minute and second in two digits,
// "--" for a minute or second outside 0-59: FormatFormTime(9, 5, 0) is " 9:05:00".
std::string FormatFormTime(int hour, int minute, int second);

// The dialog's checks before OK closes it. A date is blank, or day.month.year (any
// non-digits between) of a real day in 2000-2050; a time gives hour 0-23, minute and second
// 0-59 (missing parts count as 0).
bool ValidFormDate(std::string_view date);
bool ValidFormTime(std::string_view time);

// Returns whether the index field names a slot the phone has: empty (an automatic slot), or
// a number within `range`. Outside it the entry would never reach the phone.
bool CalendarIndexAllowed(std::string_view index_text, CalendarSlotRange range);

// The date-time text of a date and a time field: yyyymmddThhmmss, or empty when the date is
// blank. ("12.6.2001", "9:5") gives "20010612T090500".
std::string FormDateTime(std::string_view date, std::string_view time);

// Returns whether the form's end lies before its start. Only a start and an end that are both
// given count: FormDateTime's texts compare as their moments do.
bool EndsBeforeItStarts(const CalendarForm& form);

// The form of a new entry at `now`: a miscellaneous appointment once, alarm on, start today
// at `now` and end 30 minutes later (on the next day when that is past midnight).
CalendarForm NewCalendarForm(const FormClock& now);
// The form of an existing entry. An entry without weekdays shows its start's weekday checked,
// so that confirming the form stores that day. A start of a date alone (20040305) shows that
// date at 0:00:00.
CalendarForm CalendarFormOf(const CalendarEntry& entry);

enum class CalendarSaveResult {
  kSaved,
  kCancelled,      // the user kept the entry that held the wanted slot; nothing changed
  kOrganiserFull,  // no free slot in the phone's range (show kOrganiserFullText); nothing changed
  kBadIndex,       // the index field is not a slot number; nothing changed
};

// Applies a confirmed form to the entry at `position` (nothing for a new entry) and puts the
// entry back in sort order, marked modified. A typed slot held by another entry asks
// "Chcete prepísať existujúcu položku?"; OK deletes that entry. An empty index takes the
// lowest free slot of `range`; a typed slot outside it is kBadIndex. Moving an entry to
// another slot vacates its old one. A start or end whose two fields show what the entry
// showed is kept as stored.
CalendarSaveResult SaveCalendarForm(CalendarList& list, std::optional<std::size_t> position,
                                    const CalendarForm& form, CalendarSlotRange range,
                                    UserInterface& ui);

}  // namespace tavoli
