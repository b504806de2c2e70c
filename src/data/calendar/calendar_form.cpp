#include "data/calendar/calendar_form.h"

#include <array>
#include <cstdio>

#include "data/calendar/calendar_date.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr int kQuestionCaption = 34;  // "Dotaz"
constexpr int kOverwriteText = 39;    // "Chcete prepísať existujúcu položku?"
// The years the dialog takes.
constexpr int kFirstYear = 2000;
constexpr int kLastYear = 2050;
// Digits of a run beyond these are dropped, so no run overflows.
constexpr int kRunDigitsMax = 12;
// How long after its start a new entry ends.
constexpr int kNewEntryMinutes = 30;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The values of the first three runs of digits in `text`; missing runs are 0.
std::array<long long, 3> DigitRuns(std::string_view text) {
  std::array<long long, 3> runs{};
  std::size_t i = 0;
  for (long long& run : runs) {
    while (i < text.size() && !IsDigit(text[i])) ++i;
    for (int digits = 0; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
      if (digits < kRunDigitsMax) run = run * 10 + (text[i] - '0');
    }
  }
  return runs;
}

// A field of a yyyymmddThhmmss text; 0 when it is not all digits.
int Field(std::string_view s, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (!IsDigit(s[i])) return 0;
    value = value * 10 + (s[i] - '0');
  }
  return value;
}

struct Shown {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Splits a date-time text the way the dialog reads it. A date without its time (20040305)
// is that date at midnight; a text too short to hold a date is all zeros (no date).
Shown Split(std::string_view s) {
  constexpr std::size_t kDateOnly = 8;
  if (s.size() < kDateOnly) return {};
  if (s.size() <= 14) return {Field(s, 0, 4), Field(s, 4, 2), Field(s, 6, 2), 0, 0, 0};
  return {Field(s, 0, 4), Field(s, 4, 2),  Field(s, 6, 2),
          Field(s, 9, 2), Field(s, 11, 2), Field(s, 13, 2)};
}

std::string ShownDate(const Shown& t) {
  return " " + (t.day != 0 ? FormatFormDate(t.year, t.month, t.day) : std::string{});
}

std::string ShownTime(const Shown& t) {
  return " " + (t.day != 0 ? FormatFormTime(t.hour, t.minute, t.second) : std::string{});
}

CalendarCode RepetitionOf(RepetitionChoice choice) {
  switch (choice) {
    case RepetitionChoice::kOnce:
      return CalendarCode::kOnce;
    case RepetitionChoice::kDaily:
      return CalendarCode::kDaily;
    case RepetitionChoice::kWeekly:
      return CalendarCode::kWeekly;  // weekly is always stored as W1
    case RepetitionChoice::kMonthly:
      return CalendarCode::kMonthly;
    case RepetitionChoice::kYearly:
    case RepetitionChoice::kNone:  // no button pressed reads as the last one
      return CalendarCode::kYearly;
  }
  return CalendarCode::kYearly;
}

RepetitionChoice ChoiceOf(CalendarCode repetition) {
  switch (repetition) {
    case CalendarCode::kOnce:
      return RepetitionChoice::kOnce;
    case CalendarCode::kDaily:
      return RepetitionChoice::kDaily;
    case CalendarCode::kEvery7Days:
    case CalendarCode::kWeekly:
      return RepetitionChoice::kWeekly;
    case CalendarCode::kMonthly:
      return RepetitionChoice::kMonthly;
    case CalendarCode::kYearly:
      return RepetitionChoice::kYearly;
    default:
      return RepetitionChoice::kNone;
  }
}

// The slot typed in the index field; nothing when it is not a number of at most 65535.
std::optional<std::uint16_t> TypedIndex(std::string_view text) {
  if (text.empty()) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > 0xFFFF) return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

}  // namespace

bool CalendarIndexAllowed(std::string_view index_text, CalendarSlotRange range) {
  const std::string_view typed = Trim(index_text);
  if (typed.empty()) return true;
  const std::optional<std::uint16_t> wanted = TypedIndex(typed);
  return wanted && !range.empty() && *wanted >= range.lowest && *wanted <= range.highest;
}

std::string FormatFormDate(int year, int month, int day) {
  char text[40];
  std::snprintf(
      text, sizeof text, "%10s",
      (std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year)).c_str());
  return text;
}

std::string FormatFormTime(int hour, int minute, int second) {
  const auto two = [](int n) {
    if (n < 0 || n > 59) return std::string("--");
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  };
  std::string h = std::to_string(hour);
  if (h.size() < 2) h.insert(0, 1, ' ');
  return h + ":" + two(minute) + ":" + two(second);
}

bool ValidFormDate(std::string_view date) {
  if (Trim(date).empty()) return true;
  const auto [day, month, year] = DigitRuns(date);
  if (year < kFirstYear || year > kLastYear || month < 1 || month > 12) return false;
  return day >= 1 && day <= DaysInMonth(static_cast<int>(year), static_cast<int>(month));
}

bool ValidFormTime(std::string_view time) {
  const auto [hour, minute, second] = DigitRuns(time);
  return hour <= 23 && minute <= 59 && second <= 59;
}

