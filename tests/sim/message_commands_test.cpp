// The message commands from raw lines, as the program types them.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "phone_bench.h"
#include "sim/sms_pdu.h"
#include "sim/sms_storage.h"

namespace phonesim {
namespace {

// Stored PDUs, service centre first, with the TPDU lengths the listing shows.
constexpr char kDeliver[] =  // 28
    "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37";
constexpr char kUcs2[] = "07910201956905F0040B910201014160F3000820219130521580040628062A";  // 23
constexpr char kSubmit[] = "0011000B916407281553F80000AA0AE8329BFD4697D9EC37";  // 23, MR 0
// What the program writes for "Hello" to +421900000001: reference 145, 19 octets of TPDU.
constexpr char kProgram[] = "079124910000002011910C912491000000100000A905C8329BFD06";

constexpr char kOk[] = "\r\nOK\r\n";
constexpr char kPrompt[] = "\r\n> ";
constexpr char kBadPdu[] = "\r\n+CMS ERROR: invalid PDU mode parameter\r\n";
constexpr char kBadIndex[] = "\r\n+CMS ERROR: invalid memory index\r\n";

SmsEntry Raw(int index, int status, const char* hex) {
  SmsEntry e;
  e.index = index;
  e.status = status;
  e.pdu = *FromHex(hex);
  return e;
}

// Three slots in each storage: SM 1 read, SM 3 unread, ME 2 an unsent SUBMIT.
Scenario Small() {
  Scenario s = DefaultScenario();
  s.phone.messages.sm = {3, {Raw(1, kRecRead, kDeliver), Raw(3, kRecUnread, kUcs2)}};
  s.phone.messages.me = {3, {Raw(2, kStoUnsent, kSubmit)}};
  return s;
}

std::string Listed(const char* prefix, int index, int status, int length, const char* pdu) {
  return std::string(prefix) + ": " + std::to_string(index) + "," + std::to_string(status) + ",," +
         std::to_string(length) + "\r\n" + pdu + "\r\n";
}

// A phone set up as the program sets it up: no echo, errors as texts.
class Sms : public ::testing::Test {
 protected:
  void Start(const Scenario& s) {
    bench_ = std::make_unique<PhoneBench>(s);
    Say("ATE0\r");
    Say("AT+CMEE=2\r");
  }
  std::string Say(std::string_view input) { return bench_->Say(input); }
  SmsState& sms() { return bench_->state.sms; }
  SmsStore& sm() { return sms().Store(SmsMemory::kSm); }
  SmsStore& me() { return sms().Store(SmsMemory::kMe); }

