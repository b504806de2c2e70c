// tavolictl sms list | sms send|store --to N --text T [...] | sms delete --storage SM|ME INDEX...
// The SMS view's work from the command line: the export lines of every message, the SMS
// dialog's store and send, and the view's delete.
#include <algorithm>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/cli_session.h"
#include "cli/cli_text.h"
#include "cli/commands.h"
#include "cli/json_lines.h"
#include "cli/sms_export.h"
#include "cli/sms_submit_options.h"
#include "data/local_list.h"
#include "link/quoted_parameter.h"
#include "services/phonebook/phonebook_lookup.h"
#include "services/sms/sms_reading.h"
#include "services/sms/sms_sending.h"
#include "texts/cp1250.h"
#include "texts/message_text.h"

namespace tavoli::cli {
namespace {

constexpr int kMessageStoringTitle = 20;  // "Ukladanie SMS"
constexpr int kMessageSendingTitle = 21;  // "Odosielanie SMS"
constexpr int kMessageStored = 22;        // "Správa bola úspešne uložená"
constexpr int kMessageSent = 23;          // "Správa bola úspešne odeslaná"
constexpr int kMessageStoreFailed = 24;   // "Chyba pri ukladaní správy!"
constexpr int kMessageSendFailed = 25;    // "Chyba pri odosielaní správy!"

// True for a decimal index 1 … 65535 (digits only).
bool ParseIndexArgument(const std::string& text, int& index) {
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return false;
  index = value;
  return true;
}

// Reads both storages into `list`, inside the busy box as the view does. A read cut short
// leaves what it had in the list: the command prints that much.
bool ReadMessages(AppContext& context, SmsList& list) {
  context.connection.ShowBusyBox();
  const bool read = ReadSmsList(context.link, list);
  context.connection.HideBusyBox();
  return read;
}

// One message as a JSON object: where it lies, where each of its parts lies (a long message
// may span both storages, and sms delete wants the storage), and what it says.
nlohmann::ordered_json MessageJson(const SmsMessage& message, const std::string& name) {
  nlohmann::ordered_json parts = nlohmann::ordered_json::array();
  for (const SmsPartLocation& place : SmsDeletionTargets(message)) {
    parts.push_back(
        {{"storage", std::string(SmsStorageName(place.storage))}, {"index", place.index}});
  }
  return {{"storage", std::string(SmsStorageName(message.storage))},
          {"index", message.index},
          {"parts", parts},
          {"status", std::string(SmsStatusWord(message.status))},
          {"address", Cp1250ToUtf8(message.address)},
          {"name", Cp1250ToUtf8(name)},
          {"time", IsoTime(message.sort_key)},
          {"time_text", Cp1250ToUtf8(message.display_time)},
          {"text", Cp1250ToUtf8(message.joined_text)}};
}

int List(const GlobalOptions& o, bool json) {
  CliSession session(o);
  if (!session.Connect()) return kExitFailed;
  AppContext& context = session.context();
  SmsList messages;
  const bool read = ReadMessages(context, messages);
  // The phone list is not read for this: names come from the local list, as the SMS view
  // finds them when the phone list was never read. A name found nowhere is the number itself.
  const LocalList local =
      OpenLocalList(context.settings.local_list_path, context.settings.local_dbf_path, nullptr);
  const NameSources names{nullptr, &local.entries};
  std::string out;
  for (const SmsMessage& message : messages) {
    if (json) {
      out += MessageJson(message, NameForNumber(message.address, names)).dump();
      out += '\n';
      continue;
    }
    std::string line = SmsExportLine(message, NameForNumber(message.address, names));
    // The export file's CR LF; on standard output a line ends as lines do here.
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) {
      line.resize(line.size() - 2);
    }
    out += OutputText(o, line);
    out += '\n';
  }
  std::cout << out << std::flush;
  return read ? kExitOk : kExitFailed;
}

int Submit(const GlobalOptions& o, SmsSendMode mode, const SmsSubmitOptions& options) {
  CliSession session(o);
  std::string error;
  std::optional<SmsSendRequest> request =
      SmsRequestFrom(options, o, session.context().settings, error);
  if (!request) {
    std::cerr << OutputText(o, error) << "\n";
    return kExitFailed;
  }
  if (!session.Connect()) return kExitFailed;
  AppContext& context = session.context();
  // As the SMS dialog offers it when it opens: the centre the phone keeps.
  if (options.smsc.empty()) request->service_centre = ReadServiceCentre(context.link).value;
  context.connection.ShowBusyBox();
  SmsSendReport report;
  const bool done = SendSms(context.link, context.sms_references, mode, *request, &report);
  context.connection.HideBusyBox();
  const bool store = mode == SmsSendMode::kStore;
  if (!done) {
    std::string text(MessageText(store ? kMessageStoreFailed : kMessageSendFailed));
    // Part of a long message may be on the phone already: say which, and why the rest is not.
    if (!report.taken.empty()) {
      const std::string storage = store ? SmsWriteStorage(context.link) : std::string();
      text += store ? " Uložené časti "_cp : " Odoslané časti "_cp;
      for (std::size_t i = 0; i < report.taken.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(i + 1) + "/" + std::to_string(report.parts);
        if (report.taken[i] >= 0) {
          text += " (" + (storage.empty() ? std::string() : storage + " ") +
                  std::to_string(report.taken[i]) + ")";
        }
      }
      text += ".";
    }
    if (!report.reason.empty()) text += std::string(" Dôvod: "_cp) + report.reason;
    session.ui().ShowMessage(MessageText(store ? kMessageStoringTitle : kMessageSendingTitle),
                             text);
    return kExitFailed;
  }
  std::cout << OutputText(o, MessageText(store ? kMessageStored : kMessageSent)) << "\n";
  return kExitOk;
}

std::string PlaceText(SmsPartLocation place) {
  return std::string(SmsStorageName(place.storage)) + " " + std::to_string(place.index);
}

// The message of the list that lies at `place`: an ordinary message there, or the long
// message one of whose parts is there.
const SmsMessage* MessageAt(const SmsList& list, SmsPartLocation place) {
  for (const SmsMessage& message : list) {
    const std::vector<SmsPartLocation> places = SmsDeletionTargets(message);
    if (std::find(places.begin(), places.end(), place) != places.end()) return &message;
  }
  return nullptr;
}

int Delete(const GlobalOptions& o, SmsStorage storage, const std::vector<int>& indices) {
  CliSession session(o);
  if (!session.Connect()) return kExitFailed;
  AppContext& context = session.context();
  // The list tells which indices are parts of one long message, all of which go together,
  // each from its own storage.
  SmsList list;
  ReadMessages(context, list);
  std::vector<SmsPartLocation> deleted;
  bool all_deleted = true;
  for (int index : indices) {
    const SmsPartLocation place{storage, index};
    if (std::find(deleted.begin(), deleted.end(), place) != deleted.end()) {
      std::cout << OutputText(o, "Správa "_cp) << PlaceText(place)
                << OutputText(o, " je už vymazaná"_cp) << "\n";
      continue;
    }
    const SmsMessage* message = MessageAt(list, place);
    if (message == nullptr) {
      std::cerr << OutputText(o, "Správa "_cp) << PlaceText(place)
                << OutputText(o, " nie je v telefóne"_cp) << "\n";
      all_deleted = false;
      continue;
    }
    const std::vector<SmsPartLocation> places = SmsDeletionTargets(*message);
    context.connection.ShowBusyBox();
    const bool done = DeleteSms(context.link, *message);
    context.connection.HideBusyBox();
    if (!done) {
      std::cerr << OutputText(o, "Správu "_cp) << PlaceText(place)
                << OutputText(o, " nie je možné vymazať"_cp) << "\n";
      all_deleted = false;
      continue;
    }
    std::string parts;
    if (places.size() > 1) {
      parts = " (";
      for (std::size_t i = 0; i < places.size(); ++i) {
        parts += (i ? ", " : "") + PlaceText(places[i]);
      }
      parts += ")";
    }
    std::cout << OutputText(o, "Správa "_cp) << PlaceText(place) << OutputText(o, " je vymazaná"_cp)
              << parts << "\n";
    deleted.insert(deleted.end(), places.begin(), places.end());
    // The view drops the message without reading the phone again.
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (&list[i] == message) {
        list.RemoveAt(i);
        break;
      }
    }
  }
  return all_deleted ? kExitOk : kExitFailed;
}

