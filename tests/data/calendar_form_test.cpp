#include "data/calendar/calendar_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texts/cp1250.h"

namespace tavoli {
namespace {

// Answers every question with a chosen button and records the texts asked.
class AnsweringUi : public UserInterface {
 public:
  Button answer = Button::kOk;
  std::vector<std::string> asked;

  Button Box(BoxKind, std::string_view caption, std::string_view text) override {
    asked.push_back(std::string(caption) + "|" + std::string(text));
    return answer;
  }
  void ShowBusy(BusyBox) override {}
  void HideBusy(BusyBox) override {}
  void ShowProgress(std::string_view) override {}
  std::optional<std::string> AskAccessCode(std::string_view) override { return std::nullopt; }
  std::optional<PukAnswer> AskPuk(std::string_view, std::string_view) override {
    return std::nullopt;
  }
  void Yield(int, int) override {}
  bool EscPressed() override { return false; }
};

TEST(CalendarForm, ShownDatesAndTimes) {
  EXPECT_EQ(FormatFormDate(2004, 3, 5), "  5.3.2004");
  EXPECT_EQ(FormatFormDate(2004, 12, 31), "31.12.2004");
  EXPECT_EQ(FormatFormTime(9, 5, 0), " 9:05:00");
  EXPECT_EQ(FormatFormTime(23, 59, 60), "23:59:--");
}

TEST(CalendarForm, DateAndTimeChecks) {
  struct Case {
    const char* text;
    bool valid;
  } const kDates[] = {
      {"29.2.2024", true}, {"29.2.2023", false}, {"1.1.1999", false},  {"31.12.2050", true},
      {"1.1.2051", false}, {"31.4.2004", false}, {"1.13.2004", false}, {"0.1.2004", false},
      {"  \t ", true},     {"", true},           {"12.6", false},      {" 5/3/2004 ", true},
  };
  for (const Case& c : kDates) EXPECT_EQ(ValidFormDate(c.text), c.valid) << "row: " << c.text;
  const Case kTimes[] = {{"23:59:59", true}, {"24:00:00", false}, {"9:60", false},
                         {"9", true},        {"", true},          {"0:0:60", false}};
  for (const Case& c : kTimes) EXPECT_EQ(ValidFormTime(c.text), c.valid) << "row: " << c.text;
}

TEST(CalendarForm, DateAndTimeBecomeTheEntrysText) {
  struct Case {
    const char* date;
    const char* time;
    const char* text;
  } const kCases[] = {
      {"  12.6.2001", " 9:05:07", "20010612T090507"},
      {"12.6.2001", "9", "20010612T090000"},
      {"1.1.2004", "", "20040101T000000"},
      {" \t  ", "9:00:00", ""},
      {"", "9:00:00", ""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(FormDateTime(c.date, c.time), c.text) << "row: " << c.date << " " << c.time;
  }
}

// Half an hour past a start late in the evening is on the next day: on the same date the
// entry ended before it started, and the phone got an end before its start.
TEST(CalendarForm, ANewEntryEndsHalfAnHourLaterOnTheNextDayPastMidnight) {
  const CalendarForm form = NewCalendarForm({2004, 3, 5, 23, 45, 10});
  EXPECT_EQ(form.start_date, "   5.3.2004");
  EXPECT_EQ(form.end_date, "   6.3.2004");
  EXPECT_EQ(form.start_time, " 23:45:10");
  EXPECT_EQ(form.end_time, "  0:15:10");
  EXPECT_FALSE(EndsBeforeItStarts(form));
  struct Case {
    const char* name;
    FormClock now;
    const char* end_date;
    const char* end_time;
  };
  const Case cases[] = {
      {"the evening before", {2004, 3, 5, 23, 29, 59}, "   5.3.2004", " 23:59:59"},
      {"exactly at midnight", {2004, 3, 5, 23, 30, 0}, "   6.3.2004", "  0:00:00"},
      {"the end of a leap February", {2004, 2, 29, 23, 50, 0}, "   1.3.2004", "  0:20:00"},
      {"the end of a plain February", {2027, 2, 28, 23, 50, 0}, "   1.3.2027", "  0:20:00"},
      {"New Year's Eve", {2026, 12, 31, 23, 45, 24}, "   1.1.2027", "  0:15:24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CalendarForm late = NewCalendarForm(c.now);
    EXPECT_EQ(late.end_date, c.end_date);
    EXPECT_EQ(late.end_time, c.end_time);
    EXPECT_FALSE(EndsBeforeItStarts(late));
  }
  EXPECT_EQ(form.type, CalendarCode::kMiscellaneous);
  EXPECT_EQ(form.entry_class, CalendarCode::kVEvent);
  EXPECT_EQ(form.repetition, RepetitionChoice::kOnce);
  EXPECT_TRUE(form.alarm);
  EXPECT_TRUE(form.weekdays.empty());
  EXPECT_EQ(form.index, "");
  EXPECT_EQ(NewCalendarForm({2004, 3, 5, 9, 10, 0}).end_time, "  9:40:00");
}

TEST(CalendarForm, AnEndBeforeTheStartIsTold) {
  struct Case {
    const char* name;
    const char* start_date;
    const char* start_time;
    const char* end_date;
    const char* end_time;
    bool before;
  };
  const Case cases[] = {
      {"an hour earlier", "4.1.2027", "23:45", "4.1.2027", "0:15", true},
      {"a day earlier", "4.1.2027", "10:00", "3.1.2027", "12:00", true},
      {"the same moment", "4.1.2027", "10:00", "4.1.2027", "10:00", false},
      {"the next day", "4.1.2027", "23:45", "5.1.2027", "0:15", false},
      {"no end", "4.1.2027", "10:00", " ", " ", false},
      {"no start", " ", " ", "4.1.2027", "10:00", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalendarForm form;
    form.start_date = c.start_date;
    form.start_time = c.start_time;
    form.end_date = c.end_date;
    form.end_time = c.end_time;
    EXPECT_EQ(EndsBeforeItStarts(form), c.before);
  }
}

TEST(CalendarForm, AnExistingEntryShowsItsValues) {
  CalendarEntry e;
  e.start = "20040303T083000";  // a Wednesday
  e.end = "";
  e.index = 12;
  e.repetition = CalendarCode::kEvery7Days;
  const CalendarForm form = CalendarFormOf(e);
  EXPECT_EQ(form.start_date, "   3.3.2004");
  EXPECT_EQ(form.start_time, "  8:30:00");
  EXPECT_EQ(form.end_date, " ");
  EXPECT_EQ(form.end_time, " ");
  EXPECT_EQ(form.index, "12");
  EXPECT_EQ(form.repetition, RepetitionChoice::kWeekly);
  WeekdaySet wednesday;
  wednesday.Add(3);
  EXPECT_EQ(form.weekdays, wednesday);

  e.repetition = CalendarCode::kNone;
  e.start = "2004";
  EXPECT_EQ(CalendarFormOf(e).repetition, RepetitionChoice::kNone);
  EXPECT_TRUE(CalendarFormOf(e).weekdays.empty());
}

TEST(CalendarForm, TheAlarmBoxShowsTheAlarmOfTheEntrysClass) {
  struct Case {
    const char* name;
    CalendarCode entry_class, status;
    bool alarm, shown;
  } const kCases[] = {
      {"appointment, alarm on", CalendarCode::kVEvent, CalendarCode::kCompleted, true, true},
      {"appointment, alarm off", CalendarCode::kVEvent, CalendarCode::kNeedsAction, false, false},
      {"task, needs action", CalendarCode::kVTodo, CalendarCode::kNeedsAction, false, true},
      {"task, completed", CalendarCode::kVTodo, CalendarCode::kCompleted, true, false},
  };
  for (const Case& c : kCases) {
    CalendarEntry e;
    e.entry_class = c.entry_class;
    e.status = c.status;
    e.alarm = c.alarm;
    EXPECT_EQ(CalendarFormOf(e).alarm, c.shown) << "row: " << c.name;
  }
}

class SaveCalendarFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::uint16_t i : {1, 2, 4}) {
      CalendarEntry e;
      e.index = i;
      e.start = "2004030" + std::to_string(i) + "T080000";
      e.description = "slot " + std::to_string(i);
      list.Insert(e);
    }
  }
  std::size_t At(int index) { return static_cast<std::size_t>(FindCalendarIndex(list, index)); }
  CalendarForm FormOf(int index) { return CalendarFormOf(list[At(index)]); }

  CalendarList list;
  AnsweringUi ui;
  CalendarSlotRange range{1, 5};
};

TEST_F(SaveCalendarFormTest, ANewEntryTakesTheLowestFreeSlot) {
  CalendarForm form = NewCalendarForm({2004, 3, 10, 9, 0, 0});
  form.repetition = RepetitionChoice::kWeekly;
  form.description = "Porada";
  ASSERT_EQ(SaveCalendarForm(list, std::nullopt, form, range, ui), CalendarSaveResult::kSaved);
  const CalendarEntry& e = list[At(3)];
  EXPECT_EQ(e.description, "Porada");
  EXPECT_EQ(e.repetition, CalendarCode::kWeekly);
  EXPECT_EQ(e.start, "20040310T090000");
  EXPECT_EQ(e.end, "20040310T093000");
  EXPECT_TRUE(e.alarm);
  EXPECT_TRUE(e.modified);
  EXPECT_TRUE(ui.asked.empty());
  EXPECT_FALSE(list.pending_deletions());
}

// The repetition radio buttons, read in their order; none pressed reads as "Ročne", and a
// weekly entry read with code 9 goes back with 10.
TEST_F(SaveCalendarFormTest, TheRepetitionIsTheFirstPressedButtonAndNoneIsYearly) {
  struct Case {
    const char* name;
    RepetitionChoice choice;
    CalendarCode stored;
  };
  const Case cases[] = {
      {"once", RepetitionChoice::kOnce, CalendarCode::kOnce},
      {"daily", RepetitionChoice::kDaily, CalendarCode::kDaily},
      {"weekly", RepetitionChoice::kWeekly, CalendarCode::kWeekly},
      {"monthly", RepetitionChoice::kMonthly, CalendarCode::kMonthly},
      {"yearly", RepetitionChoice::kYearly, CalendarCode::kYearly},
      {"none pressed", RepetitionChoice::kNone, CalendarCode::kYearly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalendarList one;
    CalendarEntry e;
    e.index = 2;
    e.repetition = CalendarCode::kEvery7Days;
    one.Insert(e);
    CalendarForm form = CalendarFormOf(one[0]);
    EXPECT_EQ(form.repetition, RepetitionChoice::kWeekly) << "code 9 shows as weekly";
    form.repetition = c.choice;
    ASSERT_EQ(SaveCalendarForm(one, 0, form, range, ui), CalendarSaveResult::kSaved);
    EXPECT_EQ(one[0].repetition, c.stored);
  }
}

TEST_F(SaveCalendarFormTest, AFullOrganiserChangesNothing) {
  list.Insert([] {
    CalendarEntry e;
    e.index = 3;
    return e;
  }());
  CalendarEntry five;
  five.index = 5;
  list.Insert(five);
  const CalendarList before = list;
  EXPECT_EQ(
      SaveCalendarForm(list, std::nullopt, NewCalendarForm({2004, 3, 10, 9, 0, 0}), range, ui),
      CalendarSaveResult::kOrganiserFull);
  // An existing entry whose index was cleared is put back as it was.
  CalendarForm cleared = FormOf(4);
  cleared.index = "  ";
  cleared.description = "zmena";
  EXPECT_EQ(SaveCalendarForm(list, At(4), cleared, CalendarSlotRange{1, 3}, ui),
            CalendarSaveResult::kOrganiserFull);
  EXPECT_EQ(std::vector<CalendarEntry>(list.begin(), list.end()),
            std::vector<CalendarEntry>(before.begin(), before.end()));
  EXPECT_FALSE(kOrganiserFullText.empty());
}

TEST_F(SaveCalendarFormTest, ATakenSlotAsksAndOkReplacesTheOtherEntry) {
  CalendarForm form = FormOf(4);
  form.index = " 2 ";
  ASSERT_EQ(SaveCalendarForm(list, At(4), form, range, ui), CalendarSaveResult::kSaved);
  EXPECT_EQ(ui.asked,
            (std::vector<std::string>{std::string("Dotaz|") +
                                      std::string("Chcete prepísať existujúcu položku?"_cp)}));
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list[At(2)].description, "slot 4");
  // Slot 4 is left behind and is erased at the next send.
  EXPECT_TRUE(list.SlotVacated(4));
  EXPECT_EQ(FindCalendarIndex(list, 4), -1);
}

TEST_F(SaveCalendarFormTest, CancelKeepsBothEntries) {
  ui.answer = UserInterface::Button::kCancel;
  CalendarForm form = FormOf(4);
  form.index = "2";
  form.description = "zmena";
  EXPECT_EQ(SaveCalendarForm(list, At(4), form, range, ui), CalendarSaveResult::kCancelled);
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(list[At(4)].description, "slot 4");
  EXPECT_EQ(list[At(2)].description, "slot 2");
  EXPECT_FALSE(list.pending_deletions());
}

TEST_F(SaveCalendarFormTest, KeepingItsOwnSlotAsksNothing) {
  CalendarForm form = FormOf(2);
  form.description = "zmena";
  EXPECT_EQ(SaveCalendarForm(list, At(2), form, range, ui), CalendarSaveResult::kSaved);
  EXPECT_TRUE(ui.asked.empty());
  EXPECT_EQ(list[At(2)].description, "zmena");
  EXPECT_FALSE(list.pending_deletions());
}

TEST_F(SaveCalendarFormTest, AnEntryWithoutWeekdaysStoresTheDayItWasShown) {
  // 3.3.2004 is a Wednesday; the dialog shows "St" checked and OK stores it.
  CalendarEntry e = list.Take(At(1));
  e.start = "20040303T080000";
  e.repetition = CalendarCode::kEvery7Days;
  list.Insert(e);
  ASSERT_EQ(SaveCalendarForm(list, At(1), FormOf(1), range, ui), CalendarSaveResult::kSaved);
  const CalendarEntry& saved = list[At(1)];
  EXPECT_TRUE(saved.weekdays.Has(3));
  EXPECT_EQ(saved.weekdays.size(), 1);
  EXPECT_EQ(saved.repetition, CalendarCode::kWeekly);
}

TEST_F(SaveCalendarFormTest, TheAlarmBoxSetsATasksStatus) {
  for (const bool checked : {true, false}) {
    CalendarForm form = FormOf(1);
    form.entry_class = CalendarCode::kVTodo;
    form.alarm = checked;
    ASSERT_EQ(SaveCalendarForm(list, At(1), form, range, ui), CalendarSaveResult::kSaved);
    EXPECT_EQ(list[At(1)].status, checked ? CalendarCode::kNeedsAction : CalendarCode::kCompleted)
        << "checked " << checked;
  }
}

TEST_F(SaveCalendarFormTest, AnIndexThatIsNoSlotNumberChangesNothing) {
  for (const char* index : {"x1", "65536", "-1"}) {
    CalendarForm form = FormOf(1);
    form.index = index;
    EXPECT_EQ(SaveCalendarForm(list, At(1), form, range, ui), CalendarSaveResult::kBadIndex)
        << "row: " << index;
  }
  EXPECT_EQ(list.size(), 3u);
}

}  // namespace
}  // namespace tavoli

