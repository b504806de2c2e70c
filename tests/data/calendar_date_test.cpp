#include "data/calendar/calendar_date.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tavoli {
namespace {

namespace chr = std::chrono;

// Every day the organiser's rule claims to know, against the standard library's calendar.
TEST(Weekday, AgreesWithTheGregorianCalendarFrom1900To2100) {
  for (chr::sys_days d = chr::sys_days{chr::year{1900} / chr::March / 1};
       d < chr::sys_days{chr::year{2100} / chr::March / 1}; d += chr::days{1}) {
    const chr::year_month_day ymd{d};
    const int expected = static_cast<int>(chr::weekday{d}.iso_encoding());
    const int y = static_cast<int>(ymd.year());
    const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
    const int day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    ASSERT_EQ(Weekday(y, m, day), expected) << day << "." << m << "." << y;
  }
}

TEST(DaysInMonth, GregorianLengthsInsideTheKnownYearsAndNothingOutside) {
  for (int y = 1901; y <= 2099; ++y) {
    for (unsigned m = 1; m <= 12; ++m) {
      const auto last = chr::year_month_day_last{chr::year{y} / chr::month{m} / chr::last};
      ASSERT_EQ(DaysInMonth(y, static_cast<int>(m)), static_cast<int>(unsigned{last.day()}))
          << m << "/" << y;
    }
  }
  struct Case {
    int year, month, days;
  } const kOutside[] = {{1900, 2, 0}, {2100, 1, 0}, {2001, 0, 0}, {2001, 13, 0}, {2000, 2, 29}};
  for (const Case& c : kOutside) {
    EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << "row: " << c.month << "/" << c.year;
  }
}

TEST(DateOfDateTime, ReadsTheLeadingDateOnly) {
  struct Case {
    const char* text;
    std::optional<CalendarDate> date;
  } const kCases[] = {
      {"20010612T090000", CalendarDate{2001, 6, 12}},
      {"19991213", CalendarDate{1999, 12, 13}},
      {"2001061", std::nullopt},
      {"20011312T090000", std::nullopt},  // month 13
      {"20010600T090000", std::nullopt},  // day 0
      {"2001-6-12", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : kCases) EXPECT_EQ(DateOfDateTime(c.text), c.date) << "row: " << c.text;
}

TEST(AddDays, RunsIntoTheNextMonthAndYear) {
  struct Case {
    const char* name;
    CalendarDate from;
    int days;
    std::optional<CalendarDate> to;
  } const kCases[] = {
      {"inside the month", {2001, 6, 13}, 5, CalendarDate{2001, 6, 18}},
      {"June has 30 days", {2001, 6, 27}, 5, CalendarDate{2001, 7, 2}},
      {"leap February", {2004, 2, 27}, 3, CalendarDate{2004, 3, 1}},
      {"plain February", {2001, 2, 27}, 3, CalendarDate{2001, 3, 2}},
      {"year end", {2004, 12, 31}, 3, CalendarDate{2005, 1, 3}},
      {"into a year the rule does not know", {2099, 12, 30}, 5, std::nullopt},
  };
  for (const Case& c : kCases) EXPECT_EQ(AddDays(c.from, c.days), c.to) << "row: " << c.name;
}

TEST(WithDate, KeepsTheTimeOfDay) {
  EXPECT_EQ(WithDate("20010613T090000", {2001, 6, 18}), "20010618T090000");
  EXPECT_EQ(WithDate("20010613", {2001, 6, 18}), "20010618");
}

}  // namespace
}  // namespace tavoli