// Every message in one document: JSON (the objects of sms list --json) or an mbox file.
int Export(const GlobalOptions& o, const std::string& format) {
  CliSession session(o);
  if (!session.Connect()) return kExitFailed;
  AppContext& context = session.context();
  SmsList messages;
  const bool read = ReadMessages(context, messages);
  const LocalList local =
      OpenLocalList(context.settings.local_list_path, context.settings.local_dbf_path, nullptr);
  const NameSources names{nullptr, &local.entries};
  std::string out;
  std::vector<nlohmann::ordered_json> objects;
  for (const SmsMessage& message : messages) {
    const std::string name = NameForNumber(message.address, names);
    if (format == "mbox") {
      out += SmsMboxEntry(message, name);
    } else {
      objects.push_back(MessageJson(message, name));
    }
  }
  if (format != "mbox") out = SmsJsonDocument(objects);
  std::cout << out << std::flush;
  return read ? kExitOk : kExitFailed;
}

// The service centre the phone sends through: read (AT+CSCA?) or set (AT+CSCA="...").
int Centre(const GlobalOptions& o, const std::string& number) {
  CliSession session(o);
  if (!session.Connect()) return kExitFailed;
  PhoneLink& link = session.context().link;
  if (!number.empty()) {
    // 145: an international number ("+" in front), 129: a national one.
    const std::string type = number.front() == '+' ? "145" : "129";
    if (!link.Query("AT+CSCA=" + QuotedParameter(number) + "," + type).ok()) return kExitFailed;
  }
  const Answer<std::string> centre = ReadServiceCentre(link);
  if (!centre.ok()) return kExitFailed;
  std::cout << nlohmann::ordered_json{{"centre", Cp1250ToUtf8(centre.value)}}.dump() << "\n"
            << std::flush;
  return kExitOk;
}

}  // namespace

