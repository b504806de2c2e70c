#include "data/calendar/calendar_texts.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "texts/cp1250.h"

namespace tavoli {
namespace {

CalendarEntry Entry(CalendarCode repetition, std::string start, std::initializer_list<int> days) {
  CalendarEntry e;
  e.repetition = repetition;
  e.start = std::move(start);
  for (int d : days) e.weekdays.Add(d);
  return e;
}

TEST(CalendarTexts, RepetitionWithTheDayItFallsOn) {
  constexpr const char* kWednesday = "20040303T080000";
  struct Case {
    const char* name;
    CalendarEntry entry;
    std::string_view shown;
  } const kCases[] = {
      {"weekly, two days", Entry(CalendarCode::kWeekly, kWednesday, {2, 5}),
       "Týždenne  (utorok,...)"_cp},
      {"weekly from the phone, one day", Entry(CalendarCode::kEvery7Days, kWednesday, {7}),
       "Týždenne  (nedeľa)"_cp},
      {"weekly without days", Entry(CalendarCode::kWeekly, kWednesday, {}),
       "Týždenne  (streda)"_cp},
      {"monthly", Entry(CalendarCode::kMonthly, "20040315T080000", {}), "Mesačne  (15.)"_cp},
      {"yearly", Entry(CalendarCode::kYearly, "19991213T100000", {}), "Ročne  (13.12.)"_cp},
      {"daily", Entry(CalendarCode::kDaily, kWednesday, {}), "Denne"_cp},
      {"once", Entry(CalendarCode::kOnce, kWednesday, {}), "Jednorázovo"_cp},
      {"unknown", Entry(CalendarCode::kNone, kWednesday, {}), ""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(CalendarRepetitionShown(c.entry), c.shown) << "row: " << c.name;
  }
}

TEST(CalendarTexts, StartTitleAndBitmaps) {
  CalendarEntry e = Entry(CalendarCode::kOnce, "20010612T090507", {});
  e.type = CalendarCode::kMeeting;
  EXPECT_EQ(CalendarStartText(e), "12.6.2001 9:05:07");
  EXPECT_EQ(CalendarTitleText(e), "Stretnutia (Termín)"_cp);
  EXPECT_EQ(CalendarTypeBitmap(e.type), "tbCalMeeting");
  for (const char* unusable : {"", "20010612", "2001061xT090507"}) {
    e.start = unusable;
    EXPECT_EQ(CalendarStartText(e), "") << "row: " << unusable;
  }
  struct Case {
    CalendarCode entry_class, status;
    bool alarm;
    std::string_view bitmap;
  } const kAlarms[] = {
      {CalendarCode::kVEvent, CalendarCode::kCompleted, true, "tbCalAlarm"},
      {CalendarCode::kVEvent, CalendarCode::kNeedsAction, false, "tbCalDisAlarm"},
      {CalendarCode::kVTodo, CalendarCode::kNeedsAction, false, "tbCalAlarm"},
      {CalendarCode::kVTodo, CalendarCode::kCompleted, true, "tbCalDisAlarm"},
      {CalendarCode::kNone, CalendarCode::kNeedsAction, false, "tbCalAlarm"},
  };
  for (const Case& c : kAlarms) {
    e.entry_class = c.entry_class;
    e.status = c.status;
    e.alarm = c.alarm;
    EXPECT_EQ(CalendarAlarmBitmap(e), c.bitmap) << "row: " << static_cast<int>(c.entry_class);
  }
}

TEST(CalendarTexts, ExportLineDoublesInnerQuotes) {
  CalendarEntry e = Entry(CalendarCode::kWeekly, "20010612T090000", {2});
  e.type = CalendarCode::kMeeting;
  e.index = 3;
  e.description = "Porada \"A\"";
  EXPECT_EQ(CalendarExportLine(e),
            "3,\"Stretnutia\",\"Týždenne  (utorok)\",\"12.6.2001 9:00:00\",\"Alarm\","
            "\"Porada \"\"A\"\"\"\r\n"_cp);
  e.alarm = false;
  e.start.clear();
  e.description.clear();
  e.repetition = CalendarCode::kOnce;
  EXPECT_EQ(CalendarExportLine(e), "3,\"Stretnutia\",\"Jednorázovo\",\"\",\"\",\"\"\r\n"_cp);
}

}  // namespace
}  // namespace tavoli
