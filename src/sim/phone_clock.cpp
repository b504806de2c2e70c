#include "sim/phone_clock.h"

#include <array>

namespace phonesim {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int kFirstYear = 2000;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
int DaysInYear(int year) { return IsLeap(year) ? 366 : 365; }

int DaysInMonth(int year, int month) {
  constexpr std::array kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// The two digits at `at`, or -1.
int TwoDigits(std::string_view text, std::size_t at) {
  const char a = text[at], b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

}  // namespace

std::optional<int64_t> ParseClock(std::string_view text) {
  constexpr std::size_t kLength = 17;             // yy/MM/dd,hh:mm:ss
  constexpr std::size_t kWithZone = kLength + 3;  // and +zz
  const bool zone = text.size() == kWithZone && (text[kLength] == '+' || text[kLength] == '-') &&
                    TwoDigits(text, kLength + 1) >= 0;
  if (text.size() != kLength && !zone) return std::nullopt;
  if (text[2] != '/' || text[5] != '/' || text[8] != ',' || text[11] != ':' || text[14] != ':') {
    return std::nullopt;
  }
  const int yy = TwoDigits(text, 0), month = TwoDigits(text, 3), day = TwoDigits(text, 6);
  const int hour = TwoDigits(text, 9), minute = TwoDigits(text, 12), second = TwoDigits(text, 15);
  if (yy < 0 || month < 1 || month > 12 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59) {
    return std::nullopt;
  }
  const int year = kFirstYear + yy;
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  int64_t days = day - 1;
  for (int y = kFirstYear; y < year; ++y) days += DaysInYear(y);
  for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
  return days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

std::string ClockText(int64_t seconds) {
  int64_t days = seconds / kSecondsPerDay;
  const int64_t rest = seconds % kSecondsPerDay;
  int year = kFirstYear;
  while (days >= DaysInYear(year)) days -= DaysInYear(year++);
  int month = 1;
  while (days >= DaysInMonth(year, month)) days -= DaysInMonth(year, month++);
  const auto two = [](int64_t v) {
    return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
  };
  return two(year % 100) + "/" + two(month) + "/" + two(days + 1) + "," + two(rest / 3600) + ":" +
         two(rest / 60 % 60) + ":" + two(rest % 60);
}

}  // namespace phonesim
