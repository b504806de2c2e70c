// Feeds arbitrary .ics files to the iCalendar reader and writes back what it made of them:
// nothing may read past the file, and every entry must fit the phone's fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/calendar/icalendar.h"
#include "data/calendar/vcalendar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavoli;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ParsedICalendar parsed = ParseICalendar(text);
  CalendarList list;
  std::uint16_t slot = 1;
  for (CalendarEntry& e : parsed.entries) {
    if (e.start.size() > kCalendarDateTimeMax || e.end.size() > kCalendarDateTimeMax ||
        e.description.size() > kCalendarDescriptionMax) {
      std::abort();
    }
    if (e.description.find_first_of("\r\n") != std::string::npos) std::abort();
    e.index = slot++;
    std::string out;
    WriteVCalendarText(e, out);
    list.Insert(e);
  }
  const ParsedICalendar again = ParseICalendar(WriteICalendar(list, "20270104T101500Z"));
  if (again.entries.size() != list.size()) std::abort();
  return 0;
}
