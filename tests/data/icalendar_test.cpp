#include "data/calendar/icalendar.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "texts/cp1250.h"

namespace tavoli {
namespace {

CalendarList ListOf(std::initializer_list<CalendarEntry> entries) {
  CalendarList list;
  for (const CalendarEntry& e : entries) list.Insert(e);
  return list;
}

CalendarEntry Meeting() {
  CalendarEntry e;
  e.type = CalendarCode::kMeeting;
  e.repetition = CalendarCode::kWeekly;
  e.weekdays.Add(2);
  e.weekdays.Add(5);
  e.start = "20270105T090000";
  e.end = "20270105T103000";
  e.description = "Porada; ťažká, dlhá"_cp;
  e.index = 3;
  return e;
}

TEST(WriteICalendar, WritesAnEventWithItsRuleAndAlarm) {
  const std::string ics = WriteICalendar(ListOf({Meeting()}), "20270104T101500Z");
  EXPECT_EQ(ics,
            "BEGIN:VCALENDAR\r\n"
            "VERSION:2.0\r\n"
            "PRODID:-//Tavoli//Organizer//SK\r\n"
            "CALSCALE:GREGORIAN\r\n"
            "BEGIN:VEVENT\r\n"
            "UID:tavoli-3-20270105T090000@organiser\r\n"
            "DTSTAMP:20270104T101500Z\r\n"
            "DTSTART:20270105T090000\r\n"
            "DTEND:20270105T103000\r\n"
            "SUMMARY:Porada\\; \xC5\xA5"
            "a\xC5\xBEk\xC3\xA1\\, dlh\xC3\xA1\r\n"
            "CATEGORIES:MEETING\r\n"
            "RRULE:FREQ=WEEKLY;BYDAY=TU,FR\r\n"
            "BEGIN:VALARM\r\n"
            "ACTION:DISPLAY\r\n"
            "TRIGGER;RELATED=START:PT0S\r\n"
            "DESCRIPTION:Porada\\; \xC5\xA5"
            "a\xC5\xBEk\xC3\xA1\\, dlh\xC3\xA1\r\n"
            "END:VALARM\r\n"
            "END:VEVENT\r\n"
            "END:VCALENDAR\r\n");
}

TEST(WriteICalendar, FoldsLongLinesWithoutSplittingALetter) {
  CalendarEntry e = Meeting();
  e.description = std::string(kCalendarDescriptionMax, '\xE1');  // á, two octets each in UTF-8
  const std::string ics = WriteICalendar(ListOf({e}), "20270104T101500Z");
  for (std::size_t at = 0; at < ics.size();) {
    const std::size_t end = ics.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LE(end - at, 75u);
    if (end < ics.size() - 2 && ics[end + 2] == ' ') {
      EXPECT_NE(static_cast<unsigned char>(ics[end + 3]) & 0xC0, 0x80) << "no fold inside á";
    }
    at = end + 2;
  }
  const ParsedICalendar back = ParseICalendar(ics);
  ASSERT_EQ(back.entries.size(), 1u);
  EXPECT_EQ(back.entries[0].description, e.description);
}

// What we write comes back as the same entry, for every repetition the phone knows.
TEST(ICalendarRoundTrip, EveryRepetitionAndKindComesBack) {
  CalendarEntry task;
  task.entry_class = CalendarCode::kVTodo;
  task.status = CalendarCode::kCompleted;
  task.start = "20270110T120000";
  task.description = "Kúpiť mlieko"_cp;
  task.alarm = false;
  const CalendarCode repetitions[] = {CalendarCode::kOnce, CalendarCode::kDaily,
                                      CalendarCode::kWeekly, CalendarCode::kMonthly,
                                      CalendarCode::kYearly};
  for (const CalendarCode repetition : repetitions) {
    SCOPED_TRACE(static_cast<int>(repetition));
    CalendarEntry event = Meeting();
    event.repetition = repetition;
    if (repetition != CalendarCode::kWeekly) event.weekdays = {};
    event.alarm = repetition != CalendarCode::kDaily;
    const ParsedICalendar back =
        ParseICalendar(WriteICalendar(ListOf({event, task}), "20270104T101500Z"));
    ASSERT_EQ(back.entries.size(), 2u);
    EXPECT_TRUE(back.skipped.empty());
    for (CalendarEntry e : back.entries) {
      EXPECT_TRUE(e.modified);
      e.modified = false;
      e.index = e.entry_class == CalendarCode::kVTodo ? task.index : event.index;
      EXPECT_EQ(e, e.entry_class == CalendarCode::kVTodo ? task : event);
    }
  }
}

// Events as calendar programs write them: another zone's VTIMEZONE, a TZID, UTC times,
// all-day dates, folded and escaped text, groups of lower-case names.
TEST(ParseICalendar, TakesWhatCalendarProgramsWrite) {
  ::setenv("TZ", "Europe/Bratislava", 1);
  ::tzset();
  const std::string ics =
      "BEGIN:VCALENDAR\r\n"
      "VERSION:2.0\r\n"
      "PRODID:-//Kalendar//SK\r\n"
      "BEGIN:VTIMEZONE\r\n"
      "TZID:Europe/Bratislava\r\n"
      "BEGIN:STANDARD\r\n"
      "DTSTART:19701025T030000\r\n"
      "TZOFFSETFROM:+0200\r\n"
      "TZOFFSETTO:+0100\r\n"
      "END:STANDARD\r\n"
      "END:VTIMEZONE\r\n"
      "BEGIN:VEVENT\r\n"
      "UID:1@example\r\n"
      "DTSTART;TZID=Europe/Bratislava:20270301T080000\r\n"
      "DTEND;TZID=Europe/Bratislava:20270301T090000\r\n"
      "SUMMARY:Zubár\\, potom\\n nákup\r\n"
      "BEGIN:VALARM\r\n"
      "TRIGGER:-PT15M\r\n"
      "ACTION:DISPLAY\r\n"
      "DESCRIPTION:Pripomienka\r\n"
      "END:VALARM\r\n"
      "END:VEVENT\r\n"
      "BEGIN:VEVENT\r\n"
      "dtstart:20270615T120000Z\r\n"
      "summary:Obed s dlh\r\n"
      " ým menom\r\n"
      "categories:PHONE CALL\r\n"
      "END:VEVENT\r\n"
      "BEGIN:VEVENT\r\n"
      "DTSTART;VALUE=DATE:19800315\r\n"
      "RRULE:FREQ=YEARLY\r\n"
      "SUMMARY:Jana\r\n"
      "CATEGORIES:ANNIVERSARY\r\n"
      "END:VEVENT\r\n"
      "END:VCALENDAR\r\n";
  const ParsedICalendar parsed = ParseICalendar(ics);
  EXPECT_TRUE(parsed.skipped.empty());
  ASSERT_EQ(parsed.entries.size(), 3u);
  const CalendarEntry& dentist = parsed.entries[0];
  EXPECT_EQ(dentist.start, "20270301T080000");
  EXPECT_EQ(dentist.end, "20270301T090000");
  EXPECT_EQ(dentist.description, "Zubár, potom  nákup"_cp);
  EXPECT_TRUE(dentist.alarm);
  EXPECT_EQ(dentist.repetition, CalendarCode::kOnce);
  const CalendarEntry& lunch = parsed.entries[1];
  EXPECT_EQ(lunch.start, "20270615T140000") << "UTC 12:00 is 14:00 in summer here";
  EXPECT_EQ(lunch.description, "Obed s dlhým menom"_cp);
  EXPECT_EQ(lunch.type, CalendarCode::kPhoneCall);
  EXPECT_FALSE(lunch.alarm);
  const CalendarEntry& birthday = parsed.entries[2];
  EXPECT_EQ(birthday.start, "19800315T000000");
  EXPECT_EQ(birthday.repetition, CalendarCode::kYearly);
  EXPECT_EQ(birthday.type, CalendarCode::kAnniversary);
}

TEST(ParseICalendar, NamesWhatThePhoneCannotKeep) {
  const std::string ics =
      "BEGIN:VCALENDAR\n"
      "BEGIN:VEVENT\nDTSTART:20270101T100000\nRRULE:FREQ=WEEKLY;INTERVAL=2\nEND:VEVENT\n"
      "BEGIN:VEVENT\nDTSTART:20270101T100000\nRRULE:FREQ=DAILY;COUNT=5\nEND:VEVENT\n"
      "BEGIN:VEVENT\nSUMMARY:Bez začiatku\nEND:VEVENT\n"
      "BEGIN:VEVENT\nDTSTART:zajtra\nEND:VEVENT\n"
      "BEGIN:VEVENT\nDTSTART:20270101T100000\nRRULE:FREQ=MONTHLY;BYDAY=1MO\nEND:VEVENT\n"
      "BEGIN:VEVENT\nDTSTART:20270101T100000\nRRULE:FREQ=DAILY;WKST=MO\nSUMMARY:ok\nEND:VEVENT\n"
      "BEGIN:VEVENT\nDTSTART:20270101T100000\n";
  const ParsedICalendar parsed = ParseICalendar(ics);
  ASSERT_EQ(parsed.entries.size(), 1u);
  EXPECT_EQ(parsed.entries[0].description, "ok");
  const struct {
    int line;
    const char* reason;
  } kSkipped[] = {
      {2, "opakovanie s odstupom, ktoré telefón nepozná"},
      {6, "opakovanie s koncom, ktoré telefón nepozná"},
      {10, "udalosť nemá začiatok (DTSTART)"},
      {13, "čas, ktorý sa nedá prečítať: zajtra"},
      {16, "opakovanie v dňoch, ktoré telefón nepozná"},
      {25, "udalosť nemá koniec (END)"},
  };
  ASSERT_EQ(parsed.skipped.size(), std::size(kSkipped));
  for (std::size_t i = 0; i < std::size(kSkipped); ++i) {
    EXPECT_EQ(parsed.skipped[i].line, kSkipped[i].line) << "row " << i;
    EXPECT_EQ(Cp1250ToUtf8(parsed.skipped[i].reason), kSkipped[i].reason) << "row " << i;
  }
}

}  // namespace
}  // namespace tavoli