  std::unique_ptr<PhoneBench> bench_;
};

TEST_F(Sms, CommandReplies) {
  struct Case {
    const char* command;
    std::string reply;
  } cases[] = {
      {"AT+CMGF?", "\r\n+CMGF: 0\r\n\r\nOK\r\n"},
      {"AT+CMGF=?", "\r\n+CMGF: (0)\r\n\r\nOK\r\n"},
      {"AT+CMGF=0", kOk},
      {"AT+CMGF=1", "\r\n+CMS ERROR: operation not supported\r\n"},
      {"AT+CPMS=?", "\r\n+CPMS: (\"SM\",\"ME\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")\r\n\r\nOK\r\n"},
      {"AT+CPMS?", "\r\n+CPMS: \"SM\",2,3,\"SM\",2,3,\"SM\",2,3\r\n\r\nOK\r\n"},
      {"AT+CPMS=SM", "\r\n+CPMS: 2,3,2,3,2,3\r\n\r\nOK\r\n"},
      {"AT+CPMS=\"ME\"", "\r\n+CPMS: 1,3,2,3,2,3\r\n\r\nOK\r\n"},
      {"AT+CPMS=me,ME,\"ME\"", "\r\n+CPMS: 1,3,1,3,1,3\r\n\r\nOK\r\n"},
      {"AT+CPMS=,ME", "\r\n+CPMS: 2,3,1,3,2,3\r\n\r\nOK\r\n"},
      {"AT+CPMS=MT", "\r\n+CMS ERROR: operation not allowed\r\n"},
      {"AT+CPMS=SM,SM,SM,SM", "\r\n+CMS ERROR: operation not allowed\r\n"},
      {"AT+CMGL=?", "\r\n+CMGL: (0-4)\r\n\r\nOK\r\n"},
      {"AT+CMGL=5", kBadPdu},
      {"AT+CMGL=\"ALL\"", kBadPdu},
      {"AT+CMGL=1", "\r\n" + Listed("+CMGL", 1, 1, 28, kDeliver) + kOk},
      {"AT+CMGL=2", kOk},
      {"AT^SMGL=?", "\r\n^SMGL: (0-4)\r\n\r\nOK\r\n"},
      {"AT+CMGR=1", "\r\n+CMGR: 1,,28\r\n" + std::string(kDeliver) + "\r\n" + kOk},
      {"AT+CMGR=2", kBadIndex},
      {"AT+CMGR=4", kBadIndex},
      {"AT+CMGR", kBadPdu},
      {"AT+CMGD=2", kBadIndex},
      {"AT+CMGD=0", kBadIndex},
      {"AT+CMGD=1", kOk},
      {"AT+CSCA?", "\r\n+CSCA: \"+421903333000\",145\r\n\r\nOK\r\n"},
      {"AT+CSCA=\"abc\"", "\r\n+CMS ERROR: operation not allowed\r\n"},
      {"AT+CMGW", kBadPdu},
      {"AT+CMGW=0", kBadPdu},
      {"AT+CMGW=165", kBadPdu},
      {"AT+CMGW=19,4", kBadPdu},
      {"AT+CMGS=19,1", kBadPdu},
      {"AT+CMGW=?", kOk},
      {"AT+CMGS=19", kPrompt},
  };
  for (const Case& c : cases) {
    Start(Small());
    EXPECT_EQ(Say(std::string(c.command) + "\r"), c.reply) << "row: " << c.command;
  }
}

TEST_F(Sms, ListingMarksUnreadMessagesRead) {
  Start(Small());
  EXPECT_EQ(Say("AT+CMGL=4\r"),
            "\r\n" + Listed("+CMGL", 1, 1, 28, kDeliver) + Listed("+CMGL", 3, 0, 23, kUcs2) + kOk);
  EXPECT_EQ(Say("AT+CMGL=0\r"), kOk) << "nothing is unread any more";
  EXPECT_EQ(Say("AT+CMGL=1\r"),
            "\r\n" + Listed("+CMGL", 1, 1, 28, kDeliver) + Listed("+CMGL", 3, 1, 23, kUcs2) + kOk);
}

TEST_F(Sms, MakerListingLeavesUnreadMessagesUnread) {
  Start(Small());
  const std::string unread = "\r\n" + Listed("^SMGL", 3, 0, 23, kUcs2) + kOk;
  EXPECT_EQ(Say("AT^SMGL=4\r"),
            "\r\n" + Listed("^SMGL", 1, 1, 28, kDeliver) + Listed("^SMGL", 3, 0, 23, kUcs2) + kOk);
  EXPECT_EQ(Say("AT^SMGL=0\r"), unread);
  EXPECT_EQ(Say("AT+CMGL\r"), "\r\n" + Listed("+CMGL", 3, 0, 23, kUcs2) + kOk)
      << "without a status: the unread ones";
  EXPECT_EQ(Say("AT+CMGL\r"), kOk);
}

TEST_F(Sms, ReadingMarksReadAndDeletingFreesTheSlot) {
  Start(Small());
  EXPECT_EQ(Say("AT+CMGR=3\r"), "\r\n+CMGR: 0,,23\r\n" + std::string(kUcs2) + "\r\n" + kOk);
  EXPECT_EQ(Say("AT+CMGR=3\r"), "\r\n+CMGR: 1,,23\r\n" + std::string(kUcs2) + "\r\n" + kOk);
  EXPECT_EQ(Say("AT+CMGD=3\r"), kOk);
  EXPECT_EQ(Say("AT+CMGD=3\r"), kBadIndex);
  EXPECT_EQ(Say("AT+CMGR=3\r"), kBadIndex);
  EXPECT_EQ(sm().Used(), 1);
  Say("AT+CMEE=1\r");
  EXPECT_EQ(Say("AT+CMGD=3\r"), "\r\n+CMS ERROR: 321\r\n");
  Say("AT+CMEE=0\r");
  EXPECT_EQ(Say("AT+CMGD=3\r"), "\r\n+CMS ERROR: 321\r\n") << "message errors whatever CMEE says";
}

TEST_F(Sms, StorageChoiceDecidesWhatIsListedDeletedAndWritten) {
  Start(Small());
  Say("AT+CPMS=ME\r");
  EXPECT_EQ(Say("AT+CMGL=4\r"), "\r\n" + Listed("+CMGL", 2, 2, 23, kSubmit) + kOk);
  EXPECT_EQ(Say("AT+CMGD=1\r"), kBadIndex) << "ME 1 is empty, SM 1 is not";
  EXPECT_EQ(sm().Used(), 2);
  // AT+CPMS=ME set only <mem1>: writes still go to SM.
  Say("AT+CMGW=19\r");
  EXPECT_EQ(Say(std::string(kProgram) + "\x1A"), "\r\n+CMGW: 2\r\n" + std::string(kOk));
  EXPECT_EQ(sm().Used(), 3);
  Say("AT+CPMS=SM,ME\r");
  Say("AT+CMGW=19\r");
  EXPECT_EQ(Say(std::string(kProgram) + "\x1A"), "\r\n+CMGW: 1\r\n" + std::string(kOk));
  EXPECT_NE(me().At(1), nullptr);
  EXPECT_EQ(Say("AT+CMGL=2\r"), "\r\n" + Listed("+CMGL", 2, 2, 19, kProgram) + kOk)
      << "SM's own, not ME's";
}

// The program's dialogue: the command with an extra CR (which arrives as data), the PDU in
// pieces, in either case, Ctrl-Z.
TEST_F(Sms, WritingTakesThePduTypedAfterThePrompt) {
  Start(Small());
  EXPECT_EQ(Say("AT+CMGW=19\r\r"), kPrompt);
  EXPECT_EQ(Say("0791249100000020"), "");
  EXPECT_EQ(Say("11910c912491000000100000a9\r\n"), "");
  EXPECT_EQ(Say("05C8329BFD06\x1A"), "\r\n+CMGW: 2\r\n" + std::string(kOk));
  const StoredSms* m = sm().At(2);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->status, kStoUnsent);
  EXPECT_EQ(m->length, 19);
  EXPECT_EQ(ToHex(m->pdu), kProgram);
  EXPECT_EQ(Say("AT+CMGR=2\r"), "\r\n+CMGR: 2,,19\r\n" + std::string(kProgram) + "\r\n" + kOk);
  // Stored as sent; the storage is then full, and only the data shows it.
  Say("AT+CMGD=1\r");
  EXPECT_EQ(Say("AT+CMGW=19,3\r"), kPrompt);
  EXPECT_EQ(Say(std::string(kProgram) + "\x1A"), "\r\n+CMGW: 1\r\n" + std::string(kOk));
  EXPECT_EQ(sm().At(1)->status, kStoSent);
  EXPECT_EQ(Say("AT+CMGW=19\r"), kPrompt);
  EXPECT_EQ(Say(std::string(kProgram) + "\x1A"), "\r\n+CMS ERROR: memory full\r\n");
  EXPECT_EQ(Say("AT\r"), kOk);
}

TEST_F(Sms, WritingRefusesAPduThatDoesNotMatch) {
  struct Case {
    const char* name;
    int length;
    std::string data;
  } cases[] = {
      {"length one short", 18, kProgram},
      {"length one long", 20, kProgram},
      {"not hex", 19, std::string(kProgram).replace(4, 2, "ZZ")},
      {"an odd digit", 19, std::string(kProgram) + "0"},
      {"nothing", 19, ""},
      {"user data shorter than its length", 23, "0011000B916407281553F80000AA0BE8329BFD4697D9EC37"},
      {"a status report", 25, "0006910C91249170563412403040020000404030400200504000"},
  };
  for (const Case& c : cases) {
    Start(Small());
    EXPECT_EQ(Say("AT+CMGW=" + std::to_string(c.length) + "\r"), kPrompt) << "row: " << c.name;
    EXPECT_EQ(Say(c.data + "\x1A"), kBadPdu) << "row: " << c.name;
    EXPECT_EQ(sm().Used(), 2) << "row: " << c.name;
    EXPECT_EQ(Say("AT\r"), kOk) << "row: " << c.name;
  }
}

TEST_F(Sms, EscCancelsTheWrite) {
  Start(Small());
  EXPECT_EQ(Say("AT+CMGW=19\r"), kPrompt);
  EXPECT_EQ(Say("07912491\x1B"), kOk);
  EXPECT_EQ(sm().Used(), 2);
  EXPECT_EQ(Say("AT+CMGS=19\r"), kPrompt);
  EXPECT_EQ(Say(std::string(kProgram) + "\x1B"), kOk);
  EXPECT_TRUE(sms().sent.empty());
}

TEST_F(Sms, SendingKeepsTheMessageAndAnswersItsReference) {
  Start(Small());
  EXPECT_EQ(Say("AT+CMGS=19\r\r"), kPrompt);
  EXPECT_EQ(Say(std::string(kProgram) + "\x1A"), "\r\n+CMGS: 145\r\n" + std::string(kOk))
      << "the program's own reference";
  ASSERT_EQ(sms().sent.size(), 1u);
  EXPECT_EQ(sms().sent[0].reference, 145);
  EXPECT_EQ(ToHex(sms().sent[0].pdu), kProgram);
  EXPECT_EQ(sms().sent[0].decoded.address.value, "+421900000001");
  EXPECT_EQ(sms().sent[0].decoded.text, "Hello");
  // A reference of 0 leaves it to the phone, which counts on.
  for (const char* expected : {"\r\n+CMGS: 1\r\n", "\r\n+CMGS: 2\r\n"}) {
    Say("AT+CMGS=23\r");
    EXPECT_EQ(Say(std::string(kSubmit) + "\x1A"), expected + std::string(kOk));
  }
  EXPECT_EQ(sm().Used(), 2) << "nothing asked for a report";
  EXPECT_EQ(me().Used(), 1);
  // Only an SMS-SUBMIT is sent.
  Say("AT+CMGS=28\r");
  EXPECT_EQ(Say(std::string(kDeliver) + "\x1A"), kBadPdu);
  EXPECT_EQ(sms().sent.size(), 3u);
}

TEST_F(Sms, ASentMessageThatAsksForAReportGetsOne) {
  const std::string asks = "0031000B916407281553F80000AA0AE8329BFD4697D9EC37";  // TP-SRR
  Start(Small());
  Say("AT+CMGS=23\r");
  EXPECT_EQ(Say(asks + "\x1A"), "\r\n+CMGS: 1\r\n" + std::string(kOk));
  const StoredSms* report = sm().At(2);  // the receive storage's first free slot
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->status, kRecUnread);
  std::string error;
  const auto pdu = DecodePdu(report->pdu, &error);
  ASSERT_TRUE(pdu) << error;
  EXPECT_EQ(pdu->type, SmsType::kStatusReport);
  EXPECT_EQ(pdu->reference, 1);
  EXPECT_EQ(pdu->address.value, "+46708251358");
  EXPECT_EQ(pdu->smsc, "+421903333000");
  EXPECT_EQ(pdu->report_status, 0);
  EXPECT_EQ(report->length, TpduLength(report->pdu));

