// The organiser as an iCalendar 2.0 file (.ics), the form calendar programs exchange: the
// export of the entries read from the phone, and the import of a file's events and tasks.
// The phone itself keeps getting its vCalendar 1.0 objects (vcalendar.h).
//
//   std::string ics = WriteICalendar(list, "20270104T101500Z");
//   ParsedICalendar read = ParseICalendar(ics);
//   for (CalendarEntry& e : read.entries) …   // read.skipped names what could not come in
//
// Times are floating (local time without a zone), as the phone keeps them. The reader also
// takes UTC times (turned into local time), times with a TZID (taken as local wall time),
// all-day dates, folded lines, escapes and quoted parameters; it never reads past its input.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/calendar/calendar_entry.h"
#include "data/calendar/calendar_list.h"

namespace tavoli {

// Returns the iCalendar text of every entry of `list` in list order, lines ending in CR LF
// and folded at 75 octets. An appointment becomes a VEVENT (DTSTART, DTEND, SUMMARY,
// CATEGORIES, an RRULE for its repetition, a VALARM at its start when its alarm is on), a
// task a VTODO with its STATUS. `stamp` is the DTSTAMP in UTC ("20270104T101500Z").
std::string WriteICalendar(const CalendarList& list, std::string_view stamp);

// Returns the DTSTAMP of this moment in UTC: "20270104T101500Z".
std::string ICalendarStampNow();

struct SkippedEvent {
  int line = 0;        // of its BEGIN, from 1
  std::string reason;  // cp1250
};

struct ParsedICalendar {
  std::vector<CalendarEntry> entries;  // slot 0, marked modified
  std::vector<SkippedEvent> skipped;   // components the phone cannot keep, with the reason
};

// Returns the VEVENTs and VTODOs of `text` as organiser entries. A component is skipped
// (and named) when it has no start, or repeats in a way the phone cannot (an INTERVAL other
// than 1, COUNT or UNTIL, a FREQ other than daily, weekly, monthly, yearly).
ParsedICalendar ParseICalendar(std::string_view text);

}  // namespace tavoli
