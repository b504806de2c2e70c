// tavoli-smsd as it runs: a separate process on the simulated phone's pty, its outbox and
// inbox in SQLite or PostgreSQL, killed, unplugged and locked on the way. What the phone
// sent is counted in the phone's own log, what arrived in the inbox.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>

#include "gateway/database.h"
#include "gateway/gateway_store.h"
#include "gateway_rig.h"
#include "services/sms/sms_references.h"
#include "services/sms/sms_splitting.h"
#include "services/sms/sms_submit_encoder.h"

namespace tavoli::gateway {
namespace {

using nlohmann::json;
using testing::PostgresCluster;
using testing::SimulatedPhoneProcess;
using testing::SmsdProcess;
using testing::TempDir;
using testing::WaitFor;

// One gateway over one simulated phone, its files in a temporary folder.
class Rig {
 public:
  explicit Rig(std::string postgres = "", std::string name = "gw")
      : postgres_(std::move(postgres)), name_(std::move(name)) {}

  std::string Path(const std::string& file) const { return dir_.path() + "/" + file; }
  std::string sent_log() const { return Path("sent.jsonl"); }

  // Starts the phone with `scenario`; the gateway reaches it through a link that can be
  // pointed at a new phone (the cable put back).
  // `options` go to the phone as well.
  void StartPhone(const json& scenario, std::vector<std::string> options = {}) {
    testing::WriteFile(Path("scenario.json"), scenario.dump());
    options.insert(options.begin(), {"--scenario", Path("scenario.json")});
    phone_ = std::make_unique<SimulatedPhoneProcess>(options);
    ASSERT_FALSE(phone_->path().empty());
    std::filesystem::remove(Path("modem"));
    std::filesystem::create_symlink(phone_->path(), Path("modem"));
  }
  void PullPhone() {
    phone_.reset();
    std::filesystem::remove(Path("modem"));
  }

  void WriteConfig(const std::string& extra = "", int mode = 0600) {
    std::string text = "device = " + Path("modem") + "\nspeed = 115200\npoll_interval = 1\n" +
                       "name = " + name_ + "\nretry_delay = 1\n";
    text += postgres_.empty() ? "database = " + Path("smsd.db") + "\n"
                              : "postgres = " + postgres_ + "\n";
    testing::WriteFile(Path("smsd.conf"), text + extra, mode);
  }
  SmsdProcess& StartGateway() {
    gateway_ = std::make_unique<SmsdProcess>(Path("smsd.conf"), Path("smsd.log"));
    gateway_->Start();
    return *gateway_;
  }
  SmsdProcess& gateway() { return *gateway_; }

  GatewayStore& store() {
    if (!db_) {
      std::string error;
      db_ = OpenDatabase({Path("smsd.db"), postgres_}, &error);
      EXPECT_TRUE(db_) << error;
      store_ = std::make_unique<GatewayStore>(*db_, "");
      EXPECT_TRUE(store_->Migrate()) << store_->error();
    }
    return *store_;
  }