  Scenario quiet = Small();
  quiet.phone.messages.status_reports = false;
  Start(quiet);
  Say("AT+CMGS=23\r");
  Say(asks + "\x1A");
  EXPECT_EQ(sm().Used(), 2);
}

TEST_F(Sms, SendingCanFailAfterTheData) {
  Scenario s = Small();
  s.phone.messages.send_failure = 332;
  Start(s);
  EXPECT_EQ(Say("AT+CMGS=19\r"), kPrompt);
  EXPECT_EQ(Say(std::string(kProgram) + "\x1A"), "\r\n+CMS ERROR: network timeout\r\n");
  EXPECT_TRUE(sms().sent.empty());
}

TEST_F(Sms, ServiceCentreNumber) {
  Start(Small());
  EXPECT_EQ(Say("AT+CSCA=\"0903123456\"\r"), kOk);
  EXPECT_EQ(Say("AT+CSCA?\r"), "\r\n+CSCA: \"0903123456\",129\r\n\r\nOK\r\n");
  EXPECT_EQ(Say("AT+CSCA=\"+421903444000\",145\r"), kOk);
  EXPECT_EQ(Say("AT+CSCA?\r"), "\r\n+CSCA: \"+421903444000\",145\r\n\r\nOK\r\n");
  // A status report comes through the new one.
  Say("AT+CMGS=23\r");
  Say("0031000B916407281553F80000AA0AE8329BFD4697D9EC37\x1A");
  std::string error;
  EXPECT_EQ(DecodePdu(sm().At(2)->pdu, &error)->smsc, "+421903444000");
}

