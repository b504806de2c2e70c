// tavolictl networks available|known|preferred: the networks view's lists as JSON lines.
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/json_lines.h"
#include "services/networks.h"
#include "texts/countries.h"
#include "texts/message_text.h"

namespace tavoli::cli {
namespace {

// Headings of the networks view, shown as progress while a list is read.
constexpr int kAvailableHeading = 28;  // "Dostupné siete"
constexpr int kPreferredHeading = 29;  // "Preferovaní operátori"
constexpr int kKnownHeading = 30;      // "Známe siete"
constexpr int kListNotSupported = 12;  // "Požadovaný zoznam nie je podporovaný"

enum class Which { kAvailable, kKnown, kPreferred };

void PrintList(const OperatorList& list, bool raw_cp1250) {
  for (const OperatorEntry& e : list.entries()) {
    JsonObject line = JsonObject::object();
    line["code"] = e.code;
    line["name"] = JsonText(e.name);
    line["country"] = JsonText(CountryName(e.code));
    line["status"] = e.status;
    PrintJson(line, raw_cp1250);
  }
}

int RunNetworks(const GlobalOptions& options, Which which) {
  CliSession session(options);
  if (!session.Connect()) return kExitFailed;
  AppContext& context = session.context();
  PhoneLink& link = context.link;
  NetworkLists lists;
  const OperatorList* list = nullptr;
  bool ok = false;
  switch (which) {
    case Which::kAvailable:
      session.ui().ShowProgress(MessageText(kAvailableHeading));
      ok = ReadAvailableNetworks(link, context.settings.avail_nets_timeout, lists) ==
           ReplyStatus::kOk;
      if (lists.available) list = &*lists.available;
      break;
    case Which::kKnown:
      session.ui().ShowProgress(MessageText(kKnownHeading));
      ok = ReadKnownNetworks(link, lists) == ReplyStatus::kOk;
      if (lists.known) list = &*lists.known;
      break;
    case Which::kPreferred:
      // The names come from the known list, so it is read first, as the view reads them.
      session.ui().ShowProgress(MessageText(kPreferredHeading));
      ReadKnownNetworks(link, lists);
      ok = ReadPreferredOperators(link, lists) == ReplyStatus::kOk;
      if (lists.preferred) {
        list = &*lists.preferred;
      } else if (link.PhoneFound()) {
        link.ui().ShowError(MessageText(kListNotSupported));  // no maker's commands
      }
      break;
  }
  session.ui().ShowProgress("");
  session.ui().EndProgress();
  // What came before a failure is printed: a search cut short keeps the networks it found.
  if (list != nullptr) PrintList(*list, options.raw_cp1250);
  return ok && list != nullptr && context.connection.Connected() ? kExitOk : kExitFailed;
}

}  // namespace

void RegisterNetworksCommands(CLI::App& app, Frame& frame) {
  auto* networks = app.add_subcommand("networks", "zoznamy sietí (riadky JSON)");
  networks->require_subcommand(1);
  const auto add = [&](const char* name, const char* help, Which which) {
    networks->add_subcommand(name, help)->callback([&frame, which] {
      frame.action = [&frame, which] { return RunNetworks(frame.options, which); };
    });
  };
  add("available", "vyhľadá siete, ktoré telefón práve vidí", Which::kAvailable);
  add("known", "siete, ktorých mená telefón pozná", Which::kKnown);
  add("preferred", "uprednostňovaní operátori SIM karty (status: pozícia)", Which::kPreferred);
}

}  // namespace tavoli::cli
