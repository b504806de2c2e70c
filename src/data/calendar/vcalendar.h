// The vCalendar 1.0 text of an organiser entry, as the phone keeps it in one object slot:
// writing an entry's text and reading the values of one entry out of a text.
#pragma once

#include <string>
#include <string_view>

#include "data/calendar/calendar_entry.h"
#include "data/calendar/calendar_list.h"

namespace tavoli {

// The values read out of one vCalendar text.
struct ParsedCalendar {
  // Type kNone when the text names no category (no entry is made of it); class kNone when it
  // has no BEGIN line; status kVCalendar (code 0) when it has no STATUS line.
  CalendarEntry entry;
  // The text had a DTEND line or weekdays in its RRULE (see CalendarList::weekday_format).
  bool weekday_format = false;
};

// Returns the values of the first entry of `text`. Lines end at CR, LF or a pair of them;
// a property name is matched exactly as written, with its parameters dropped; the first END
// line closes the entry. A quoted-printable value continues over its soft line breaks and
// its description is decoded from UTF-8 into cp1250. Any bytes are safe to pass.
//
//   BEGIN:VCALENDAR / BEGIN:VEVENT / CATEGORIES:MEETING / DTSTART:20010612T090000 /
//   RRULE:W1 TU / END:VEVENT   gives a weekly meeting on Tuesdays from 12.6.2001 9:00.
ParsedCalendar ParseVCalendar(std::string_view text);

// Makes an entry from `parsed` with slot `index` and inserts it, unless the text named no
// category. Marks the list's weekday format when the text showed it, entry or not. Returns
// whether an entry was inserted.
bool AddParsedEntry(CalendarList& list, std::uint16_t index, ParsedCalendar parsed);

// Brings `entry` into the form it is written to the phone in, and returns whether that
// changed it. For a weekly entry with weekdays, when the phone does not keep weekdays
// (`weekday_format` clear), the start moves forward to the first day of the set, and the
// end and the alarm with it; a weekly code 9 becomes 10 where an RRULE is written.
bool PrepareForPhone(CalendarEntry& entry, bool weekday_format);

// Writes the vCalendar text of `entry` into `out` (lines end in CR LF), exactly as it
// stands: call PrepareForPhone first. `out` is empty for an entry of class kNone.
void WriteVCalendarText(const CalendarEntry& entry, std::string& out);

// Writes into `out` the text of the entry with slot `index` (empty when no entry has it),
// after PrepareForPhone, whose changes the list keeps in its order. Returns that entry's
// modified flag (false when there is none).
bool WriteVCalendar(CalendarList& list, int index, std::string& out);

}  // namespace tavoli