TEST_F(Sms, LockedSimRefusesTheStorages) {
  Scenario s = Small();
  s.phone.sim.pin_enabled = true;
  Start(s);
  EXPECT_EQ(Say("AT+CMGL=4\r"), "\r\n+CMS ERROR: SIM PIN required\r\n");
  EXPECT_EQ(Say("AT+CPMS=SM\r"), "\r\n+CMS ERROR: SIM PIN required\r\n");
  EXPECT_EQ(Say("AT+CMGW=19\r"), "\r\n+CMS ERROR: SIM PIN required\r\n");
  EXPECT_EQ(Say("AT+CPMS=?\r"),
            "\r\n+CPMS: (\"SM\",\"ME\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")\r\n" + std::string(kOk));
  EXPECT_EQ(Say("AT+CMGF?\r"), "\r\n+CMGF: 0\r\n" + std::string(kOk));
}

TEST_F(Sms, APhoneWithoutAStorageDoesNotOfferIt) {
  Scenario s = Small();
  s.phone.messages.sm = {0, {}};
  Start(s);
  EXPECT_EQ(Say("AT+CPMS=?\r"), "\r\n+CPMS: (\"ME\"),(\"ME\"),(\"ME\")\r\n" + std::string(kOk));
  EXPECT_EQ(Say("AT+CPMS?\r"),
            "\r\n+CPMS: \"ME\",1,3,\"ME\",1,3,\"ME\",1,3\r\n" + std::string(kOk));
  EXPECT_EQ(Say("AT+CPMS=SM\r"), "\r\n+CMS ERROR: operation not allowed\r\n");
  s.phone.messages.me = {0, {}};
  Start(s);
  EXPECT_EQ(Say("AT+CPMS=?\r"), "\r\n+CPMS: (),(),()\r\n" + std::string(kOk));
  EXPECT_EQ(Say("AT+CMGL=4\r"), kOk);
}

