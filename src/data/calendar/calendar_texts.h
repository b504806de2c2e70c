// What the calendar view shows of an entry, and the line the calendar export writes.
#pragma once

#include <string>
#include <string_view>

#include "data/calendar/calendar_entry.h"

namespace tavoli {

// Names of the codes (cp1250), empty for a code that has none.
// CalendarTypeText(kMeeting) is "Stretnutia"; CalendarRepetitionText(kEvery7Days) "Týždenne";
// CalendarClassText(kVTodo) "Úloha".
std::string_view CalendarTypeText(CalendarCode type);
std::string_view CalendarRepetitionText(CalendarCode repetition);
std::string_view CalendarClassText(CalendarCode entry_class);
// The name of weekday 1 (Monday, "pondelok") to 7 (Sunday, "nedeľa"); empty otherwise. The
// calendar's own texts, kept apart from the name table's WeekdayName (which also takes 0).
std::string_view CalendarWeekdayName(int weekday);

// The bitmap of the entry's type ("tbCalMeeting" for meetings), empty for no known type.
std::string_view CalendarTypeBitmap(CalendarCode type);
// "tbCalAlarm" when the entry's alarm is on (an appointment's flag, or another class's
// status kNeedsAction), else "tbCalDisAlarm".
std::string_view CalendarAlarmBitmap(const CalendarEntry& entry);

// The type and the class: "Stretnutia (Termín)".
std::string CalendarTitleText(const CalendarEntry& entry);
// The start as day.month.year hour:minute:second with minute and second in two digits:
// "12.6.2001 9:05:00"; empty when the start is not yyyymmddThhmmss.
std::string CalendarStartText(const CalendarEntry& entry);
// The repetition with the day it falls on: "Týždenne  (utorok,...)" for Tuesdays and
// Fridays, "Mesačne  (15.)", "Ročne  (12.6.)", "Denne".
std::string CalendarRepetitionShown(const CalendarEntry& entry);

// The export line of an entry, ending in CR LF:
//   3,"Stretnutia","Týždenne  (utorok)","12.6.2001 9:00:00","Alarm","Porada"
// A double quote inside a field is written twice, so the line reads back as it was.
std::string CalendarExportLine(const CalendarEntry& entry);

}  // namespace tavoli
