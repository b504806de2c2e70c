#include "data/calendar/calendar_date.h"

#include <cstdio>

namespace tavoli {
namespace {

// The earliest and latest years the days-in-month rule knows (exclusive bounds).
constexpr int kYearAfter = 1900;
constexpr int kYearBefore = 2100;

// Reads `count` digits at text[from]; -1 when one is not a digit.
int Digits(std::string_view text, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

int Weekday(int year, int month, int day) {
  // Counting from March puts the leap day at the end of the year, so January and February
  // belong to the year before.
  const int y = month <= 2 ? year - 1 : year;
  const int m = month <= 2 ? month + 13 : month + 1;
  // trunc(365.25 * y) + trunc(30.6 * m), in whole numbers so that no rounding of 30.6 creeps in.
  const long n = 1461L * y / 4 + 306L * m / 10 + day - 2;
  const long w = (n % 7 + 7) % 7;
  return w == 0 ? 7 : static_cast<int>(w);
}

int DaysInMonth(int year, int month) {
  if (month < 1 || month > 12 || year <= kYearAfter || year >= kYearBefore) return 0;
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<CalendarDate> DateOfDateTime(std::string_view date_time) {
  if (date_time.size() < 8) return std::nullopt;
  const CalendarDate date{Digits(date_time, 0, 4), Digits(date_time, 4, 2),
                          Digits(date_time, 6, 2)};
  if (date.year < 0 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) {
    return std::nullopt;
  }
  return date;
}

std::optional<CalendarDate> AddDays(CalendarDate date, int days) {
  date.day += days;
  for (int length = DaysInMonth(date.year, date.month); date.day > length;
       length = DaysInMonth(date.year, date.month)) {
    if (length == 0) return std::nullopt;
    date.day -= length;
    if (++date.month > 12) {
      date.month = 1;
      ++date.year;
    }
  }
  return date;
}

std::string WithDate(std::string_view date_time, CalendarDate date) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d%02d%02d", date.year % 10000, date.month % 100,
                date.day % 100);
  std::string out(digits);
  if (date_time.size() > 8) out.append(date_time.substr(8));
  return out;
}

}  // namespace tavoli