void RegisterSmsCommands(CLI::App& app, Frame& frame) {
  auto* sms = app.add_subcommand("sms", "správy SMS v telefóne");
  sms->require_subcommand(1);

  auto* list = sms->add_subcommand(
      "list",
      "prečíta obe pamäte a vypíše riadok exportu každej správy (--json: jeden objekt JSON "
      "na správu s jej pamäťou, pozíciou a časťami)");
  auto json = std::make_shared<bool>(false);
  list->add_flag("--json", *json, "jeden objekt JSON na správu namiesto riadkov exportu");
  list->callback(
      [&frame, json] { frame.action = [&frame, json] { return List(frame.options, *json); }; });

  auto* export_command = sms->add_subcommand(
      "export", "prečíta obe pamäte a zapíše všetky správy ako jeden dokument JSON alebo ako mbox");
  auto format = std::make_shared<std::string>("json");
  export_command->add_option("--format", *format, "json (predvolene) alebo mbox")
      ->check(CLI::IsMember({"json", "mbox"}));
  export_command->callback([&frame, format] {
    frame.action = [&frame, format] { return Export(frame.options, *format); };
  });

  auto* centre = sms->add_subcommand("centre", "ukáže stredisko správ alebo ho nastaví (AT+CSCA)");
  auto centre_number = std::make_shared<std::string>();
  centre->add_option("NUMBER", *centre_number, "číslo strediska: číslice, na začiatku +")
      ->check(CLI::Validator(
          [](std::string& value) -> std::string {
            const std::size_t first = !value.empty() && value.front() == '+' ? 1 : 0;
            const bool digits = value.size() > first && value.size() <= 20 &&
                                value.find_first_not_of("0123456789", first) == std::string::npos;
            return digits ? "" : "NUMBER " + value + ": číslo centra sú číslice, na začiatku +";
          },
          "NUMBER"));
  centre->callback([&frame, centre_number] {
    frame.action = [&frame, centre_number] { return Centre(frame.options, *centre_number); };
  });

  for (const SmsSendMode mode : {SmsSendMode::kSend, SmsSendMode::kStore}) {
    const bool send = mode == SmsSendMode::kSend;
    auto* command = sms->add_subcommand(
        send ? "send" : "store",
        send ? "odošle správu (AT+CMGS)" : "uloží správu do telefónu ako neodoslanú (AT+CMGW)");
    auto options = std::make_shared<SmsSubmitOptions>();
    AddSmsSubmitOptions(command, *options, /*smsc_required=*/false);
    command->callback([&frame, mode, options] {
      frame.action = [&frame, mode, options] { return Submit(frame.options, mode, *options); };
    });
  }

  auto* erase = sms->add_subcommand(
      "delete", "vymaže správy podľa pozície v pamäti (dlhú správu so všetkými jej časťami)");
  auto storage = std::make_shared<std::string>();
  auto indices = std::make_shared<std::vector<int>>();
  erase->add_option("--storage", *storage, "SM (SIM karta) alebo ME (telefón)")
      ->required()
      ->check(CLI::IsMember({"SM", "ME"}));
  // Our own words for an index that cannot be one, not the parser's about number ranges.
  const CLI::Validator index_check(
      [](std::string& value) -> std::string {
        int index = 0;
        if (!ParseIndexArgument(value, index)) {
          return "INDEX " + value + ": číslo správy je celé číslo od 1 do 65535";
        }
        return {};
      },
      "INDEX >= 1");
  erase->add_option("INDEX", *indices, "pozície v pamäti, ako ich udávajú riadky exportu")
      ->required()
      ->check(index_check);
  erase->callback([&frame, storage, indices] {
    frame.action = [&frame, storage, indices] {
      return Delete(frame.options, *storage == "ME" ? SmsStorage::kMe : SmsStorage::kSm, *indices);
    };
  });
}

}  // namespace tavoli::cli