std::string FormDateTime(std::string_view date, std::string_view time) {
  while (!date.empty() && IsBlank(date.back())) date.remove_suffix(1);
  if (date.empty()) return {};
  const auto [day, month, year] = DigitRuns(date);
  const auto [hour, minute, second] = DigitRuns(time);
  char text[96];
  std::snprintf(text, sizeof text, "%04lld%02lld%02lldT%02lld%02lld%02lld", year, month, day, hour,
                minute, second);
  std::string out(text);
  if (out.size() > kCalendarDateTimeMax) out.resize(kCalendarDateTimeMax);
  return out;
}

bool EndsBeforeItStarts(const CalendarForm& form) {
  const std::string start = FormDateTime(form.start_date, form.start_time);
  const std::string end = FormDateTime(form.end_date, form.end_time);
  return !start.empty() && !end.empty() && end < start;
}

CalendarForm NewCalendarForm(const FormClock& now) {
  CalendarForm form;  // a miscellaneous appointment, once, alarm on
  form.start_date = " " + FormatFormDate(now.year, now.month, now.day);
  form.start_time = " " + FormatFormTime(now.hour, now.minute, now.second);
  int year = now.year, month = now.month, day = now.day;
  int hour = now.hour;
  int minute = now.minute + kNewEntryMinutes;
  if (minute >= 60) {
    minute -= 60;
    ++hour;
  }
  if (hour > 23) {
    // An entry made late in the evening ends after midnight, on the next day: on the same
    // date its end would lie before its start.
    hour -= 24;
    if (++day > DaysInMonth(year, month)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
  form.end_date = " " + FormatFormDate(year, month, day);
  form.end_time = " " + FormatFormTime(hour, minute, now.second);
  return form;
}

CalendarForm CalendarFormOf(const CalendarEntry& e) {
  CalendarForm form;
  const Shown start = Split(e.start);
  const Shown end = Split(e.end);
  form.start_date = ShownDate(start);
  form.start_time = ShownTime(start);
  form.end_date = ShownDate(end);
  form.end_time = ShownTime(end);
  form.description = e.description;
  form.index = std::to_string(e.index);
  form.repetition = ChoiceOf(e.repetition);
  form.alarm = (e.entry_class == CalendarCode::kVTodo && e.status == CalendarCode::kNeedsAction) ||
               (e.entry_class == CalendarCode::kVEvent && e.alarm);
  form.weekdays = e.weekdays;
  if (form.weekdays.empty() && start.day != 0 && start.month >= 1 && start.month <= 12) {
    form.weekdays.Add(Weekday(start.year, start.month, start.day));
  }
  form.entry_class = e.entry_class;
  form.type = e.type;
  return form;
}

CalendarSaveResult SaveCalendarForm(CalendarList& list, std::optional<std::size_t> position,
                                    const CalendarForm& form, CalendarSlotRange range,
                                    UserInterface& ui) {
  const std::string_view typed = Trim(form.index);
  const std::optional<std::uint16_t> wanted = TypedIndex(typed);
  // A slot outside the phone's range would never be written, and the entry lost at exit.
  if (!CalendarIndexAllowed(typed, range)) return CalendarSaveResult::kBadIndex;
  if (!position && list.size() >= CalendarList::kMaxEntries) {
    return CalendarSaveResult::kOrganiserFull;
  }
  // A new entry counts as having had slot 0.
  const int had = position ? list[*position].index : 0;
  bool replace = false;
  if (wanted && *wanted != had && FindCalendarIndex(list, *wanted) >= 0) {
    if (ui.ShowMessage(MessageText(kQuestionCaption), MessageText(kOverwriteText)) !=
        UserInterface::Button::kOk) {
      return CalendarSaveResult::kCancelled;
    }
    replace = true;
  }

  CalendarEntry entry = position ? list.Take(*position) : CalendarEntry{};
  // A start or end the user did not touch stays as stored, whatever form it had.
  const CalendarForm shown = CalendarFormOf(entry);
  const bool keep_start =
      position && form.start_date == shown.start_date && form.start_time == shown.start_time;
  const bool keep_end =
      position && form.end_date == shown.end_date && form.end_time == shown.end_time;
  if (replace) list.Delete(static_cast<std::size_t>(FindCalendarIndex(list, *wanted)));
  std::optional<std::uint16_t> index = wanted ? wanted : FreeCalendarIndex(list, range);
  if (!index) {
    if (position) list.Insert(std::move(entry));
    return CalendarSaveResult::kOrganiserFull;
  }
  if (position && entry.index != *index) list.NoteVacatedSlot(entry.index);

  entry.type = form.type;
  entry.entry_class = form.entry_class;
  entry.weekdays = form.weekdays;
  entry.description = form.description.substr(0, kCalendarDescriptionMax);
  entry.repetition = RepetitionOf(form.repetition);
  if (!keep_start) entry.start = FormDateTime(form.start_date, form.start_time);
  if (!keep_end) entry.end = FormDateTime(form.end_date, form.end_time);
  entry.alarm = form.alarm;
  if (entry.entry_class == CalendarCode::kVTodo) {
    entry.status = form.alarm ? CalendarCode::kNeedsAction : CalendarCode::kCompleted;
  }
  entry.modified = true;
  entry.index = *index;
  list.Insert(std::move(entry));
  return CalendarSaveResult::kSaved;
}

}  // namespace tavoli