  void Enqueue(const std::string& to, const std::string& text, bool ucs2 = false) {
    ASSERT_TRUE(store().Enqueue({.recipient = to, .text = text, .ucs2 = ucs2}, nullptr))
        << store().error();
  }
  long long Finished() {
    long long done = 0;
    for (const auto& m : store().Outbox()) done += m.state == "sent" || m.state == "failed";
    return done;
  }
  std::string State() {
    for (const auto& s : store().Statuses()) {
      if (s.owner == name_) return s.state;
    }
    return {};
  }
  std::string Log() const {
    std::ifstream in(Path("smsd.log"));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  TempDir dir_;
  std::string postgres_;
  std::string name_;
  std::unique_ptr<SimulatedPhoneProcess> phone_;
  std::unique_ptr<SmsdProcess> gateway_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<GatewayStore> store_;
};

// How often each text left the phone.
std::map<std::string, int> SentTexts(const std::vector<std::string>& logs) {
  std::map<std::string, int> count;
  std::map<std::pair<int, int>, std::string> long_parts;  // (concat reference, sequence)
  for (const std::string& log : logs) {
    for (const json& line : testing::SentLog(log)) {
      if (line.contains("concat")) {
        // A long message counts once it is whole: its parts joined by sequence.
        const json& c = line["concat"];
        long_parts[{c["reference"].get<int>(), c["sequence"].get<int>()}] +=
            line["text"].get<std::string>();
        continue;
      }
      ++count[line["text"].get<std::string>()];
    }
  }
  std::map<int, std::string> joined;
  for (const auto& [key, text] : long_parts) joined[key.first] += text;
  for (const auto& [reference, text] : joined) ++count[text];
  return count;
}

std::map<std::string, int> InboxTexts(GatewayStore& store) {
  std::map<std::string, int> count;
  for (const auto& m : store.Inbox()) ++count[m.text];
  return count;
}

std::unique_ptr<PostgresCluster> ClusterOrFail() {
  auto cluster = std::make_unique<PostgresCluster>();
  EXPECT_TRUE(cluster->ok()) << cluster->why();
  return cluster;
}

class SmsdLoop : public ::testing::TestWithParam<DatabaseKind> {};

TEST_P(SmsdLoop, SendsAndReceivesEachMessageOnce) {
  std::unique_ptr<PostgresCluster> cluster;
  if (GetParam() == DatabaseKind::kPostgres) {
    cluster = ClusterOrFail();
    ASSERT_TRUE(cluster->ok());
  }
  Rig rig(cluster ? cluster->connection() : "");
  json phone = testing::EmptyPhone(10, rig.sent_log());
  json& incoming = phone["messages"]["incoming"];
  for (int i = 0; i < 8; ++i) {
    incoming.push_back(testing::Arrival(100 + 50 * i, "+42190500000" + std::to_string(i),
                                        "prichodzia " + std::to_string(i)));
  }
  // A long message whose second part comes a second and a half after its first, and one
  // in UCS-2.
  json first = testing::Arrival(300, "+421905999999", std::string(153, 'A'));
  first["message"]["concat"] = {{"reference", 7}, {"total", 2}, {"sequence", 1}};
  json second = testing::Arrival(1800, "+421905999999", "koniec");
  second["message"]["concat"] = {{"reference", 7}, {"total", 2}, {"sequence", 2}};
  json wide = testing::Arrival(400, "+421905888888", "čučoriedky ✓ Привет");
  wide["message"]["coding"] = "ucs2";
  incoming.push_back(first);
  incoming.push_back(second);
  incoming.push_back(wide);
  rig.StartPhone(phone);
  rig.WriteConfig();

  std::map<std::string, int> wanted;
  for (int i = 0; i < 10; ++i) {
    const std::string text = "odchodzia " + std::to_string(i);
    rig.Enqueue("+42190000000" + std::to_string(i), text);
    wanted[text] = 1;
  }
  const std::string long_text = std::string(200, 'x') + " dlha";
  rig.Enqueue("+421900000100", long_text);
  rig.Enqueue("+421900000101", "žltý kôň", /*ucs2=*/true);
  wanted[long_text] = 1;
  wanted["žltý kôň"] = 1;

  rig.StartGateway();
  ASSERT_TRUE(WaitFor([&] { return rig.Finished() == 12 && rig.store().Inbox().size() == 10; }, 60))
      << rig.Log();
  EXPECT_EQ(SentTexts({rig.sent_log()}), wanted);
  const auto inbox = InboxTexts(rig.store());
  EXPECT_EQ(inbox.size(), 10u);
  EXPECT_EQ(inbox.count(std::string(153, 'A') + "koniec"), 1u);
  EXPECT_EQ(inbox.count("čučoriedky ✓ Привет"), 1u) << "UCS-2 beyond cp1250 kept";
  EXPECT_EQ(inbox.count("prichodzia 7"), 1u);
  for (const auto& m : rig.store().Outbox()) EXPECT_EQ(m.state, "sent") << m.text;
  EXPECT_EQ(rig.gateway().Kill(SIGTERM), 0);
  EXPECT_EQ(rig.State(), "stopped");
}

// Killed at random moments and started again each time: at the end every outgoing message
// left the phone exactly once and every incoming one is in the inbox exactly once.
TEST_P(SmsdLoop, SurvivesKillNineAtAnyMoment) {
  std::unique_ptr<PostgresCluster> cluster;
  if (GetParam() == DatabaseKind::kPostgres) {
    cluster = ClusterOrFail();
    ASSERT_TRUE(cluster->ok());
  }
  Rig rig(cluster ? cluster->connection() : "");
  constexpr int kMessages = 200;
  json phone = testing::EmptyPhone(20, rig.sent_log());
  for (int i = 0; i < kMessages; ++i) {
    phone["messages"]["incoming"].push_back(testing::Arrival(
        20 * i, "+421905" + std::to_string(100000 + i), "in " + std::to_string(i)));
  }
  rig.StartPhone(phone);
  rig.WriteConfig();
  std::map<std::string, int> wanted;
  for (int i = 0; i < kMessages; ++i) {
    const std::string text =
        "out " + std::to_string(i) + (i % 25 == 0 ? std::string(170, '.') : "");
    rig.Enqueue("+421900" + std::to_string(100000 + i), text);
    wanted[text] = 1;
  }
  std::mt19937 random(20270104);
  std::uniform_int_distribution<int> pause_ms(30, 800);
  int kills = 0;
  const auto done = [&] {
    return rig.Finished() == kMessages && rig.store().Inbox().size() == kMessages;
  };
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!done() && std::chrono::steady_clock::now() < give_up) {
    rig.StartGateway();
    std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms(random)));
    rig.gateway().Kill(SIGKILL);
    ++kills;
  }
  // And once more without a kill, to settle what the last one left.
  rig.StartGateway();
  ASSERT_TRUE(WaitFor(done, 60)) << "after " << kills << " kills\n" << rig.Log();
  rig.gateway().Kill(SIGTERM);
  EXPECT_GT(kills, 5);
  EXPECT_EQ(SentTexts({rig.sent_log()}), wanted);
  const auto inbox = InboxTexts(rig.store());
  EXPECT_EQ(inbox.size(), static_cast<std::size_t>(kMessages));
  for (const auto& [text, times] : inbox) EXPECT_EQ(times, 1) << text;
  // Nothing was left behind in the phone's storage either.
  for (const auto& m : rig.store().Outbox()) {
    for (const auto& part : rig.store().Parts(m.id)) EXPECT_EQ(part.store_index, -1) << m.text;
  }
}

