// The date rules of the organiser: the weekday of a date, the length of a month, and the
// date part of the yyyymmddThhmmss texts the entries keep.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavoli {

struct CalendarDate {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  bool operator==(const CalendarDate&) const = default;
};

// Returns the weekday of a date, 1 (Monday) to 7 (Sunday). The rule counts Julian leap years,
// which gives the Gregorian weekday from March 1900 to February 2100, the years the organiser
// knows. Weekday(2001, 6, 12) is 2 (a Tuesday).
int Weekday(int year, int month, int day);

// Returns the days of a month by the Gregorian rule, or 0 for a month outside 1-12 or a year
// outside 1901-2099. DaysInMonth(2004, 2) is 29; DaysInMonth(2100, 1) is 0.
int DaysInMonth(int year, int month);

// Returns the date at the start of `date_time` when it begins with eight digits yyyymmdd whose
// month is 1-12 and day 1-31; "20010612T090000" gives 12.6.2001, "2001061" nothing.
std::optional<CalendarDate> DateOfDateTime(std::string_view date_time);

// Returns `date` moved forward by `days` (0-31), running into the next months by the
// days-in-month rule; nothing when a month on the way has no length (a year outside
// 1901-2099), where the rule cannot say where the date lands.
std::optional<CalendarDate> AddDays(CalendarDate date, int days);

// Returns `date_time` with its first eight characters replaced by `date` as yyyymmdd.
std::string WithDate(std::string_view date_time, CalendarDate date);

}  // namespace tavoli
