// calendar export --ics FILE: the organiser read from the phone, written as iCalendar 2.0.
// calendar import FILE.ics: the file's events added to free slots of the phone's organiser,
// which keeps getting them as vCalendar 1.0.
#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/calendar_file_commands.h"
#include "cli/cli_files.h"
#include "cli/cli_session.h"
#include "data/atomic_file.h"
#include "data/calendar/icalendar.h"
#include "session/calendar_transfer.h"
#include "session/phone_object_stores.h"
#include "texts/cp1250.h"

namespace tavoli::cli {
namespace {

void PrintJson(const nlohmann::ordered_json& json) { std::printf("%s\n", json.dump().c_str()); }

// Reads the whole organiser; false (with the reason on stderr) unless every slot was read.
bool ReadWholeOrganiser(CliSession& session, PhoneCalendarStore& store, CalendarList& list) {
  const CalendarReadResult result = ReadCalendar(list, store);
  session.ui().EndProgress();
  if (result == CalendarReadResult::kNoOrganiser) {
    session.ui().ShowError("Telefón neuchováva záznamy organizéra"_cp);
    return false;
  }
  return result == CalendarReadResult::kComplete;
}

int ExportIcs(const GlobalOptions& options, const std::string& file) {
  CliSession session(options);
  AppContext& context = session.context();
  if (!session.Connect()) return kExitFailed;
  PhoneCalendarStore store(context.link, context.object_caps);
  CalendarList list;
  if (!ReadWholeOrganiser(session, store, list)) return kExitFailed;
  if (!ReplaceFileContents(file, WriteICalendar(list, ICalendarStampNow()))) {
    std::fprintf(stderr, "%s\n", Cp1250ToUtf8(FileNotCreatedText(file)).c_str());
    return kExitFailed;
  }
  PrintJson({{"exported", list.size()}, {"file", file}});
  return kExitOk;
}

int ImportIcs(const GlobalOptions& options, const std::string& file) {
  std::string bytes, error;
  if (!ReadWholeFile(file, bytes, error)) {
    std::fprintf(stderr, "%s\n", Cp1250ToUtf8(error).c_str());
    return kExitFailed;
  }
  ParsedICalendar parsed = ParseICalendar(bytes);
  CliSession session(options);
  AppContext& context = session.context();
  if (!session.Connect()) return kExitFailed;
  PhoneCalendarStore store(context.link, context.object_caps);
  CalendarList list;
  // Free slots are known only once every slot was read; a partial read could overwrite one.
  if (!ReadWholeOrganiser(session, store, list)) return kExitFailed;
  const std::optional<CalendarSlotRange> range = store.Range();
  if (!range) return kExitFailed;
  nlohmann::ordered_json slots = nlohmann::ordered_json::array();
  nlohmann::ordered_json skipped = nlohmann::ordered_json::array();
  for (const SkippedEvent& event : parsed.skipped) {
    skipped.push_back({{"line", event.line}, {"reason", Cp1250ToUtf8(event.reason)}});
  }
  for (CalendarEntry& entry : parsed.entries) {
    const std::optional<std::uint16_t> slot = FreeCalendarIndex(list, *range);
    if (!slot) {
      skipped.push_back({{"summary", Cp1250ToUtf8(entry.description)},
                         {"reason", Cp1250ToUtf8(kOrganiserFullText)}});
      continue;
    }
    entry.index = *slot;
    if (list.Insert(entry)) slots.push_back(*slot);
  }
  SendCalendar(list, store);
  session.ui().EndProgress();
  PrintJson({{"imported", slots.size()}, {"slots", slots}, {"skipped", skipped}});
  // A slot the phone refused was named on stderr by the store.
  return session.ui().last_error().empty() ? kExitOk : kExitFailed;
}

}  // namespace

void AddCalendarFileCommands(CLI::App& calendar, Frame& frame) {
  auto file = std::make_shared<std::string>();
  auto* export_command =
      calendar.add_subcommand("export", "prečíta diár a zapíše ho ako iCalendar 2.0");
  export_command->add_option("--ics", *file, "súbor .ics, do ktorého sa zapíše")->required();
  export_command->callback([&frame, file] {
    frame.action = [&frame, file] { return ExportIcs(frame.options, *file); };
  });
  auto import_file = std::make_shared<std::string>();
  auto* import_command =
      calendar.add_subcommand("import", "pridá udalosti zo súboru .ics do diára");
  import_command->add_option("FILE", *import_file, "súbor .ics")->required();
  import_command->callback([&frame, import_file] {
    frame.action = [&frame, import_file] { return ImportIcs(frame.options, *import_file); };
  });
}

}  // namespace tavoli::cli
