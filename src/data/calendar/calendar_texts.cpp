/*
 * Turns an entry's codes, dates and flags into the texts and bitmap names of the calendar view,
 * and joins several of them into one export line. Small lookups map a code to a numbered message;
 * the larger functions build on them and on the parsed start. An unknown code or an unreadable
 * date does not stop the work: it yields an empty text or a zero in its place.
 */
#include "data/calendar/calendar_texts.h"

#include <optional>

#include "data/calendar/calendar_date.h"
#include "texts/csv_quote.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

// Message numbers of the names.
constexpr int kMondayText = 204;  // .. 210 Sunday
// The weekday names take seven consecutive numbers from kMondayText, so CalendarWeekdayName can
// compute its number, while these two stand alone.
constexpr int kAppointmentText = 217;
constexpr int kTaskText = 218;

struct DateTime {
  int year, month, day, hour, minute, second;
};

// Reads yyyymmddThhmmss; the ninth character may be anything.
std::optional<DateTime> SplitStart(std::string_view s) {
  // The fixed offsets below reach up to character 14, so a shorter text must be refused first.
  // Anything after the fifteenth character is ignored.
  if (s.size() < 15) return std::nullopt;
  int fields[6];
  constexpr struct {
    std::size_t from, count;
  } kFields[6] = {{0, 4}, {4, 2}, {6, 2}, {9, 2}, {11, 2}, {13, 2}};
  for (int f = 0; f < 6; ++f) {
    int value = 0;
    for (std::size_t i = kFields[f].from; i < kFields[f].from + kFields[f].count; ++i) {
      // One character that is not a digit refuses the whole start, so callers get six numbers or
      // nothing.
      if (s[i] < '0' || s[i] > '9') return std::nullopt;
      value = value * 10 + (s[i] - '0');
    }
    fields[f] = value;
  }
  return DateTime{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
}

// Keeps the last two decimal digits: 5 gives "05" and 59 gives "59".
std::string TwoDigits(int n) {
  return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

void AppendQuoted(std::string& out, std::string_view field) {
  AppendQuotedField(out, field, LineBreaks::kKeep);
}

}  // namespace

std::string_view CalendarTypeText(CalendarCode type) {
  switch (type) {
    case CalendarCode::kMeeting:
      return MessageText(110);
    case CalendarCode::kPhoneCall:
      return MessageText(108);
    case CalendarCode::kMiscellaneous:
      return MessageText(107);
    case CalendarCode::kAnniversary:
      return MessageText(109);
    default:
      return {};
  }
}

std::string_view CalendarRepetitionText(CalendarCode repetition) {
  switch (repetition) {
    case CalendarCode::kOnce:
      return MessageText(102);
    case CalendarCode::kDaily:
      return MessageText(103);
    // Both weekly codes share one name, so the view does not tell them apart.
    case CalendarCode::kEvery7Days:
    case CalendarCode::kWeekly:
      return MessageText(104);
    case CalendarCode::kMonthly:
      return MessageText(105);
    case CalendarCode::kYearly:
      return MessageText(106);
    default:
      return {};
  }
}

std::string_view CalendarClassText(CalendarCode entry_class) {
  if (entry_class == CalendarCode::kVEvent) return MessageText(kAppointmentText);
  if (entry_class == CalendarCode::kVTodo) return MessageText(kTaskText);
  return {};
}

std::string_view CalendarWeekdayName(int weekday) {
  // Weekday 7 gives 204 + 7 - 1 = 210, the last of the weekday names. The range is tested first
  // because 0 or 8 would pick a message outside them.
  return weekday >= 1 && weekday <= 7 ? MessageText(kMondayText + weekday - 1) : std::string_view{};
}

std::string_view CalendarTypeBitmap(CalendarCode type) {
  switch (type) {
    case CalendarCode::kMeeting:
      return "tbCalMeeting";
    case CalendarCode::kPhoneCall:
      return "tbCalCall";
    case CalendarCode::kMiscellaneous:
      return "tbCalMemo";
    case CalendarCode::kAnniversary:
      return "tbCalRemainder";
    default:
      return {};
  }
}

std::string_view CalendarAlarmBitmap(const CalendarEntry& e) {
  // The alarm flag counts for appointments alone; for any other class the status decides and the
  // flag is ignored.
  const bool on =
      e.entry_class == CalendarCode::kVEvent ? e.alarm : e.status == CalendarCode::kNeedsAction;
  return on ? "tbCalAlarm" : "tbCalDisAlarm";
}

std::string CalendarTitleText(const CalendarEntry& e) {
  std::string out(CalendarTypeText(e.type));
  out.append(" (").append(CalendarClassText(e.entry_class)).append(")");
  return out;
}

std::string CalendarStartText(const CalendarEntry& e) {
  // The hour is written without padding, unlike minute and second: 20010612T090500 gives
  // "12.6.2001 9:05:00".
  const std::optional<DateTime> t = SplitStart(e.start);
  if (!t) return {};
  return std::to_string(t->day) + "." + std::to_string(t->month) + "." + std::to_string(t->year) +
         " " + std::to_string(t->hour) + ":" + TwoDigits(t->minute) + ":" + TwoDigits(t->second);
}

std::string CalendarRepetitionShown(const CalendarEntry& e) {
  std::string out(CalendarRepetitionText(e.repetition));
  const std::optional<CalendarDate> start = DateOfDateTime(e.start);
  if (IsWeekly(e.repetition)) {
    // The first chosen weekday goes before the weekday of the start. With neither, 0 has no name
    // and the brackets stay empty.
    const int first = !e.weekdays.empty() ? e.weekdays.First()
                      : start             ? Weekday(start->year, start->month, start->day)
                                          : 0;
    out.append("  (").append(CalendarWeekdayName(first));
    // Only the first day is named; the dots tell that more are set.
    if (e.weekdays.size() >= 2) out.append(",...");
    out.append(")");
  } else if (e.repetition == CalendarCode::kMonthly) {
    // A start that holds no readable date shows as day 0, "(0.)", so the text keeps its form. The
    // yearly branch does the same for day and month.
    out.append("  (").append(std::to_string(start ? start->day : 0)).append(".)");
  } else if (e.repetition == CalendarCode::kYearly) {
    out.append("  (")
        .append(std::to_string(start ? start->day : 0))
        .append(".")
        .append(std::to_string(start ? start->month : 0))
        .append(".)");
  }
  return out;
}

std::string CalendarExportLine(const CalendarEntry& e) {
  // The slot number is the one field written without quotes; the others go through AppendQuoted,
  // because the texts may hold commas themselves.
  std::string out = std::to_string(e.index);
  out.append(",");
  AppendQuoted(out, CalendarTypeText(e.type));
  out.append(",");
  AppendQuoted(out, CalendarRepetitionShown(e));
  out.append(",");
  AppendQuoted(out, CalendarStartText(e));
  out.append(",");
  AppendQuoted(out, e.alarm ? "Alarm" : "");
  out.append(",");
  // AppendQuoted asks for line breaks to be kept, so a description containing one makes the record
  // span several physical lines.
  AppendQuoted(out, e.description);
  out.append("\r\n");
  return out;
}

}  // namespace tavoli
