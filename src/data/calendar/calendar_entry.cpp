#include "data/calendar/calendar_entry.h"

#include <array>

namespace tavoli {
namespace {

constexpr std::array<std::string_view, kCalendarCodeCount> kWords = {
    "VCALENDAR",   "VEVENT", "VTODO",     "MEETING",      "PHONE CALL", "MISCELLANEOUS",
    "ANNIVERSARY", "",       "D1",        "D7",           "W1",         "MD1",
    "YD1",         "MO",     "TU",        "WE",           "TH",         "FR",
    "SA",          "SU",     "COMPLETED", "NEEDS ACTION", "",
};

}  // namespace

std::string_view CalendarWord(CalendarCode code) {
  const auto i = static_cast<std::size_t>(code);
  return i < kWords.size() ? kWords[i] : std::string_view{};
}

CalendarCode CalendarCodeOfWord(std::string_view word) {
  // The last word (kNone) is not looked up: it is what an unknown word becomes.
  for (std::size_t i = 0; i + 1 < kWords.size(); ++i) {
    if (kWords[i] == word) return static_cast<CalendarCode>(i);
  }
  return CalendarCode::kNone;
}

}  // namespace tavoli
