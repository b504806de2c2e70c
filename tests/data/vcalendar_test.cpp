#include "data/calendar/vcalendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "texts/cp1250.h"

namespace tavoli {
namespace {

// Lines joined as the phone and we end them (CR LF), or with another line end.
std::string Text(std::initializer_list<std::string_view> lines, std::string_view end = "\r\n") {
  std::string out;
  for (std::string_view l : lines) out.append(l).append(end);
  return out;
}

WeekdaySet Days(std::initializer_list<int> days) {
  WeekdaySet set;
  for (int d : days) set.Add(d);
  return set;
}

std::string Written(const CalendarEntry& e) {
  std::string out;
  WriteVCalendarText(e, out);
  return out;
}

const std::string kMeetingText =
    Text({"BEGIN:VCALENDAR", "VERSION:1.0", "BEGIN:VEVENT", "CATEGORIES:MEETING",
          "DALARM:20010612T090000", "DTSTART:20010612T090000", "RRULE:W1 TU", "DESCRIPTION:Porada",
          "END:VEVENT", "END:VCALENDAR"});

TEST(VCalendar, ThePhonesWeeklyMeetingReadsAndWritesBackWithItsAudibleAlarm) {
  CalendarList list;
  ASSERT_TRUE(AddParsedEntry(list, 3, ParseVCalendar(kMeetingText)));
  ASSERT_EQ(list.size(), 1u);
  const CalendarEntry& e = list[0];
  EXPECT_EQ(e.type, CalendarCode::kMeeting);
  EXPECT_EQ(e.entry_class, CalendarCode::kVEvent);
  EXPECT_TRUE(e.alarm);
  EXPECT_EQ(e.repetition, CalendarCode::kWeekly);
  EXPECT_EQ(e.weekdays, Days({2}));
  EXPECT_EQ(e.start, "20010612T090000");
  EXPECT_EQ(e.description, "Porada");
  EXPECT_EQ(e.index, 3);
  EXPECT_FALSE(e.modified);
  EXPECT_TRUE(list.weekday_format());

  std::string out;
  EXPECT_FALSE(WriteVCalendar(list, 3, out));
  EXPECT_EQ(out,
            Text({"BEGIN:VCALENDAR", "VERSION:1.0", "BEGIN:VEVENT", "CATEGORIES:MEETING",
                  "DALARM:20010612T090000", "AALARM:20010612T090000", "DTSTART:20010612T090000",
                  "RRULE:W1 TU", "DESCRIPTION:Porada", "END:VEVENT", "END:VCALENDAR"}));
  EXPECT_TRUE(WriteVCalendar(list, 4, out) == false && out.empty());
}

// Texts as phones write them, each of which we write back unchanged.
TEST(VCalendar, PhoneVariantsReadAndWriteBackByteForByte) {
  struct Case {
    const char* name;
    std::string text;
    CalendarCode entry_class, type, repetition, status;
    bool alarm;
    const char* start;
    const char* end;
  } const kCases[] = {
      {"anniversary, yearly",
       Text({"BEGIN:VCALENDAR", "VERSION:1.0", "BEGIN:VEVENT", "CATEGORIES:ANNIVERSARY",
             "DTSTART:19991213T100000", "RRULE:YD1", "DESCRIPTION:Jana", "END:VEVENT",
             "END:VCALENDAR"}),
       CalendarCode::kVEvent, CalendarCode::kAnniversary, CalendarCode::kYearly,
       CalendarCode::kVCalendar, false, "19991213T100000", ""},
      {"call task with its alarm on",
       Text({"BEGIN:VCALENDAR", "VERSION:1.0", "BEGIN:VTODO", "CATEGORIES:PHONE CALL",
             "STATUS:NEEDS ACTION", "DTSTART:20040305T080000", "DESCRIPTION:+421905123456",
             "END:VTODO", "END:VCALENDAR"}),
       CalendarCode::kVTodo, CalendarCode::kPhoneCall, CalendarCode::kOnce,
       CalendarCode::kNeedsAction, false, "20040305T080000", ""},
      {"completed note",
       Text({"BEGIN:VCALENDAR", "VERSION:1.0", "BEGIN:VTODO", "CATEGORIES:MISCELLANEOUS",
             "STATUS:COMPLETED", "DESCRIPTION:Mlieko", "END:VTODO", "END:VCALENDAR"}),
       CalendarCode::kVTodo, CalendarCode::kMiscellaneous, CalendarCode::kOnce,
       CalendarCode::kCompleted, false, "", ""},
      {"monthly with an end",
       Text({"BEGIN:VCALENDAR", "VERSION:1.0", "BEGIN:VEVENT", "CATEGORIES:MEETING",
             "DALARM:20040315T093000", "AALARM:20040315T093000", "DTSTART:20040315T093000",
             "DTEND:20040315T103000", "RRULE:MD1 15", "DESCRIPTION:Porada", "END:VEVENT",
             "END:VCALENDAR"}),
       CalendarCode::kVEvent, CalendarCode::kMeeting, CalendarCode::kMonthly,
       CalendarCode::kVCalendar, true, "20040315T093000", "20040315T103000"},
      {"daily",
       Text({"BEGIN:VCALENDAR", "VERSION:1.0", "BEGIN:VEVENT", "CATEGORIES:MISCELLANEOUS",
             "DTSTART:20040301T070000", "RRULE:D1", "DESCRIPTION:Lieky", "END:VEVENT",
             "END:VCALENDAR"}),
       CalendarCode::kVEvent, CalendarCode::kMiscellaneous, CalendarCode::kDaily,
       CalendarCode::kVCalendar, false, "20040301T070000", ""},
  };
  for (const Case& c : kCases) {
    const ParsedCalendar p = ParseVCalendar(c.text);
    EXPECT_EQ(p.entry.entry_class, c.entry_class) << "row: " << c.name;
    EXPECT_EQ(p.entry.type, c.type) << "row: " << c.name;
    EXPECT_EQ(p.entry.repetition, c.repetition) << "row: " << c.name;
    EXPECT_EQ(p.entry.status, c.status) << "row: " << c.name;
    EXPECT_EQ(p.entry.alarm, c.alarm) << "row: " << c.name;
    EXPECT_EQ(p.entry.start, c.start) << "row: " << c.name;
    EXPECT_EQ(p.entry.end, c.end) << "row: " << c.name;
    EXPECT_EQ(Written(p.entry), c.text) << "row: " << c.name;
  }
}

TEST(VCalendar, LineEndsParametersAndQuotedUtf8) {
  struct Case {
    const char* name;
    std::string text;
    std::string description;
    CalendarCode type;
  } const kCases[] = {
      {"LF only",
       Text({"BEGIN:VCALENDAR", "BEGIN:VEVENT", "CATEGORIES:MEETING", "DESCRIPTION:Porada",
             "END:VEVENT"},
            "\n"),
       "Porada", CalendarCode::kMeeting},
      {"CR only",
       Text({"BEGIN:VCALENDAR", "CATEGORIES:MEETING", "DESCRIPTION:Porada", "END:VCALENDAR"}, "\r"),
       "Porada", CalendarCode::kMeeting},
      {"LF CR and blank lines",
       Text({"BEGIN:VCALENDAR", "", "CATEGORIES:MEETING", "DESCRIPTION:Porada"}, "\n\r"), "Porada",
       CalendarCode::kMeeting},
      {"no line end after the last line", "CATEGORIES:MEETING\r\nDESCRIPTION:Porada", "Porada",
       CalendarCode::kMeeting},
      {"quoted-printable UTF-8",
       Text({"CATEGORIES:MEETING", "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:Cesta do Ko=C5=A1ic"}),
       std::string("Cesta do Košic"_cp), CalendarCode::kMeeting},
      {"Slovak letters over a soft line break",
       Text({"CATEGORIES:ANNIVERSARY",
             "DESCRIPTION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C5=BDof=C3=\r\n=ADa =C4=BD=",
             "ubo=C5=A1 =C3=A1=C3=A4=C4=8D=C4=8F=C3=A9=C3=AD=C4=BA=C4=BE=C5=88=C3=B3=C3=B4=",
             "=C5=95=C5=A1=C5=A5=C3=BA=C3=BD=C5=BE", "END:VEVENT"}),
       std::string("Žofía Ľuboš áäčďéíĺľňóôŕšťúýž"_cp), CalendarCode::kAnniversary},
      {"bare QUOTED-PRINTABLE parameter, spaces around the name",
       Text({" CATEGORIES ;X=1: meeting ", "DESCRIPTION;QUOTED-PRINTABLE:=C3=A1"}),
       std::string("á"_cp), CalendarCode::kMeeting},
      {"a plain description keeps its equals signs",
       Text({"CATEGORIES:MEETING", "DESCRIPTION:1+1=2 =C5=A1"}), "1+1=2 =C5=A1",
       CalendarCode::kMeeting},
      {"decoded line breaks stay on one line",
       Text({"CATEGORIES:MEETING", "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:a=0D=0AEND:VEVENT"}),
       "a  END:VEVENT", CalendarCode::kMeeting},
      {"names are matched as written", Text({"categories:MEETING", "Description:x"}), "",
       CalendarCode::kNone},
      {"the first END closes the entry",
       Text({"CATEGORIES:MEETING", "END:VEVENT", "DESCRIPTION:later", "CATEGORIES:NOTE"}), "",
       CalendarCode::kMeeting},
      {"unknown category", Text({"CATEGORIES:HOLIDAY", "DESCRIPTION:x"}), "x", CalendarCode::kNone},
      {"no category", Text({"BEGIN:VCALENDAR", "BEGIN:VEVENT", "DESCRIPTION:x"}), "x",
       CalendarCode::kNone},
  };
  for (const Case& c : kCases) {
    const ParsedCalendar p = ParseVCalendar(c.text);
    EXPECT_EQ(p.entry.description, c.description) << "row: " << c.name;
    EXPECT_EQ(p.entry.type, c.type) << "row: " << c.name;
  }
}

TEST(VCalendar, TextsWithoutAKnownCategoryMakeNoEntryButStillShowTheFormat) {
  CalendarList list;
  EXPECT_FALSE(AddParsedEntry(
      list, 1, ParseVCalendar(Text({"CATEGORIES:HOLIDAY", "DTEND:20010612T100000"}))));
  EXPECT_FALSE(AddParsedEntry(list, 2, ParseVCalendar("")));
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(list.weekday_format());
}

TEST(VCalendar, RepetitionRules) {
  struct Case {
    const char* rule;
    CalendarCode repetition;
    WeekdaySet days;
    bool weekday_format;
  } const kCases[] = {
      {"W1 MO TH", CalendarCode::kWeekly, Days({1, 4}), true},
      {"w1 su #0", CalendarCode::kWeekly, Days({7}), true},
      {"D7", CalendarCode::kEvery7Days, {}, false},
      {"MD1 15", CalendarCode::kMonthly, {}, false},
      {"YD1", CalendarCode::kYearly, {}, false},
      {"D1", CalendarCode::kDaily, {}, false},
      {"D1 #5", CalendarCode::kDaily, {}, false},
      {"W2 MO", CalendarCode::kNone, Days({1}), true},
      {"", CalendarCode::kOnce, {}, false},
  };
  for (const Case& c : kCases) {
    const ParsedCalendar p =
        ParseVCalendar(Text({"CATEGORIES:MEETING", std::string("RRULE:") + c.rule}));
    EXPECT_EQ(p.entry.repetition, c.repetition) << "row: " << c.rule;
    EXPECT_EQ(p.entry.weekdays, c.days) << "row: " << c.rule;
    EXPECT_EQ(p.weekday_format, c.weekday_format) << "row: " << c.rule;
  }
}

CalendarEntry Appointment(CalendarCode repetition, std::string start, WeekdaySet days = {}) {
  CalendarEntry e;
  e.type = CalendarCode::kMeeting;
  e.alarm = false;
  e.repetition = repetition;
  e.start = std::move(start);
  e.weekdays = days;
  return e;
}

std::string RuleLine(CalendarEntry e) {
  PrepareForPhone(e, true);
  const std::string text = Written(e);
  const std::size_t at = text.find("RRULE:");
  if (at == std::string::npos) return "(none)";
  return text.substr(at, text.find('\r', at) - at);
}

TEST(WriteVCalendarText, RuleForEachRepetition) {
  constexpr const char* kWednesday = "20010613T090000";
  CalendarEntry task = Appointment(CalendarCode::kWeekly, kWednesday);
  task.entry_class = CalendarCode::kVTodo;
  struct Case {
    const char* name;
    CalendarEntry entry;
    const char* line;
  } const kCases[] = {
      {"weekly on Monday and Thursday",
       Appointment(CalendarCode::kWeekly, kWednesday, Days({4, 1})), "RRULE:W1 MO TH"},
      {"weekly from the phone", Appointment(CalendarCode::kEvery7Days, kWednesday, Days({3})),
       "RRULE:W1 WE"},
      {"weekly without days falls on the start", Appointment(CalendarCode::kWeekly, kWednesday),
       "RRULE:W1 WE"},
      {"weekly without days or a start", Appointment(CalendarCode::kWeekly, "x"), "RRULE:W1 MO"},
      {"all seven days are cut to 20 characters",
       Appointment(CalendarCode::kWeekly, kWednesday, Days({1, 2, 3, 4, 5, 6, 7})),
       "RRULE:W1 MO TU WE TH FR SA"},
      {"monthly", Appointment(CalendarCode::kMonthly, "20010615T090000"), "RRULE:MD1 15"},
      {"monthly on a single-digit day", Appointment(CalendarCode::kMonthly, "20010605T090000"),
       "RRULE:MD1 5"},
      {"monthly without a start", Appointment(CalendarCode::kMonthly, ""), "RRULE:MD1 0"},
      {"daily", Appointment(CalendarCode::kDaily, kWednesday), "RRULE:D1"},
      {"yearly", Appointment(CalendarCode::kYearly, kWednesday), "RRULE:YD1"},
      {"once", Appointment(CalendarCode::kOnce, kWednesday), "(none)"},
      {"tasks do not repeat", task, "(none)"},
  };
  for (const Case& c : kCases) EXPECT_EQ(RuleLine(c.entry), c.line) << "row: " << c.name;
}

TEST(PrepareForPhone, MovesAWeeklyStartToTheFirstDayOfItsSetWhenThePhoneKeepsNoWeekdays) {
  struct Case {
    const char* name;
    const char* start;
    WeekdaySet days;
    const char* moved;
  } const kCases[] = {
      {"Wednesday to the next Monday", "20010613T090000", Days({1, 4}), "20010618T090000"},
      {"across the end of June", "20010627T090000", Days({1}), "20010702T090000"},
      {"across the end of a leap February", "20040227T183000", Days({1}), "20040301T183000"},
      {"across the end of the year", "20041231T000000", Days({1}), "20050103T000000"},
      {"already on the first day", "20010618T090000", Days({1, 4}), "20010618T090000"},
      {"Sunday only", "20010618T090000", Days({7}), "20010624T090000"},
      {"a start that is no date stays", "2001061", Days({1}), "2001061"},
  };
  for (const Case& c : kCases) {
    CalendarEntry e = Appointment(CalendarCode::kWeekly, c.start, c.days);
    EXPECT_EQ(PrepareForPhone(e, false), std::string(c.moved) != c.start) << "row: " << c.name;
    EXPECT_EQ(e.start, c.moved) << "row: " << c.name;
    CalendarEntry kept = Appointment(CalendarCode::kWeekly, c.start, c.days);
    PrepareForPhone(kept, true);
    EXPECT_EQ(kept.start, c.start) << "row: " << c.name;
  }
}

TEST(PrepareForPhone, TheAlarmAndTheEndMoveWithTheStart) {
  CalendarEntry e = Appointment(CalendarCode::kWeekly, "20010627T090000", Days({1, 4}));
  e.alarm = true;
  e.end = "20010627T093000";
  e.description = "Porada";
  ASSERT_TRUE(PrepareForPhone(e, false));
  EXPECT_EQ(Written(e),
            Text({"BEGIN:VCALENDAR", "VERSION:1.0", "BEGIN:VEVENT", "CATEGORIES:MEETING",
                  "DALARM:20010702T090000", "AALARM:20010702T090000", "DTSTART:20010702T090000",
                  "DTEND:20010702T093000", "RRULE:W1 MO TH", "DESCRIPTION:Porada", "END:VEVENT",
                  "END:VCALENDAR"}));
  CalendarEntry same = Appointment(CalendarCode::kWeekly, "20010627T090000", Days({1}));
  same.end = same.start;
  PrepareForPhone(same, false);
  EXPECT_EQ(same.end, "20010702T090000");
  EXPECT_EQ(Written(same).find("DTEND"), std::string::npos);
}

TEST(WriteVCalendar, KeepsTheListInOrderWhenTheEntryChanges) {
  CalendarList list;
  ASSERT_TRUE(AddParsedEntry(
      list, 3,
      ParseVCalendar(Text({"BEGIN:VEVENT", "CATEGORIES:MEETING", "DTSTART:20010618T090000",
                           "RRULE:D7", "DESCRIPTION:x"}))));
  CalendarEntry other = Appointment(CalendarCode::kWeekly, "20010612T090000");
  other.index = 5;
  list.Insert(other);
  ASSERT_EQ(list[0].index, 3);  // code 9 sorts before 10
  std::string out;
  WriteVCalendar(list, 3, out);
  EXPECT_NE(out.find("RRULE:W1 MO\r\n"), std::string::npos);
  // As a W1 entry it now sorts after the earlier start of slot 5.
  EXPECT_EQ(list[0].index, 5);
  EXPECT_EQ(list[1].index, 3);
  EXPECT_EQ(list[1].repetition, CalendarCode::kWeekly);
}

TEST(WriteVCalendarText, WritesNoStatusWordForATaskReadWithout) {
  CalendarEntry e =
      ParseVCalendar(Text({"BEGIN:VTODO", "CATEGORIES:MISCELLANEOUS", "DESCRIPTION:x"})).entry;
  EXPECT_EQ(Written(e),
            Text({"BEGIN:VCALENDAR", "VERSION:1.0", "BEGIN:VTODO", "CATEGORIES:MISCELLANEOUS",
                  "DESCRIPTION:x", "END:VTODO", "END:VCALENDAR"}));
  e.entry_class = CalendarCode::kNone;
  EXPECT_EQ(Written(e), "");
}

// Every prefix of a valid object, and a few hostile texts, must parse without reading past
// the text and give values that fit their fields.
TEST(ParseVCalendar, SurvivesEveryPrefixAndHostileTexts) {
  const std::string full =
      kMeetingText +
      Text({"DTEND:20010612T100000",
            "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:" + std::string(300, 'x') + "=C5=\r\n=A1=",
            "RRULE:MD1 1"});
  std::vector<std::string> texts;
  for (std::size_t n = 0; n <= full.size(); ++n) texts.push_back(full.substr(0, n));
  texts.push_back(std::string(20000, '='));
  texts.push_back("DESCRIPTION;QUOTED-PRINTABLE:" + std::string(5000, '=') + "\r\n");
  texts.push_back("DTSTART:" + std::string(100, '9') + std::string("\0\r\r\r\n\n:", 7));
  texts.push_back(std::string(200, ';') + ":" + std::string(200, ':'));
  for (const std::string& t : texts) {
    // A copy of exactly the text's length, so that ASan sees any read past its end.
    const std::unique_ptr<char[]> bytes(new char[t.size()]);
    std::copy(t.begin(), t.end(), bytes.get());
    const ParsedCalendar p = ParseVCalendar(std::string_view(bytes.get(), t.size()));
    ASSERT_LE(p.entry.start.size(), kCalendarDateTimeMax) << "length " << t.size();
    ASSERT_LE(p.entry.end.size(), kCalendarDateTimeMax) << "length " << t.size();
    ASSERT_LE(p.entry.description.size(), kCalendarDescriptionMax) << "length " << t.size();
    CalendarEntry e = p.entry;
    PrepareForPhone(e, false);
    Written(e);
  }
}

}  // namespace
}  // namespace tavoli