// A run killed after parts went to the phone and before the database recorded it leaves
// them "storing": the phone's storage tells what became of each. A copy the phone marked
// sent proves the part left (it does not go again); one marked unsent goes from there; no
// copy means it never reached the phone.
TEST(SmsdRestart, PartsLeftOnTheirWayAreSettledByThePhonesMark) {
  Rig rig("", "gw");
  struct Case {
    const char* text;
    int copy_status;  // -1: no copy in the phone
    int sends;        // how often the phone sends it from now on
  };
  const Case cases[] = {
      {"odisla pred padom", 3, 0}, {"ulozena, neodisla", 2, 1}, {"nedosla do telefonu", -1, 1}};
  json phone = testing::EmptyPhone(10, rig.sent_log());
  SmsReferences references(7);
  std::string error;
  std::unique_ptr<Database> db = OpenDatabase({rig.Path("smsd.db"), ""}, &error);
  ASSERT_TRUE(db) << error;
  GatewayStore store(*db, "gw");
  ASSERT_TRUE(store.Migrate()) << store.error();
  int slot = 0;
  for (const Case& c : cases) {
    ASSERT_TRUE(store.Enqueue({.recipient = "+421900000001", .text = c.text}, nullptr));
    const std::optional<OutboxMessage> taken = store.TakeQueued(0);
    ASSERT_TRUE(taken);
    SmsSendRequest request;
    request.text = c.text;
    request.recipient = "+421900000001";
    request.service_centre = "+421903333000";
    const EncodedSmsSubmit pdu =
        EncodeSmsSubmit(PrepareSmsParts(request, references).at(0), references);
    OutboxPart part;
    part.message_id = taken->id;
    part.pdu = PduHex(pdu.octets);
    part.tpdu_length = pdu.tpdu_length;
    part.state = "storing";
    ASSERT_TRUE(store.AddParts({part}, references.NextMessageReference())) << store.error();
    if (c.copy_status >= 0) {
      phone["messages"]["sm"]["messages"].push_back(
          {{"index", ++slot}, {"status", c.copy_status}, {"pdu", part.pdu}});
    }
  }
  rig.StartPhone(phone);
  rig.WriteConfig();
  rig.StartGateway();
  ASSERT_TRUE(WaitFor([&] { return rig.Finished() == 3; }, 30)) << rig.Log();
  std::map<std::string, int> wanted;
  for (const Case& c : cases) {
    if (c.sends > 0) wanted[c.text] = c.sends;
  }
  EXPECT_EQ(SentTexts({rig.sent_log()}), wanted);
  for (const auto& m : rig.store().Outbox()) {
    EXPECT_EQ(m.state, "sent") << m.text;
    for (const auto& part : rig.store().Parts(m.id)) EXPECT_EQ(part.store_index, -1) << m.text;
  }
  EXPECT_NE(rig.Log().find("was sent before the restart"), std::string::npos) << rig.Log();
  EXPECT_EQ(rig.gateway().Kill(SIGTERM), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, SmsdLoop,
                         ::testing::Values(DatabaseKind::kSqlite, DatabaseKind::kPostgres),
                         [](const auto& info) {
                           return info.param == DatabaseKind::kSqlite ? "Sqlite" : "Postgres";
                         });

TEST(SmsdFaults, ThePhonePulledAndPutBack) {
  Rig rig;
  rig.StartPhone(testing::EmptyPhone(10, rig.sent_log()));
  rig.WriteConfig();
  rig.StartGateway();
  for (int i = 0; i < 5; ++i) rig.Enqueue("+421900000001", "pred " + std::to_string(i));
  ASSERT_TRUE(WaitFor([&] { return rig.Finished() == 5; }, 30)) << rig.Log();
  rig.PullPhone();
  for (int i = 0; i < 5; ++i) rig.Enqueue("+421900000001", "po " + std::to_string(i));
  ASSERT_TRUE(WaitFor([&] { return rig.State() == "no-phone"; }, 30)) << rig.Log();
  EXPECT_TRUE(rig.gateway().Running());
  json phone = testing::EmptyPhone(10, rig.sent_log());
  phone["messages"]["incoming"].push_back(testing::Arrival(0, "+421905000001", "spat"));
  rig.StartPhone(phone);
  ASSERT_TRUE(WaitFor([&] { return rig.Finished() == 10 && rig.store().Inbox().size() == 1; }, 60))
      << rig.Log();
  std::map<std::string, int> wanted;
  for (int i = 0; i < 5; ++i)
    wanted["pred " + std::to_string(i)] = wanted["po " + std::to_string(i)] = 1;
  EXPECT_EQ(SentTexts({rig.sent_log()}), wanted);
  EXPECT_EQ(rig.State(), "running");
}

// The phone stops answering in the middle of the work, as one switched off does: the
// gateway says so, keeps running, and finishes the work on the phone switched on again.
TEST(SmsdFaults, ThePhoneSwitchedOffAndOnAgain) {
  Rig rig;
  json phone = testing::EmptyPhone(10, rig.sent_log());
  phone["faults"] = {{"silent_after", 40}};
  rig.StartPhone(phone);
  rig.WriteConfig("reply_timeout = 50\n");
  for (int i = 0; i < 20; ++i) rig.Enqueue("+421900000001", "vypnuty " + std::to_string(i));
  rig.StartGateway();
  ASSERT_TRUE(WaitFor([&] { return rig.State() == "no-phone"; }, 30)) << rig.Log();
  EXPECT_TRUE(rig.gateway().Running());
  EXPECT_LT(rig.Finished(), 20);
  rig.PullPhone();
  rig.StartPhone(testing::EmptyPhone(10, rig.sent_log()));
  ASSERT_TRUE(WaitFor([&] { return rig.Finished() == 20; }, 60)) << rig.Log();
  std::map<std::string, int> wanted;
  for (int i = 0; i < 20; ++i) wanted["vypnuty " + std::to_string(i)] = 1;
  EXPECT_EQ(SentTexts({rig.sent_log()}), wanted);
  for (const auto& m : rig.store().Outbox()) EXPECT_EQ(m.state, "sent") << m.text;
}

TEST(SmsdFaults, APinLockedSim) {
  json phone;
  {
    Rig rig;
    phone = testing::EmptyPhone(10, rig.sent_log());
  }
  phone["sim"] = {{"pin_enabled", true}, {"pin", "2468"}};
  {
    SCOPED_TRACE("a PIN in a file others can read: the service does not start");
    Rig rig;
    rig.StartPhone(phone);
    rig.WriteConfig("pin = 2468\n", 0644);
    EXPECT_EQ(rig.StartGateway().Wait(), 1);
    EXPECT_NE(rig.Log().find("chmod 600"), std::string::npos) << rig.Log();
    EXPECT_EQ(rig.Log().find("2468"), std::string::npos) << "the PIN stays out of the journal";
  }
  {
    SCOPED_TRACE("a wrong PIN is offered once and the SIM stays locked");
    Rig rig;
    json locked = phone;
    locked["messages"]["sent_log"] = rig.sent_log();
    rig.StartPhone(locked);
    rig.WriteConfig("pin = 1111\n");
    rig.Enqueue("+421900000001", "nejde");
    rig.StartGateway();
    ASSERT_TRUE(WaitFor([&] { return rig.State() == "sim-locked"; }, 30)) << rig.Log();
    EXPECT_TRUE(rig.gateway().Running());
    EXPECT_EQ(rig.Finished(), 0);
    EXPECT_EQ(rig.Log().find("1111"), std::string::npos);
  }
  {
    SCOPED_TRACE("the right PIN opens the SIM");
    Rig rig;
    json locked = phone;
    locked["messages"]["sent_log"] = rig.sent_log();
    rig.StartPhone(locked);
    rig.WriteConfig("pin = 2468\n");
    rig.Enqueue("+421900000001", "ide");
    rig.StartGateway();
    ASSERT_TRUE(WaitFor([&] { return rig.Finished() == 1; }, 30)) << rig.Log();
    EXPECT_EQ(SentTexts({rig.sent_log()}), (std::map<std::string, int>{{"ide", 1}}));
  }
}

// A phone that announces its arrivals is read on each +CMTI and +CDSI, long before the next
// look into its storages; one that cannot announce them is read by looking.
TEST(SmsdAnnouncements, ArrivalsAreReadOnTheirAnnouncementOrByPolling) {
  const struct {
    const char* name;
    bool indications;
    const char* poll;
  } cases[] = {
      {"+CMTI and +CDSI", true, "poll_interval = 3600\n"},
      {"no AT+CNMI: polling", false, "poll_interval = 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    json phone = testing::EmptyPhone(10, rig.sent_log());
    phone["messages"]["new_message_indications"] = c.indications;
    phone["messages"]["report_delay_ms"] = 2000;
    phone["messages"]["incoming"].push_back(testing::Arrival(3000, "+421905000001", "neskoro"));
    rig.StartPhone(phone);
    rig.WriteConfig(c.poll);
    long long id = 0;
    ASSERT_TRUE(
        rig.store().Enqueue({.recipient = "+421900000001", .text = "potvrd", .report = true}, &id));
    rig.StartGateway();
    ASSERT_TRUE(WaitFor([&] { return rig.store().Inbox().size() == 1; }, 10)) << rig.Log();
    ASSERT_TRUE(WaitFor([&] { return rig.store().Parts(id).at(0).report_status == 0; }, 10))
        << rig.Log();
    EXPECT_EQ(rig.gateway().Kill(SIGTERM), 0);
  }
}

// The network brings messages to the phone while the service runs (the phone's control
// FIFO): a short one, a long one in parts, the two halves of another minutes apart in the
// phone's life (here: after a restart of the service in between), and the delivery report
// of a message the service sent.
TEST(SmsdAnnouncements, MessagesArriveWhileTheServiceRuns) {
  Rig rig;
  const std::string control = rig.Path("control");
  json phone = testing::EmptyPhone(10, rig.sent_log());
  phone["messages"]["status_reports"] = false;  // the report comes from the control line
  rig.StartPhone(phone, {"--control", control});
  rig.WriteConfig("poll_interval = 3600\n");  // only the announcements make it look
  long long id = 0;
  ASSERT_TRUE(
      rig.store().Enqueue({.recipient = "+421900000001", .text = "potvrd", .report = true}, &id));
  rig.StartGateway();
  ASSERT_TRUE(WaitFor([&] { return rig.Finished() == 1 && rig.State() == "running"; }, 30))
      << rig.Log();
  const auto say = [&](const std::string& line) { std::ofstream(control) << line << "\n"; };
  const int reference = rig.store().Parts(id).at(0).reference;
  EXPECT_EQ(rig.store().Parts(id).at(0).report_status, -1);
  say("deliver +421905000001 Ahoj počas behu");
  const std::string long_text = std::string(150, 'd') + " a toto je druha cast";
  say("deliver-long +421905000002 " + long_text);
  say("deliver-part +421905000003 9 2 1 prvá polovica, ");
  say("report " + std::to_string(reference) + " 0");
  ASSERT_TRUE(WaitFor([&] { return rig.store().Inbox().size() == 2; }, 10)) << rig.Log();
  ASSERT_TRUE(WaitFor([&] { return rig.store().Parts(id).at(0).report_status == 0; }, 10))
      << rig.Log();
  // The first half waits in the database; the second comes to a service started again.
  EXPECT_EQ(rig.gateway().Kill(SIGTERM), 0);
  rig.StartGateway();
  say("deliver-part +421905000003 9 2 2 druhá polovica");
  ASSERT_TRUE(WaitFor([&] { return rig.store().Inbox().size() == 3; }, 10)) << rig.Log();
  const auto inbox = InboxTexts(rig.store());
  EXPECT_EQ(inbox.count("Ahoj počas behu"), 1u);
  EXPECT_EQ(inbox.count(long_text), 1u);
  EXPECT_EQ(inbox.count("prvá polovica, druhá polovica"), 1u);
  for (const auto& m : rig.store().Inbox()) {
    if (m.text == long_text) EXPECT_EQ(m.parts, 2);
  }
  EXPECT_EQ(rig.gateway().Kill(SIGTERM), 0);
}

// A part the phone refuses goes back to the queue with its try counted and is sent once it
// is due again; the other messages of its batch go meanwhile (a full storage, with no copy
// of ours in it, is a refusal that costs no try).
TEST(SmsdFaults, ARefusedPartIsSentWhenItsTurnComesAgain) {
  const struct {
    const char* name;
    int cms;
    int attempts;
  } cases[] = {{"network refusal", 500, 1}, {"memory full", 322, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    json phone = testing::EmptyPhone(10, rig.sent_log());
    phone["faults"] = {{"errors", {{{"command", "+CMSS"}, {"cms", c.cms}, {"times", 1}}}}};
    if (c.cms == 322) phone["faults"]["errors"][0]["command"] = "+CMGW";
    rig.StartPhone(phone);
    rig.WriteConfig();
    std::map<std::string, int> wanted;
    for (int i = 0; i < 5; ++i) {
      const std::string text = "znova " + std::to_string(i);
      rig.Enqueue("+421900000001", text);
      wanted[text] = 1;
    }
    rig.StartGateway();
    ASSERT_TRUE(WaitFor([&] { return rig.Finished() == 5; }, 30)) << rig.Log();
    EXPECT_EQ(SentTexts({rig.sent_log()}), wanted);
    const auto outbox = rig.store().Outbox();
    for (const auto& m : outbox) EXPECT_EQ(m.state, "sent") << m.text;
    EXPECT_EQ(rig.store().Parts(outbox.at(0).id).at(0).attempts, c.attempts);
    EXPECT_EQ(rig.gateway().Kill(SIGTERM), 0);
  }
}

// Twelve messages at once for a storage of three: the network keeps what finds no room and
// offers it again; the gateway empties the storage, so all arrive.
TEST(SmsdFaults, AFullStorage) {
  Rig rig;
  json phone = testing::EmptyPhone(3, rig.sent_log());
  for (int i = 0; i < 12; ++i) {
    phone["messages"]["incoming"].push_back(
        testing::Arrival(0, "+421905000001", "plna " + std::to_string(i)));
  }
  rig.StartPhone(phone);
  rig.WriteConfig();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the storage fills up first
  rig.Enqueue("+421900000001", "aj tak odíde");
  rig.StartGateway();
  ASSERT_TRUE(WaitFor([&] { return rig.store().Inbox().size() == 12 && rig.Finished() == 1; }, 60))
      << rig.Log();
  for (const auto& [text, times] : InboxTexts(rig.store())) EXPECT_EQ(times, 1) << text;
}

// Two gateways, each with its own phone, share one outbox of a thousand messages: each
// message leaves exactly one of the phones, once.
TEST(SmsdSharing, TwoGatewaysShareOnePostgresOutbox) {
  auto cluster = ClusterOrFail();
  ASSERT_TRUE(cluster->ok());
  Rig a(cluster->connection(), "a");
  Rig b(cluster->connection(), "b");
  a.StartPhone(testing::EmptyPhone(10, a.sent_log()));
  b.StartPhone(testing::EmptyPhone(10, b.sent_log()));
  a.WriteConfig();
  b.WriteConfig();
  constexpr int kMessages = 1000;
  std::map<std::string, int> wanted;
  for (int i = 0; i < kMessages; ++i) {
    const std::string text = "spolocna " + std::to_string(i);
    a.Enqueue("+421900" + std::to_string(100000 + i), text);
    wanted[text] = 1;
  }
  a.StartGateway();
  b.StartGateway();
  ASSERT_TRUE(WaitFor([&] { return a.Finished() == kMessages; }, 240)) << a.Log() << b.Log();
  a.gateway().Kill(SIGTERM);
  b.gateway().Kill(SIGTERM);
  EXPECT_EQ(SentTexts({a.sent_log(), b.sent_log()}), wanted);
  EXPECT_FALSE(testing::SentLog(a.sent_log()).empty());
  EXPECT_FALSE(testing::SentLog(b.sent_log()).empty());
}

}  // namespace
}  // namespace tavoli::gateway