// The faults a scenario names work for the commands that prompt, too.
TEST(SmsFaults, AnErrorInsteadOfThePrompt) {
  Scenario s = Small();
  s.faults.errors.push_back({.command = "+CMGS", .times = 1, .cms = 500});
  PhoneBench bench(s);
  bench.Say("ATE0\r");
  bench.Say("AT+CMEE=2\r");
  EXPECT_EQ(bench.Say("AT+CMGS=19\r"), "\r\n+CMS ERROR: unknown error\r\n");
  // A program that writes the PDU anyway types it onto the command line: it runs with the
  // next command, whose "AT" is the first the line holds.
  EXPECT_EQ(bench.Say(std::string(kProgram) + "\x1A"), "");
  EXPECT_EQ(bench.Say("AT\r"), kOk);
  EXPECT_TRUE(bench.state.sms.sent.empty());
  EXPECT_EQ(bench.Say("AT+CMGS=19\r"), kPrompt) << "the fault was for once only";
}

TEST(SmsFaults, HangUpAroundThePrompt) {
  struct Case {
    const char* name;
    int after_bytes;
    const char* prompt;
    const char* answer;
    std::size_t sent;
  } cases[] = {
      {"by default right after the prompt", -1, "\r\n> ", "", 0},
      {"inside the prompt", 2, "\r\n", "", 0},
      {"exactly after the prompt", 4, "\r\n> ", "", 0},
      {"in the answer: the message left, its OK did not", 10, "\r\n> ", "\r\n+CMG", 1},
      {"after the whole answer", 100, "\r\n> ", "\r\n+CMGS: 145\r\n\r\nOK\r\n", 1},
  };
  for (const Case& c : cases) {
    Scenario s = Small();
    s.faults.hangup = {.command = "+CMGS", .after_bytes = c.after_bytes};
    PhoneBench bench(s);
    bench.Say("ATE0\r");
    EXPECT_EQ(bench.Say("AT+CMGS=19\r"), c.prompt) << "row: " << c.name;
    EXPECT_EQ(bench.Say(std::string(kProgram) + "\x1A"), c.answer) << "row: " << c.name;
    EXPECT_TRUE(bench.output.HungUp()) << "row: " << c.name;
    EXPECT_EQ(bench.state.sms.sent.size(), c.sent) << "row: " << c.name;
    EXPECT_EQ(bench.Say("AT\r"), "") << "row: " << c.name;
  }
}

