// tavolictl contacts read | contacts import FILE.vcf | contacts export INDEX FILE.vcf, and
// calendar read: the address book and the organiser.
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "cli/calendar_file_commands.h"
#include "cli/cli_files.h"
#include "cli/cli_session.h"
#include "cli/cli_settings.h"
#include "cli/commands.h"
#include "data/atomic_file.h"
#include "data/calendar/calendar_texts.h"
#include "data/contacts/contact_list.h"
#include "data/contacts/contact_rows.h"
#include "data/vcard.h"
#include "data/vcard_file.h"
#include "session/calendar_transfer.h"
#include "session/contact_transfer.h"
#include "session/phone_object_stores.h"
#include "texts/cp1250.h"

namespace tavoli::cli {
namespace {


void PrintJson(const nlohmann::ordered_json& json) { std::printf("%s\n", json.dump().c_str()); }

// A table that cannot be loaded (damaged, not a table, not readable) is named with the table
// engine's code; nothing is written to it.
int ReportTable(const ContactList& contacts) {
  std::fprintf(
      stderr, "%s\n",
      Cp1250ToUtf8(ContactTableErrorText(contacts.table_path(), contacts.load_error())).c_str());
  return kExitFailed;
}

int ReadContacts(const GlobalOptions& options) {
  CliSession session(options);
  AppContext& context = session.context();
  if (!session.Connect()) return kExitFailed;
  PhoneVCardStore store(context.link, context.object_caps);
  auto held = context.session.EditContacts();
  ContactList& contacts = held->For(context.settings.local_dbf_path);
  PhoneBookList rows;
  const ContactReadResult result = ReadContactsFromPhone(contacts, store, context.link, rows);
  session.ui().EndProgress();
  if (result.outcome == ContactReadOutcome::kNoVCards) {
    session.ui().ShowError("Telefón neuchováva vizitky (vCard)"_cp);
    return kExitFailed;
  }
  const bool complete = result.outcome == ContactReadOutcome::kComplete;
  PrintJson({{"cards", result.read},
             {"positions", result.size},
             {"complete", complete},
             {"table", Cp1250ToUtf8(context.settings.local_dbf_path)},
             {"kept", result.kept}});
  return complete ? kExitOk : kExitFailed;
}

// Adds the file's cards to the contacts table as the import of the main window does: cards
// without a display name, or without a mobile or home number, are skipped (each named with
// its line and reason), and each card takes the next index that no contact has.
int ImportContacts(const GlobalOptions& options, const std::string& file) {
  const Settings settings = LoadCliSettings(options);
  std::string bytes, error;  // read first for the reason a file cannot be read
  if (!ReadWholeFile(file, bytes, error)) {
    std::fprintf(stderr, "%s\n", Cp1250ToUtf8(error).c_str());
    return kExitFailed;
  }
  ContactList contacts = OpenContactList(settings.local_dbf_path, false);
  if (!LoadContacts(contacts)) return ReportTable(contacts);
  PhoneBookList rows;
  ContactsToPhonebookRows(contacts, rows);
  std::set<int> before;
  for (const ContactRecord& contact : contacts) before.insert(contact.index);
  std::vector<SkippedCard> skipped;
  if (!ImportVCardFile(file, contacts, rows, &skipped)) {
    std::fprintf(stderr, "%s\n",
                 Cp1250ToUtf8(FileNotCreatedText(settings.local_dbf_path)).c_str());
    return kExitFailed;
  }
  std::set<int> added;
  for (const ContactRecord& contact : contacts) {
    if (!before.contains(contact.index)) added.insert(contact.index);
  }
  nlohmann::ordered_json skipped_json = nlohmann::ordered_json::array();
  for (const SkippedCard& card : skipped) {
    skipped_json.push_back({{"line", card.line}, {"reason", Cp1250ToUtf8(card.reason)}});
  }
  PrintJson({{"imported", added.size()}, {"indexes", added}, {"skipped", skipped_json}});
  return added.empty() ? kExitFailed : kExitOk;
}

int ExportContact(const GlobalOptions& options, int index, const std::string& file) {
  const Settings settings = LoadCliSettings(options);
  ContactList contacts = OpenContactList(settings.local_dbf_path, false);
  if (!LoadContacts(contacts)) return ReportTable(contacts);
  const std::int32_t record = FindContactRecord(contacts, index);
  if (record <= 0) {
    std::fprintf(stderr, "%s %d\n", Cp1250ToUtf8("Tabuľka kontaktov nemá kontakt"_cp).c_str(),
                 index);
    return kExitFailed;
  }
  if (!ReplaceFileContents(file, WriteVCard(ContactFromTable(contacts, record, index)))) {
    std::fprintf(stderr, "%s\n", Cp1250ToUtf8(FileNotCreatedText(file)).c_str());
    return kExitFailed;
  }
  PrintJson({{"exported", index}, {"file", file}});
  return kExitOk;
}

int ReadOrganiser(const GlobalOptions& options) {
  CliSession session(options);
  AppContext& context = session.context();
  if (!session.Connect()) return kExitFailed;
  PhoneCalendarStore store(context.link, context.object_caps);
  CalendarList calendar;
  const CalendarReadResult result = ReadCalendar(calendar, store);
  session.ui().EndProgress();
  if (result == CalendarReadResult::kNoOrganiser) {
    session.ui().ShowError("Telefón neuchováva záznamy organizéra"_cp);
    return kExitFailed;
  }
  std::string lines;
  for (const CalendarEntry& entry : calendar) lines += CalendarExportLine(entry);
  if (!PrintLines(options, lines)) return kExitFailed;
  return result == CalendarReadResult::kComplete ? kExitOk : kExitFailed;
}

}  // namespace

void RegisterContactsCommands(CLI::App& app, Frame& frame) {
  auto* contacts = app.add_subcommand("contacts", "adresár a tabuľka kontaktov");
  contacts->require_subcommand(1);
  contacts
      ->add_subcommand("read", "prečíta vizitky telefónu do tabuľky kontaktov (nahradí ju celú)")
      ->callback([&frame] { frame.action = [&frame] { return ReadContacts(frame.options); }; });

  auto import_file = std::make_shared<std::string>();
  // Not called "import": formatters take that word for a module import.
  auto* import_command =
      contacts->add_subcommand("import", "pridá vizitky zo súboru .vcf do tabuľky");
  import_command->add_option("FILE", *import_file, "súbor .vcf")->required();
  import_command->callback([&frame, import_file] {
    frame.action = [&frame, import_file] { return ImportContacts(frame.options, *import_file); };
  });

  struct ExportArgs {
    int index = 0;
    std::string file;
  };
  auto export_args = std::make_shared<ExportArgs>();
  auto* exp = contacts->add_subcommand("export", "zapíše kontakt INDEX z tabuľky ako vizitku");
  exp->add_option("INDEX", export_args->index, "poradové číslo kontaktu")->required();
  exp->add_option("FILE", export_args->file, "súbor .vcf, do ktorého sa zapíše")->required();
  exp->callback([&frame, export_args] {
    frame.action = [&frame, export_args] {
      return ExportContact(frame.options, export_args->index, export_args->file);
    };
  });
}

void RegisterCalendarCommands(CLI::App& app, Frame& frame) {
  auto* calendar = app.add_subcommand("calendar", "diár telefónu");
  calendar->require_subcommand(1);
  calendar->add_subcommand("read", "prečíta diár a vypíše jeho riadky exportu")->callback([&frame] {
    frame.action = [&frame] { return ReadOrganiser(frame.options); };
  });
  AddCalendarFileCommands(*calendar, frame);
}

}  // namespace tavoli::cli
