/*
 * Converts between the organiser list and iCalendar text in both directions. Writing walks the
 * list and sends each content line through the folding helper, after escaping the texts and
 * turning them into UTF-8. Reading runs the other way: physical lines are joined into logical
 * ones, split into name and value, and collected into one entry until the END of its component.
 * That entry then goes either to the results or, with the first reason found against it, to the
 * skipped ones. Reasons are held as UTF-8 while reading and become cp1250 when they are stored.
 */
#include "data/calendar/icalendar.h"

#include <ctime>

#include "texts/cp1250.h"

namespace tavoli {
namespace {

constexpr std::size_t kFoldOctets = 75;  // longest line without its CR LF
// A line of a hostile file is looked at up to this length; calendars write far shorter ones.
constexpr std::size_t kLineMax = 64 * 1024;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Upper(c);
  return out;
}

// ---- Writing ----

// Appends `line` folded: a CR LF and a blank before each 75 octets, never inside a UTF-8
// character.
void Fold(std::string& out, std::string_view line) {
  // `taken` counts the octets already written. Continuation lines carry 74 octets of content
  // because their leading blank counts towards the 75: a line of 160 octets is written as 75, 74
  // and 11.
  std::size_t taken = 0;
  bool first = true;
  while (line.size() - taken > (first ? kFoldOctets : kFoldOctets - 1)) {
    // The loop below moves the cut back while it points at a UTF-8 continuation byte (binary
    // 10xxxxxx), so the character starts whole on the next line. It stops at taken + 1, so each
    // round writes at least one octet and the folding ends even on malformed text.
    std::size_t cut = taken + (first ? kFoldOctets : kFoldOctets - 1);
    while (cut > taken + 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    if (!first) out += ' ';
    out += line.substr(taken, cut - taken);
    out += "\r\n";
    taken = cut;
    first = false;
  }
  if (!first) out += ' ';
  out += line.substr(taken);
  out += "\r\n";
}

// A cp1250 text as an iCalendar TEXT value: UTF-8 with "\" "," ";" escaped.
std::string TextValue(std::string_view cp1250) {
  std::string out;
  for (const char c : Cp1250ToUtf8(cp1250)) {
    // Testing single bytes is enough after the conversion, since every byte of a multi-byte UTF-8
    // character is 0x80 or above and cannot equal one of these.
    if (c == '\\' || c == ',' || c == ';') out += '\\';
    // A raw line break would end the property, so it is written as a backslash and an "n".
    if (c == '\r' || c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out;
}

// Gives the RRULE value, or an empty text for an entry without repetition, which makes the writer
// leave the line out. Both weekly codes are written alike.
std::string RuleOf(const CalendarEntry& e) {
  switch (e.repetition) {
    case CalendarCode::kDaily:
      return "FREQ=DAILY";
    case CalendarCode::kEvery7Days:
    case CalendarCode::kWeekly: {
      static constexpr std::string_view kDays[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
      std::string rule = "FREQ=WEEKLY";
      for (int day = 1; day <= 7; ++day) {
        if (!e.weekdays.Has(day)) continue;
        // The first day found opens the BYDAY part and later ones follow a comma: Tuesday and
        // Friday give FREQ=WEEKLY;BYDAY=TU,FR. With no day set the rule stays FREQ=WEEKLY.
        rule += rule.find("BYDAY") == std::string::npos ? ";BYDAY=" : ",";
        rule += kDays[day - 1];
      }
      return rule;
    }
    case CalendarCode::kMonthly:
      return "FREQ=MONTHLY";
    case CalendarCode::kYearly:
      return "FREQ=YEARLY";
    default:
      return {};
  }
}

// ---- Reading ----

struct Property {
  std::string name;    // upper case, group dropped
  std::string params;  // upper case, from the first ";" on
  std::string value;
};

// Cuts a logical line at its first colon outside double quotes, so a quoted parameter such as
// X="a:b" stays whole. A line without a colon becomes a name with an empty value.
Property SplitProperty(std::string_view line) {
  Property p;
  bool quoted = false;
  std::size_t colon = std::string_view::npos;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) {
      colon = i;
      break;
    }
  }
  const std::string_view head = line.substr(0, colon);
  if (colon != std::string_view::npos) p.value = std::string(line.substr(colon + 1));
  const std::size_t semicolon = head.find(';');
  std::string name = UpperCase(head.substr(0, semicolon));
  // A group prefix goes up to the last dot: "item1.SUMMARY" is read as "SUMMARY".
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(0, dot + 1);
  p.name = std::move(name);
  if (semicolon != std::string_view::npos) p.params = UpperCase(head.substr(semicolon));
  return p;
}

// Undoes the escapes and turns line breaks, escaped or raw, into blanks, so the description stays
// on one line: `a\, b\nc` becomes "a, b c". A lone backslash at the very end is kept.
std::string UnescapeText(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      const char next = value[++i];
      out += next == 'n' || next == 'N' ? ' ' : next;
    } else {
      out += value[i] == '\r' || value[i] == '\n' ? ' ' : value[i];
    }
  }
  return out;
}

bool Digits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  // An empty text is not a number, so callers need no separate test for it.
  return !text.empty();
}

