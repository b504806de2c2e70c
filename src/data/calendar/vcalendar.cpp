#include "data/calendar/vcalendar.h"

#include <algorithm>
#include <optional>

#include "data/calendar/calendar_date.h"
#include "texts/ascii.h"
#include "texts/unicode_decoders.h"

namespace tavoli {
namespace {

// Longest property name, parameters included; a longer one is cut before its ";" is sought.
constexpr std::size_t kNameMax = 50;
// Longest RRULE value written; the phone keeps no more.
constexpr std::size_t kRuleMax = 20;
// A repetition word in an RRULE value is at most this long ("MD1"); the rest lists weekdays.
constexpr std::size_t kRuleWordMax = 3;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    c = AsciiUpper(c);
  }
  return out;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Returns the line at text[pos] and moves pos past its end: one CR or LF, and a second one
// right behind it (CR LF, LF CR, and also CR CR or LF LF).
std::string_view NextLine(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && !IsLineEnd(text[pos])) ++pos;
  const std::string_view line = text.substr(start, pos - start);
  for (int ends = 0; ends < 2 && pos < text.size() && IsLineEnd(text[pos]); ++ends) ++pos;
  return line;
}

bool NamesQuotedPrintable(std::string_view parameters) {
  return Upper(parameters).find("QUOTED-PRINTABLE") != std::string::npos;
}

// A description is kept on one line: a line break decoded out of it would end the property
// when the text is written again, and could make the rest of it read as lines of their own.
std::string OneLine(std::string text) {
  std::replace_if(text.begin(), text.end(), IsLineEnd, ' ');
  return text;
}

enum class Property {
  kBegin,
  kEnd,
  kCategories,
  kDtStart,
  kDtEnd,
  kDAlarm,
  kRRule,
  kDescription,
  kVersion,
  kStatus,
  kOther
};

Property PropertyOf(std::string_view name) {
  constexpr struct {
    std::string_view name;
    Property property;
  } kProperties[] = {
      {"BEGIN", Property::kBegin},           {"END", Property::kEnd},
      {"CATEGORIES", Property::kCategories}, {"DTSTART", Property::kDtStart},
      {"DTEND", Property::kDtEnd},           {"DALARM", Property::kDAlarm},
      {"RRULE", Property::kRRule},           {"DESCRIPTION", Property::kDescription},
      {"VERSION", Property::kVersion},       {"STATUS", Property::kStatus},
  };
  for (const auto& p : kProperties) {
    if (p.name == name) return p.property;
  }
  return Property::kOther;
}

CalendarCode CodeOfValue(std::string_view value) { return CalendarCodeOfWord(Upper(Trim(value))); }

// Reads an RRULE value: a repetition word, then (for values longer than the word) weekday
// words anywhere in the rest.
void ReadRule(std::string_view value, CalendarEntry& entry) {
  const std::string rule = Upper(Trim(value));
  std::string_view word = rule;
  entry.weekdays = WeekdaySet{};
  if (rule.size() > kRuleWordMax) {
    word = Trim(std::string_view(rule).substr(0, kRuleWordMax));
    const std::string_view days = std::string_view(rule).substr(kRuleWordMax);
    for (int d = 1; d <= 7; ++d) {
      if (days.find(CalendarWord(WeekdayCode(d))) != std::string_view::npos) entry.weekdays.Add(d);
    }
  }
  entry.repetition = CalendarCodeOfWord(word);
}

void Line(std::string& out, std::string_view name, std::string_view value = {}) {
  out.append(name);
  out.append(value);
  out.append("\r\n");
}

// The RRULE value of an entry: the repetition word and the days or the day it falls on.
std::string RuleValue(const CalendarEntry& e) {
  const CalendarCode repetition = IsWeekly(e.repetition) ? CalendarCode::kWeekly : e.repetition;
  std::string value(CalendarWord(repetition));
  const std::optional<CalendarDate> start = DateOfDateTime(e.start);
  if (repetition == CalendarCode::kWeekly) {
    WeekdaySet days = e.weekdays;
    if (days.empty()) days.Add(start ? Weekday(start->year, start->month, start->day) : 1);
    for (int d = 1; d <= 7; ++d) {
      if (days.Has(d)) value.append(" ").append(CalendarWord(WeekdayCode(d)));
    }
  } else if (repetition == CalendarCode::kMonthly) {
    value.append(" ").append(std::to_string(start ? start->day : 0));
  }
  if (value.size() > kRuleMax) value.resize(kRuleMax);
  return value;
}

}  // namespace

