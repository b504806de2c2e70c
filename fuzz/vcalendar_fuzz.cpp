// Feeds arbitrary organiser objects to the vCalendar reader and writes back what it made of
// them: nothing may read past the object, and the values must fit their fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/calendar/calendar_texts.h"
#include "data/calendar/vcalendar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavoli;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ParsedCalendar parsed = ParseVCalendar(text);
  CalendarEntry& e = parsed.entry;
  if (e.start.size() > kCalendarDateTimeMax || e.end.size() > kCalendarDateTimeMax ||
      e.description.size() > kCalendarDescriptionMax) {
    std::abort();
  }
  if (e.description.find_first_of("\r\n") != std::string::npos) std::abort();
  CalendarList list;
  AddParsedEntry(list, 1, parsed);
  std::string out;
  WriteVCalendar(list, 1, out);
  PrepareForPhone(e, size % 2 == 0);
  WriteVCalendarText(e, out);
  CalendarExportLine(e);
  CalendarTitleText(e);
  return 0;
}