// Expects text already checked by Digits. The callers pass at most four digits, so the value
// cannot overflow.
int Number(std::string_view digits) {
  int n = 0;
  for (const char c : digits) n = n * 10 + (c - '0');
  return n;
}

// The phone's yyyymmddThhmmss of a DATE or DATE-TIME value, or empty when it is neither. A
// UTC time ("Z") becomes local time; a time with a TZID is taken as local wall time.
std::string PhoneTime(std::string_view value) {
  // An all-day date becomes midnight of that day: 20010612 gives 20010612T000000.
  if (value.size() == 8 && Digits(value)) return std::string(value) + "T000000";
  const bool utc = value.size() == 16 && value[15] == 'Z';
  // The length is tested first, so that value[8] and the two substrings lie inside the text.
  // Sixteen characters are accepted only when the last is "Z".
  if (!(value.size() == 15 || utc) || value[8] != 'T' || !Digits(value.substr(0, 8)) ||
      !Digits(value.substr(9, 6))) {
    return {};
  }
  const std::string local(value.substr(0, 15));
  if (!utc) return local;
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so June 2001 is stored as 101 and 5.
  t.tm_year = Number(value.substr(0, 4)) - 1900;
  t.tm_mon = Number(value.substr(4, 2)) - 1;
  t.tm_mday = Number(value.substr(6, 2));
  t.tm_hour = Number(value.substr(9, 2));
  t.tm_min = Number(value.substr(11, 2));
  t.tm_sec = Number(value.substr(13, 2));
  // timegm reads the fields as UTC, and localtime_r gives the same moment in the computer's own
  // zone. Two hours ahead of UTC, 20010612T230000Z becomes 20010613T010000, so the date can change
  // too.
  const std::time_t seconds = timegm(&t);
  std::tm here{};
  if (seconds == static_cast<std::time_t>(-1) || localtime_r(&seconds, &here) == nullptr) {
    return {};
  }
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d", here.tm_year + 1900,
                here.tm_mon + 1, here.tm_mday, here.tm_hour, here.tm_min, here.tm_sec);
  return text;
}