// The default phone's storages, listed as the program lists them and read back with the
// phone's own decoder, hold what the scenario describes.
TEST(DefaultMessages, ListingsReadBackAsDescribed) {
  const Messages described = DefaultMessages();
  PhoneBench bench(DefaultScenario());
  bench.Say("ATE0\r");
  EXPECT_EQ(bench.Say("AT+CPMS=SM\r"), "\r\n+CPMS: 11,20,11,20,11,20\r\n\r\nOK\r\n");
  std::map<std::string, std::map<int, SmsPdu>> read;  // storage -> index -> message
  for (const auto& [name, data] :
       {std::pair{"SM", &described.sm}, std::pair{"ME", &described.me}}) {
    bench.Say(std::string("AT+CPMS=") + name + "\r");
    const std::string listing = bench.Say("AT^SMGL=4\r");
    std::size_t at = 2;  // after the CR LF that opens the reply
    int listed = 0;
    while (listing.compare(at, 7, "^SMGL: ") == 0) {
      const std::size_t end = listing.find("\r\n", at);
      const std::size_t pdu_end = listing.find("\r\n", end + 2);
      ASSERT_NE(pdu_end, std::string::npos);
      int index = 0, status = 0, length = 0;
      ASSERT_EQ(std::sscanf(listing.substr(at, end - at).c_str(), "^SMGL: %d,%d,,%d", &index,
                            &status, &length),
                3);
      const auto octets = FromHex(listing.substr(end + 2, pdu_end - end - 2));
      ASSERT_TRUE(octets) << name << " " << index;
      EXPECT_EQ(TpduLength(*octets), length) << name << " " << index;
      std::string error;
      const auto pdu = DecodePdu(*octets, &error);
      ASSERT_TRUE(pdu) << name << " " << index << ": " << error;
      const SmsEntry* entry = nullptr;
      for (const SmsEntry& e : data->messages) entry = e.index == index ? &e : entry;
      ASSERT_NE(entry, nullptr) << name << " " << index;
      EXPECT_EQ(status, entry->status) << name << " " << index;
      EXPECT_EQ(pdu->address.value, entry->address) << name << " " << index;
      EXPECT_EQ(pdu->smsc, "+421903333000") << name << " " << index;
      EXPECT_EQ(DcsAlphabet(pdu->dcs) == SmsAlphabet::kEightBit ? pdu->data : pdu->text,
                entry->text)
          << name << " " << index;
      EXPECT_EQ(pdu->concat.has_value(), entry->concat.reference >= 0) << name << " " << index;
      if (pdu->concat) {
        EXPECT_EQ(pdu->concat->reference, entry->concat.reference) << name << " " << index;
        EXPECT_EQ(pdu->concat->sequence, entry->concat.sequence) << name << " " << index;
        EXPECT_EQ(pdu->concat->total, entry->concat.total) << name << " " << index;
      }
      read[name][index] = *pdu;
      at = pdu_end + 2;
      ++listed;
    }
    EXPECT_EQ(listing.substr(at), "\r\nOK\r\n") << name;
    EXPECT_EQ(listed, static_cast<int>(data->messages.size())) << name;
  }
  // What the program's tests lean on.
  const auto& sm = read["SM"];
  const auto& me = read["ME"];
  EXPECT_EQ(sm.at(2).dcs, 0x08);
  EXPECT_EQ(sm.at(2).text, "Ďakujem, príď o šiestej – Ľuboš");
  EXPECT_EQ(sm.at(3).address.type, 0xD0);
  EXPECT_EQ(sm.at(4).dcs, 0x10) << "flash: class 0";
  EXPECT_EQ(sm.at(5).dcs, 0x04);
  EXPECT_EQ(sm.at(6).text, "Vstupne 5 € [zlava {studenti}] ~ cesta A^B, C\\D, E|F");
  for (int index : {7, 8, 10}) {
    EXPECT_TRUE(sm.at(index).concat->wide) << index;
    EXPECT_EQ(sm.at(index).concat->reference, 0x1A2B) << index;
  }
  EXPECT_EQ(sm.at(7).concat->sequence, 2) << "part 2 before part 1";
  EXPECT_EQ(sm.at(12).type, SmsType::kSubmit);
  EXPECT_EQ(sm.at(13).reference, 145);
  EXPECT_FALSE(me.at(1).concat->wide);
  EXPECT_EQ(me.at(3).concat->reference, me.at(4).concat->reference);
  EXPECT_NE(me.at(3).address.value, me.at(4).address.value);
  EXPECT_EQ(me.at(8).type, SmsType::kStatusReport);
  EXPECT_EQ(me.at(8).reference, sm.at(13).reference);
  EXPECT_EQ(me.at(8).address.value, sm.at(13).address.value);
  // ^SMGL left every unread message unread.
  bench.Say("AT+CPMS=ME\r");
  EXPECT_NE(bench.Say("AT+CMGL=0\r"), kOk);
}

}  // namespace
}  // namespace phonesim