namespace tavoli {
namespace {

// A start stored as a date alone opened with blank fields, and confirming any edit then
// deleted the entry's start and end.
TEST(CalendarFormOf, ReadsADateWithoutATimeAsThatDateAtMidnight) {
  CalendarEntry e;
  e.start = "20040305";
  e.end = "20040306T1030";
  e.index = 1;
  const CalendarForm form = CalendarFormOf(e);
  EXPECT_EQ(form.start_date, "   5.3.2004");
  EXPECT_EQ(form.start_time, "  0:00:00");
  EXPECT_EQ(form.end_date, "   6.3.2004");
}

TEST(SaveCalendarForm, KeepsAStartOrEndTheUserDidNotTouch) {
  CalendarList list;
  CalendarEntry e;
  e.start = "20040305";
  e.end = "20040306T1030";
  e.index = 2;
  list.Insert(e);
  AnsweringUi ui;
  CalendarForm form = CalendarFormOf(list[0]);
  form.description = "Iný text"_cp;
  form.end_time = " 11:00:00";
  ASSERT_EQ(SaveCalendarForm(list, 0, form, {1, 5}, ui), CalendarSaveResult::kSaved);
  EXPECT_EQ(list[0].start, "20040305") << "untouched";
  EXPECT_EQ(list[0].end, "20040306T110000") << "changed by the user";
  EXPECT_EQ(list[0].description, "Iný text"_cp);
}

// A slot outside the phone's range was taken and the entry never reached the phone.
TEST(SaveCalendarForm, ATypedSlotOutsideThePhonesRangeIsRefused) {
  struct Case {
    const char* index;
    bool allowed;
  };
  const Case cases[] = {{"", true},   {"1", true},  {"5", true},  {"0", false},
                        {"6", false}, {"x", false}, {" 3 ", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(CalendarIndexAllowed(c.index, {1, 5}), c.allowed) << "index '" << c.index << "'";
    CalendarList list;
    AnsweringUi ui;
    CalendarForm form = NewCalendarForm({2004, 3, 10, 9, 0, 0});
    form.index = c.index;
    EXPECT_EQ(SaveCalendarForm(list, std::nullopt, form, {1, 5}, ui) == CalendarSaveResult::kSaved,
              c.allowed)
        << "index '" << c.index << "'";
    EXPECT_EQ(list.size(), c.allowed ? 1u : 0u);
  }
  EXPECT_FALSE(CalendarIndexAllowed("1", {})) << "no organiser: no slot";
}

}  // namespace
}  // namespace tavoli
