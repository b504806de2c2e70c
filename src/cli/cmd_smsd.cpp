// tavolictl smsd send --to N --text T [...] | smsd inbox [--after ID] | smsd outbox |
// smsd status: the SMS gateway's database, the one tavoli-smsd works from (its configuration
// names it), read and filled from the shell. Records print as JSON lines.
#include <sys/stat.h>

#include <ctime>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/cli_usage.h"
#include "cli/commands.h"
#include "cli/json_lines.h"
#include "gateway/database.h"
#include "gateway/gateway_config.h"
#include "gateway/gateway_store.h"
#include "texts/cp1250.h"

namespace tavoli::cli {
namespace {

using gateway::GatewayStore;

// Filled once on the smsd command itself and shared by all its subcommands, which each pass it to
// OpenGatewayDatabase.
struct SmsdOptions {
  std::string config;    // empty: the system's file when it is there
  std::string database;  // overrides the configuration's
  std::string postgres;
};

struct SendOptions {
  std::string to;
  std::string text;
  bool unicode = false;
  bool flash = false;
  bool report = false;
  int validity_minutes = 0;
  int priority = 0;
  long long not_before = 0;
};

// The database the options and the configuration name, migrated to this program's schema.
std::unique_ptr<gateway::Database> OpenGatewayDatabase(const SmsdOptions& o) {
  gateway::GatewayConfig config;
  std::string error;
  std::string path = o.config;
  struct stat st {};
  // The system's file is a fallback: it is read only if it exists and none of the three options is
  // given. With --database alone no file is loaded and the GatewayConfig defaults stand. A file
  // named by --config is always loaded, and failing to load it ends the command.
  if (path.empty() && ::stat(gateway::kDefaultConfigPath, &st) == 0 && o.database.empty() &&
      o.postgres.empty()) {
    path = gateway::kDefaultConfigPath;
  }
  if (!path.empty()) {
    auto loaded = gateway::LoadGatewayConfig(path, &error);
    if (!loaded) {
      std::cerr << "tavolictl smsd: " << error << "\n";
      return nullptr;
    }
    config = *loaded;
  }
  if (!o.database.empty()) {
    config.database = o.database;
    // A connection string from the configuration would otherwise stay in force beside the file
    // named on the command line. For example, a configuration with postgres set plus --database
    // x.db gives the path x.db and an empty postgres.
    config.postgres.clear();
  }
  // Applied after --database, so its clearing does not touch this value; when both options are
  // given, both fields reach OpenDatabase.
  if (!o.postgres.empty()) config.postgres = o.postgres;
  gateway::DatabaseTarget target{config.database, config.postgres};
  if (target.sqlite_path.empty()) target.sqlite_path = gateway::DefaultDatabasePath();
  auto db = gateway::OpenDatabase(target, &error);
  if (!db) {
    std::cerr << "tavolictl smsd: " << error << "\n";
    return nullptr;
  }
  // This store serves only the migration; each command makes its own on the returned database.
  // Since every command opens the database through here, even a listing such as outbox or status
  // migrates the schema first.
  GatewayStore store(*db, "");
  if (!store.Migrate()) {
    std::cerr << "tavolictl smsd: " << store.error() << "\n";
    return nullptr;
  }
  return db;
}

int Send(const GlobalOptions& g, const SmsdOptions& o, const SendOptions& s) {
  auto db = OpenGatewayDatabase(o);
  if (!db) return kExitFailed;
  GatewayStore store(*db, "");
  gateway::OutboxMessage m;
  m.recipient = s.to;
  // The gateway's messages hold UTF-8, unlike the cp1250 settings, so here it is the raw input
  // that needs converting.
  m.text = g.raw_cp1250 ? Cp1250ToUtf8(s.text) : s.text;
  m.ucs2 = s.unicode;
  m.flash = s.flash;
  m.report = s.report;
  m.validity_minutes = s.validity_minutes;
  m.priority = s.priority;
  m.not_before = s.not_before;
  // Seconds since 1970, the same unit as --not-before.
  m.created = std::time(nullptr);
  long long id = 0;
  // Enqueue reports the new record's number through id, which is printed so that a script can find
  // the message in the outbox listing later. The state "queued" in that line is written here, not
  // read back from the database.
  if (!store.Enqueue(m, &id)) {
    std::cerr << "tavolictl smsd: " << store.error() << "\n";
    return kExitFailed;
  }
  PrintJson({{"id", id}, {"state", "queued"}}, g.raw_cp1250);
  return kExitOk;
}

int Inbox(const GlobalOptions& g, const SmsdOptions& o, long long after) {
  auto db = OpenGatewayDatabase(o);
  if (!db) return kExitFailed;
  GatewayStore store(*db, "");
  for (const gateway::InboxMessage& m : store.Inbox(after)) {
    PrintJson({{"id", m.id},
               {"sender", m.sender},
               {"text", m.text},
               {"sent_time", m.sent_time},
               {"coding", m.coding},
               {"flash", m.flash},
               {"parts", m.parts},
               {"service", m.owner},
               {"received", m.received}},
              g.raw_cp1250);
  }
  // An empty result looks the same for an empty inbox and a failed read, so the store's error text
  // decides the exit code. It is looked at after the loop, when the records obtained are already
  // printed.
  if (!store.error().empty()) {
    std::cerr << "tavolictl smsd: " << store.error() << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

int Outbox(const GlobalOptions& g, const SmsdOptions& o) {
  auto db = OpenGatewayDatabase(o);
  if (!db) return kExitFailed;
  GatewayStore store(*db, "");
  for (const gateway::OutboxMessage& m : store.Outbox()) {
    // Starting from array() makes a message without parts print [] instead of null.
    JsonObject parts = JsonObject::array();
    for (const gateway::OutboxPart& p : store.Parts(m.id)) {
      // A negative report_status is printed as null, so a reader can tell it from a real status of
      // zero: -1 gives null, 0 gives 0.
      parts.push_back(
          {{"sequence", p.sequence},
           {"state", p.state},
           {"reference", p.reference},
           {"attempts", p.attempts},
           {"reason", p.reason},
           {"report_status", p.report_status < 0 ? JsonObject() : JsonObject(p.report_status)}});
    }
    PrintJson({{"id", m.id},
               {"recipient", m.recipient},
               {"text", m.text},
               {"state", m.state},
               {"service", m.owner},
               {"reason", m.reason},
               {"priority", m.priority},
               {"created", m.created},
               {"finished", m.finished},
               {"parts", parts}},
              g.raw_cp1250);
  }
  return kExitOk;
}

int Status(const GlobalOptions& g, const SmsdOptions& o) {
  auto db = OpenGatewayDatabase(o);
  if (!db) return kExitFailed;
  GatewayStore store(*db, "");
  // One line for each service that has a status record; with no records nothing is printed and the
  // command still succeeds.
  for (const gateway::ServiceStatus& s : store.Statuses()) {
    PrintJson(
        {{"service", s.owner}, {"state", s.state}, {"detail", s.detail}, {"updated", s.updated}},
        g.raw_cp1250);
  }
  return kExitOk;
}

}  // namespace

void RegisterSmsdCommands(CLI::App& app, Frame& frame) {
  auto* smsd =
      app.add_subcommand("smsd", "odchádzajúce, prijaté správy a stav brány SMS (tavoli-smsd)");
  smsd->require_subcommand(1);
  // These options belong to smsd and not to its subcommands, as in "smsd --database x.db outbox".
  // Every callback below captures the same shared object, which keeps it alive until the chosen
  // action runs.
  auto options = std::make_shared<SmsdOptions>();
  smsd->add_option("--config", options->config,
                   "konfigurácia brány (predvolene /etc/tavoli/smsd.conf, ak existuje)");
  smsd->add_option("--database", options->database, "súbor SQLite namiesto nastaveného");
  smsd->add_option("--postgres", options->postgres,
                   "namiesto toho reťazec pripojenia k PostgreSQL");

  auto* send = smsd->add_subcommand("send", "vloží správu medzi odchádzajúce");
  auto s = std::make_shared<SendOptions>();
  send->add_option("--to", s->to, "číslo príjemcu")->required();
  send->add_option("--text", s->text, "text správy")->required();
  send->add_flag("--unicode", s->unicode, "odošle v UCS-2");
  send->add_flag("--flash", s->flash, "blesková správa (zobrazí sa, neuloží sa)");
  send->add_flag("--report", s->report, "vyžiada potvrdenie o doručení");
  // 635040 minutes are 63 weeks (63 × 7 × 1440), the longest relative validity period an SMS can
  // carry. Zero, the default, is accepted too.
  NumberFromTo(
      send->add_option("--validity-minutes", s->validity_minutes, "ako dlho to stredisko skúša"), 0,
      635040);
  send->add_option("--priority", s->priority, "vyššia ide skôr");
  send->add_option("--not-before", s->not_before, "sekundy od roku 1970, dovtedy správa čaká");
  send->callback([&frame, options, s] {
    // Parsing only stores the action; the options are read when it runs, by which time the whole
    // command line has been taken in.
    frame.action = [&frame, options, s] { return Send(frame.options, *options, *s); };
  });

  auto* inbox = smsd->add_subcommand("inbox", "prijaté správy, každá na jednom riadku JSON");
  // Without --after the listing starts above id 0. A script can pass the last id it has seen to
  // get only the newer messages.
  auto after = std::make_shared<long long>(0);
  inbox->add_option("--after", *after, "len tie s vyšším id");
  inbox->callback([&frame, options, after] {
    frame.action = [&frame, options, after] { return Inbox(frame.options, *options, *after); };
  });
  smsd->add_subcommand("outbox", "správy na odoslanie a odoslané, s ich časťami")
      ->callback([&frame, options] {
        frame.action = [&frame, options] { return Outbox(frame.options, *options); };
      });
  smsd->add_subcommand("status", "stav každej brány")->callback([&frame, options] {
    frame.action = [&frame, options] { return Status(frame.options, *options); };
  });
}

}  // namespace tavoli::cli