// Reads an RRULE into the entry; returns the reason it cannot be kept, or empty.
std::string_view ReadRule(std::string_view rule, CalendarEntry& e) {
  // The parts may come in any order, so FREQ is only remembered in the loop and judged after it. A
  // refused rule can leave weekdays already added to the entry; the caller must then drop the
  // entry, as ParseICalendar does by keeping the reason.
  std::string_view rest = rule;
  std::string freq;
  while (!rest.empty()) {
    const std::size_t semicolon = rest.find(';');
    const std::string part = UpperCase(rest.substr(0, semicolon));
    rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
    const std::size_t eq = part.find('=');
    const std::string key = part.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : part.substr(eq + 1);
    if (key == "FREQ") {
      freq = value;
    } else if (key == "INTERVAL") {
      // INTERVAL=1 is the default of the standard and changes nothing, so it is accepted.
      if (value != "1") return "opakovanie s odstupom, ktoré telefón nepozná";
    } else if (key == "COUNT" || key == "UNTIL") {
      return "opakovanie s koncom, ktoré telefón nepozná";
    } else if (key == "BYDAY") {
      static constexpr std::string_view kDays[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
      std::string_view days = value;
      while (!days.empty()) {
        const std::size_t comma = days.find(',');
        const std::string_view day = days.substr(0, comma);
        days = comma == std::string_view::npos ? std::string_view{} : days.substr(comma + 1);
        bool known = false;
        for (int d = 0; d < 7; ++d) {
          if (day == kDays[d]) {
            e.weekdays.Add(d + 1);
            known = true;
          }
        }
        // Only the plain two-letter days match. A numbered one such as 2TU, the second Tuesday, is
        // refused, because WeekdaySet is given nothing but weekdays 1 to 7.
        if (!known) return "opakovanie v dňoch, ktoré telefón nepozná";
      }
    } else if (key == "WKST") {
      // The first day of the week changes nothing for a rule of interval 1.
    } else if (!key.empty()) {
      // An unhandled part such as BYMONTHDAY refuses the rule, since ignoring it would change the
      // days the event falls on. An empty part, as after a trailing semicolon, passes.
      return "opakovanie, ktoré telefón nepozná";
    }
  }
  if (freq == "DAILY") {
    e.repetition = CalendarCode::kDaily;
  } else if (freq == "WEEKLY") {
    e.repetition = CalendarCode::kWeekly;
  } else if (freq == "MONTHLY") {
    e.repetition = CalendarCode::kMonthly;
  } else if (freq == "YEARLY") {
    e.repetition = CalendarCode::kYearly;
  } else {
    // A rule without a FREQ part arrives here too, with `freq` still empty.
    return "opakovanie, ktoré telefón nepozná";
  }
  // Must wait until FREQ is known, because BYDAY may stand before it. FREQ=MONTHLY;BYDAY=MO is
  // refused here.
  if (!e.weekdays.empty() && e.repetition != CalendarCode::kWeekly) {
    return "opakovanie v dňoch, ktoré telefón nepozná";
  }
  return {};
}

// Looks for each type's word anywhere in the upper-cased value. When several occur, the order of
// this array decides, not their order in the text; when none does, the entry counts as
// miscellaneous.
CalendarCode TypeOf(std::string_view categories) {
  const std::string words = UpperCase(categories);
  for (const CalendarCode code : {CalendarCode::kMeeting, CalendarCode::kPhoneCall,
                                  CalendarCode::kAnniversary, CalendarCode::kMiscellaneous}) {
    if (words.find(CalendarWord(code)) != std::string::npos) return code;
  }
  return CalendarCode::kMiscellaneous;
}

// Splits the text into unfolded lines, each with the number of its first physical line.
class UnfoldedLines {
 public:
  // Only a view is kept, so the text must outlive this object.
  explicit UnfoldedLines(std::string_view text) : text_(text) {}

  bool Next(std::string& line, int& number) {
    if (pos_ >= text_.size()) return false;
    line.clear();
    // `line_` counts the physical lines already consumed, so a folded property is reported under
    // the line it starts on.
    number = line_ + 1;
    for (bool first = true;; first = false) {
      std::size_t end = text_.find_first_of("\r\n", pos_);
      if (end == std::string_view::npos) end = text_.size();
      std::string_view piece = text_.substr(pos_, end - pos_);
      // Cannot hit an empty piece: a further round is entered only after the test at the loop's
      // end saw a blank or tab at this position.
      if (!first) piece.remove_prefix(1);  // the fold's own blank
      // Text beyond the limit is dropped, yet the position still moves past the whole piece, so
      // the next line starts where it should.
      if (line.size() < kLineMax) line += piece.substr(0, kLineMax - line.size());
      pos_ = end;
      // CR LF, a lone CR and a lone LF each count as one line end.
      if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
      if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
      ++line_;
      if (pos_ >= text_.size() || (text_[pos_] != ' ' && text_[pos_] != '\t')) return true;
    }
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 0;
};

}  // namespace

std::string ICalendarStampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[24];
  // The stamp takes 16 characters and a terminator, which fits the buffer of 24.
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

std::string WriteICalendar(const CalendarList& list, std::string_view stamp) {
  std::string out;
  Fold(out, "BEGIN:VCALENDAR");
  Fold(out, "VERSION:2.0");
  Fold(out, "PRODID:-//Tavoli//Organizer//SK");
  Fold(out, "CALSCALE:GREGORIAN");
  for (const CalendarEntry& e : list) {
    const bool task = e.entry_class == CalendarCode::kVTodo;
    // Entries that are neither appointment nor task have no component here and are left out.
    if (e.entry_class != CalendarCode::kVEvent && !task) continue;
    const std::string_view block = task ? "VTODO" : "VEVENT";
    Fold(out, "BEGIN:" + std::string(block));
    // Built from slot and start alone, so exporting an unchanged entry again gives the same UID,
    // while a changed start or slot gives another.
    Fold(out, "UID:tavoli-" + std::to_string(e.index) + "-" + e.start + "@organiser");
    Fold(out, "DTSTAMP:" + std::string(stamp));
    if (!e.start.empty()) Fold(out, "DTSTART:" + e.start);
    // An end equal to the start adds nothing and is omitted, as for any task.
    if (!task && !e.end.empty() && e.end != e.start) Fold(out, "DTEND:" + e.end);
    Fold(out, "SUMMARY:" + TextValue(e.description));
    Fold(out, "CATEGORIES:" + TextValue(CalendarWord(e.type)));
    if (task) {
      // Every status other than completed, even one that was not set, is written as NEEDS-ACTION.
      // The repetition belongs to the other branch, so a task's is not exported.
      Fold(out, e.status == CalendarCode::kCompleted ? "STATUS:COMPLETED" : "STATUS:NEEDS-ACTION");
    } else if (const std::string rule = RuleOf(e); !rule.empty()) {
      Fold(out, "RRULE:" + rule);
    }
    if (!task && e.alarm) {
      Fold(out, "BEGIN:VALARM");
      Fold(out, "ACTION:DISPLAY");
      Fold(out, "TRIGGER;RELATED=START:PT0S");
      Fold(out, "DESCRIPTION:" + TextValue(e.description));
      Fold(out, "END:VALARM");
    }
    Fold(out, "END:" + std::string(block));
  }
  Fold(out, "END:VCALENDAR");
  return out;
}

ParsedICalendar ParseICalendar(std::string_view text) {
  ParsedICalendar parsed;
  UnfoldedLines lines(text);
  std::string line;
  int number = 0;
  bool inside = false;  // in a VEVENT or VTODO
  int nested = 0;       // components inside it (VALARM and others)
  int begin_line = 0;
  // One entry and one reason are reused for all components, so both are reset at each BEGIN; this
  // also makes it fine to move the entry out at its END.
  CalendarEntry e;
  std::string reason;
  while (lines.Next(line, number)) {
    const Property p = SplitProperty(line);
    const std::string value = UpperCase(p.value);
    if (!inside) {
      if (p.name == "BEGIN" && (value == "VEVENT" || value == "VTODO")) {
        inside = true;
        nested = 0;
        begin_line = number;
        e = CalendarEntry{};
        e.entry_class = value == "VTODO" ? CalendarCode::kVTodo : CalendarCode::kVEvent;
        e.alarm = false;
        e.modified = true;
        reason.clear();
      }
      // Lines outside an event or task are ignored, so the DTSTART lines of a VTIMEZONE block do
      // not reach any entry.
      continue;
    }
    if (p.name == "BEGIN") {
      // Only an alarm directly inside the component counts, and its trigger time is not looked at.
      if (value == "VALARM" && nested == 0) e.alarm = true;
      ++nested;
      continue;
    }
    if (p.name == "END") {
      // Components are matched by depth, without comparing the names after END. An inner END only
      // closes its own level.
      if (nested > 0) {
        --nested;
        continue;
      }
      inside = false;
      // An earlier reason is kept, so an unreadable DTSTART is reported as such and not as a
      // missing one.
      if (reason.empty() && e.start.empty()) reason = "udalosť nemá začiatok (DTSTART)";
      if (reason.empty()) {
        parsed.entries.push_back(std::move(e));
      } else {
        parsed.skipped.push_back({begin_line, Utf8ToCp1250(reason)});
      }
      continue;
    }
    if (nested > 0) continue;  // the alarm's own DESCRIPTION and the like
    if (p.name == "DTSTART" || p.name == "DTEND" || p.name == "DUE") {
      const std::string time = PhoneTime(p.value);
      if (time.empty()) {
        if (reason.empty()) reason = "čas, ktorý sa nedá prečítať: " + p.value.substr(0, 40);
      } else if (p.name == "DTSTART") {
        // DTSTART overwrites whatever is there, while the last branch fills an empty start only. A
        // task having both DTSTART and DUE therefore gets the DTSTART, whichever comes first.
        e.start = time;
      } else if (p.name == "DTEND" && e.entry_class == CalendarCode::kVEvent) {
        e.end = time;
      } else if (e.start.empty()) {
        e.start = time;  // a task with only its due time
      }
    } else if (p.name == "SUMMARY") {
      std::string summary = Utf8ToCp1250(UnescapeText(p.value));
      // The cut follows the conversion to cp1250, where a character is one byte, so it cannot
      // split one.
      if (summary.size() > kCalendarDescriptionMax) summary.resize(kCalendarDescriptionMax);
      e.description = std::move(summary);
    } else if (p.name == "CATEGORIES") {
      e.type = TypeOf(p.value);
    } else if (p.name == "RRULE" && e.entry_class == CalendarCode::kVEvent) {
      // The rule is read even when a reason already exists, but only the first reason is kept.
      if (const std::string_view why = ReadRule(p.value, e); !why.empty() && reason.empty()) {
        reason = std::string(why);
      }
    } else if (p.name == "STATUS" && e.entry_class == CalendarCode::kVTodo) {
      e.status = value == "COMPLETED" ? CalendarCode::kCompleted : CalendarCode::kNeedsAction;
    }
  }
  // Reached when the text ends before the component does; the unfinished entry is reported, not
  // added.
  if (inside) parsed.skipped.push_back({begin_line, Utf8ToCp1250("udalosť nemá koniec (END)")});
  return parsed;
}

}  // namespace tavoli