ParsedCalendar ParseVCalendar(std::string_view text) {
  ParsedCalendar parsed;
  CalendarEntry& e = parsed.entry;
  e.type = CalendarCode::kNone;
  e.entry_class = CalendarCode::kNone;
  e.status = CalendarCode::kVCalendar;
  e.alarm = false;

  std::size_t pos = 0;
  std::string joined;
  while (pos < text.size()) {
    const std::string_view line = NextLine(text, pos);
    const std::size_t colon = line.find(':');
    const std::string_view head = line.substr(0, colon);
    std::string_view value =
        colon == std::string_view::npos ? std::string_view{} : line.substr(colon + 1);
    const std::size_t semicolon = head.find(';');
    const bool quoted =
        semicolon != std::string_view::npos && NamesQuotedPrintable(head.substr(semicolon + 1));
    if (quoted && !value.empty() && value.back() == '=') {
      // A soft line break: the value goes on in the next line.
      joined.assign(value);
      while (!joined.empty() && joined.back() == '=' && pos < text.size()) {
        joined.pop_back();
        joined.append(NextLine(text, pos));
      }
      value = joined;
    }
    std::string_view name = head.substr(0, kNameMax);
    name = Trim(name.substr(0, name.find(';')));

    switch (PropertyOf(name)) {
      case Property::kBegin:
        e.entry_class = CodeOfValue(value);  // the last BEGIN wins: VEVENT after VCALENDAR
        break;
      case Property::kEnd:
        return parsed;
      case Property::kCategories:
        e.type = CodeOfValue(value);
        break;
      case Property::kDtStart:
        e.start.assign(value.substr(0, kCalendarDateTimeMax));
        break;
      case Property::kDtEnd:
        e.end.assign(value.substr(0, kCalendarDateTimeMax));
        parsed.weekday_format = true;
        break;
      case Property::kDAlarm:
        e.alarm = !value.empty();
        break;
      case Property::kRRule:
        ReadRule(value, e);
        if (!e.weekdays.empty()) parsed.weekday_format = true;
        break;
      case Property::kDescription: {
        std::string description = quoted ? DecodeQuotedUtf8(value) : std::string(value);
        if (description.size() > kCalendarDescriptionMax) {
          description.resize(kCalendarDescriptionMax);
        }
        e.description = OneLine(std::move(description));
        break;
      }
      case Property::kStatus:
        e.status = CodeOfValue(value);
        break;
      case Property::kVersion:
      case Property::kOther:
        break;
    }
  }
  return parsed;
}

bool AddParsedEntry(CalendarList& list, std::uint16_t index, ParsedCalendar parsed) {
  if (parsed.weekday_format) list.set_weekday_format(true);
  if (parsed.entry.type == CalendarCode::kNone) return false;
  parsed.entry.index = index;
  parsed.entry.modified = false;
  return list.Insert(std::move(parsed.entry));
}

bool PrepareForPhone(CalendarEntry& entry, bool weekday_format) {
  bool changed = false;
  const std::optional<CalendarDate> start = DateOfDateTime(entry.start);
  if (start && IsWeekly(entry.repetition) && !weekday_format && !entry.weekdays.empty()) {
    const int days =
        (entry.weekdays.First() - Weekday(start->year, start->month, start->day) + 7) % 7;
    const std::optional<CalendarDate> moved = AddDays(*start, days);
    if (days > 0 && moved) {
      // The end keeps its distance from the start, so that it does not fall before it.
      if (entry.end == entry.start) {
        entry.end = WithDate(entry.end, *moved);
      } else if (const auto end = DateOfDateTime(entry.end)) {
        if (const auto moved_end = AddDays(*end, days)) entry.end = WithDate(entry.end, *moved_end);
      }
      entry.start = WithDate(entry.start, *moved);
      changed = true;
    }
  }
  if (entry.repetition == CalendarCode::kEvery7Days && entry.entry_class != CalendarCode::kVTodo) {
    entry.repetition = CalendarCode::kWeekly;
    changed = true;
  }
  return changed;
}

void WriteVCalendarText(const CalendarEntry& e, std::string& out) {
  out.clear();
  if (e.entry_class == CalendarCode::kNone) return;
  const bool task = e.entry_class == CalendarCode::kVTodo;
  const std::string_view block = e.entry_class == CalendarCode::kVEvent ? "VEVENT"
                                 : task                                 ? "VTODO"
                                                                        : "";
  Line(out, "BEGIN:VCALENDAR");
  Line(out, "VERSION:1.0");
  if (!block.empty()) Line(out, "BEGIN:", block);
  Line(out, "CATEGORIES:", CalendarWord(e.type));
  // A task read without a STATUS line gets none: there is no status word to write for it.
  if (task && (e.status == CalendarCode::kCompleted || e.status == CalendarCode::kNeedsAction)) {
    Line(out, "STATUS:", CalendarWord(e.status));
  }
  if (e.alarm && !task) {
    Line(out, "DALARM:", e.start);
    Line(out, "AALARM:", e.start);
  }
  if (!e.start.empty()) {
    Line(out, "DTSTART:", e.start);
    if (!e.end.empty() && e.end != e.start) Line(out, "DTEND:", e.end);
  }
  if (e.repetition != CalendarCode::kOnce && !task) Line(out, "RRULE:", RuleValue(e));
  Line(out, "DESCRIPTION:", e.description);
  if (!block.empty()) Line(out, "END:", block);
  Line(out, "END:VCALENDAR");
}

bool WriteVCalendar(CalendarList& list, int index, std::string& out) {
  out.clear();
  const int position = FindCalendarIndex(list, index);
  if (position < 0) return false;
  CalendarEntry entry = list[static_cast<std::size_t>(position)];
  if (PrepareForPhone(entry, list.weekday_format())) {
    list.Take(static_cast<std::size_t>(position));
    list.Insert(entry);
  }
  WriteVCalendarText(entry, out);
  return entry.modified;
}

}  // namespace tavoli
