// The message roads against the simulated phone in process: listing both storages, decoding
// what another encoder wrote, joining, deleting, storing and sending, and the phone failing
// in the middle of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "services/sms/sms_reading.h"
#include "services/sms/sms_sending.h"
#include "session/app_context.h"
#include "sim/phone.h"
#include "sim/phone_state.h"
#include "sim/scenario.h"
#include "sim/sms_pdu.h"
#include "sim/sms_storage.h"
#include "support/fake_clock.h"
#include "support/gsm_characters.h"
#include "support/in_process_phone_port.h"
#include "support/recording_user_interface.h"
#include "texts/cp1250.h"
#include "texts/gsm_alphabet.h"

namespace tavoli {
namespace {

using phonesim::SmsMemory;
using Places = std::vector<SmsPartLocation>;

constexpr SmsPartLocation Sm(int index) { return {SmsStorage::kSm, index}; }
constexpr SmsPartLocation Me(int index) { return {SmsStorage::kMe, index}; }

// The program connected to the simulated phone of a scenario.
struct Rig {
  explicit Rig(phonesim::Scenario s = phonesim::DefaultScenario())
      : scenario(std::move(s)), phone(scenario), port(phone, clock), ui(port) {}

  // Connects and forgets what the connection wrote; remembers how many command lines the
  // phone had by then, for faults that strike a later one.
  bool Connect() {
    const bool connected = context.connection.Connect();
    // The phone counts the lines ended by CR, not the probe's ESC.
    const std::vector<std::string> lines = Lines();
    lines_at_connect =
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l != "\x1B"; });
    port.written.clear();
    ui.boxes.clear();
    return connected;
  }

  // The lines written since Connect: command lines without their CR, and the data after a
  // prompt up to its Ctrl-Z or ESC.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::string line;
    for (char c : port.written) {
      if (c == '\r' || c == kCtrlZ || c == kCancelPdu) {
        if (c != '\r') line += c;
        if (!line.empty()) lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    return lines;
  }

  int Count(std::string_view prefix) const {
    int n = 0;
    for (const std::string& line : Lines()) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  phonesim::SmsState& sms() { return phone.state().sms; }
  const phonesim::StoredSms* Stored(SmsPartLocation place) {
    return sms()
        .Store(place.storage == SmsStorage::kSm ? SmsMemory::kSm : SmsMemory::kMe)
        .At(place.index);
  }

  SmsList Read() {
    SmsList list;
    read_ok = ReadSmsList(context.link, list);
    return list;
  }

  testing::FakeClock clock;
  phonesim::Scenario scenario;
  phonesim::Phone phone;
  testing::InProcessPhonePort port;
  testing::RecordingUserInterface ui;
  AppContext context{Settings{}, port, clock, ui};
  int64_t lines_at_connect = 0;
  bool read_ok = false;
};

const SmsMessage* Find(const SmsList& list, SmsPartLocation place) {
  for (const SmsMessage& m : list) {
    if (m.storage == place.storage && m.index == place.index) return &m;
  }
  return nullptr;
}

// The scenario's texts of the entries at `places`, one after another, as cp1250.
std::string ScenarioText(const phonesim::Scenario& s, const Places& places) {
  std::string text;
  for (SmsPartLocation place : places) {
    const auto& entries = place.storage == SmsStorage::kSm ? s.phone.messages.sm.messages
                                                           : s.phone.messages.me.messages;
    for (const phonesim::SmsEntry& e : entries) {
      if (e.index == place.index) text += Utf8ToCp1250(e.text);
    }
  }
  return text;
}

TEST(SmsOnSimulatedPhone, ListsThePhoneMemoryThenTheSimWithEitherListing) {
  for (const bool maker_commands : {true, false}) {
    phonesim::Scenario scenario = phonesim::DefaultScenario();
    scenario.faults.maker_commands = maker_commands;
    Rig rig(scenario);
    ASSERT_TRUE(rig.Connect());
    const SmsList list = rig.Read();
    EXPECT_TRUE(rig.read_ok);
    const std::string listing = maker_commands ? "AT^SMGL=4" : "AT+CMGL=4";
    EXPECT_EQ(rig.Lines(),
              (std::vector<std::string>{"AT+CPMS=?", "AT+CPMS=ME", listing, "AT+CPMS=SM", listing}))
        << "row: " << listing;
    // In the view the SIM comes first, each storage unread first.
    ASSERT_EQ(list.size(), 14u) << "row: " << listing;
    EXPECT_EQ(list[0].storage, SmsStorage::kSm) << "row: " << listing;
    EXPECT_EQ(list[0].status, kSmsReceivedUnread) << "row: " << listing;
    EXPECT_EQ(list[list.size() - 1].storage, SmsStorage::kMe) << "row: " << listing;
    // Only the maker's listing leaves unread messages unread in the phone.
    const phonesim::StoredSms* unread = rig.Stored(Sm(2));
    ASSERT_NE(unread, nullptr);
    EXPECT_EQ(unread->status, maker_commands ? kSmsReceivedUnread : kSmsReceivedRead)
        << "row: " << listing;
  }
}

TEST(SmsOnSimulatedPhone, DecodesAndJoinsEveryDefaultMessage) {
  Rig rig;
  ASSERT_TRUE(rig.Connect());
  const SmsList list = rig.Read();
  struct Row {
    const char* name;
    SmsPartLocation place;
    std::uint8_t status;
    const char* address;
    const char* info;
    const char* display_time;
    Places parts;  // the PDUs of a long message in sequence order; its text is theirs
  } rows[] = {
      {"UCS-2 with Slovak letters",
       Sm(2),
       kSmsReceivedUnread,
       "+421907654321",
       " SM ",
       "2.3.2004 12:30:45",
       {}},
      {"flash", Sm(4), kSmsReceivedUnread, "+421905000111", " SM  disp", "3.3.2004 7:45:10", {}},
      {"7-bit", Sm(1), kSmsReceivedRead, "+421905123456", " SM ", "1.3.2004 8:15:00", {}},
      {"alphanumeric sender", Sm(3), kSmsReceivedRead, "INFO", " SM ", "2.3.2004 18:00:00", {}},
      {"8-bit", Sm(5), kSmsReceivedRead, "+421904000222", " SM  8b", "3.3.2004 9:05:07", {}},
      {"extension table",
       Sm(6),
       kSmsReceivedRead,
       "+421905123456",
       " SM ",
       "4.3.2004 19:20:00",
       {}},
      {"three parts stored out of order",
       Sm(8),
       kSmsReceivedRead,
       "+421903987654",
       " SM  EMS",
       "4.3.2004 21:10:00",
       {Sm(8), Sm(7), Sm(10)}},
      {"stored unsent", Sm(12), kSmsStoredUnsent, "+421905123456", " SM ", "", {}},
      {"stored sent with a report asked",
       Sm(13),
       kSmsStoredSent,
       "+421907654321",
       " SM  potv",
       "",
       {}},
      {"same reference, first sender",
       Me(3),
       kSmsReceivedUnread,
       "+421903555666",
       " ME  EMS",
       "5.3.2004 9:00:00",
       {Me(3), Me(6)}},
      {"same reference, second sender",
       Me(4),
       kSmsReceivedUnread,
       "+421904777888",
       " ME  EMS",
       "5.3.2004 9:01:00",
       {Me(4), Me(5)}},
      {"8-bit reference",
       Me(1),
       kSmsReceivedRead,
       "+421911222333",
       " ME  EMS",
       "5.3.2004 8:00:00",
       {Me(1), Me(2)}},
      {"a second part without its first",
       Me(7),
       kSmsReceivedRead,
       "+421902111000",
       " ME  EMS 1/2",
       "5.3.2004 9:30:00",
       {Me(7)}},
  };
  for (const Row& r : rows) {
    const SmsMessage* m = Find(list, r.place);
    ASSERT_NE(m, nullptr) << "row: " << r.name;
    EXPECT_FALSE(m->malformed) << "row: " << r.name;
    EXPECT_EQ(m->status, r.status) << "row: " << r.name;
    EXPECT_EQ(m->address, r.address) << "row: " << r.name;
    EXPECT_EQ(SmsInfoText(*m), r.info) << "row: " << r.name;
    EXPECT_EQ(m->display_time, r.display_time) << "row: " << r.name;
    EXPECT_EQ(m->parts, r.parts) << "row: " << r.name;
    const Places text_from = r.parts.empty() ? Places{r.place} : r.parts;
    EXPECT_EQ(Cp1250ToUtf8(m->joined_text), Cp1250ToUtf8(ScenarioText(rig.scenario, text_from)))
        << "row: " << r.name;
  }
  // The parts taken into their long messages are no rows of their own.
  for (SmsPartLocation taken : {Sm(7), Sm(10), Me(2), Me(5), Me(6)}) {
    EXPECT_EQ(Find(list, taken), nullptr) << SmsStorageName(taken.storage) << " " << taken.index;
  }
}

TEST(SmsOnSimulatedPhone, AStatusReportShowsItsRecipientAndTheOutcome) {
  Rig rig;
  ASSERT_TRUE(rig.Connect());
  const SmsList list = rig.Read();
  const SmsMessage* report = Find(list, Me(8));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->message_type, kSmsStatusReport);
  EXPECT_EQ(report->message_reference, 145);  // the report on SIM message 13
  EXPECT_EQ(SmsExportLine(*report, "Jana"),
            "\"REC_UNREAD\",8,\"Jana\",\"4.3.2004 20:00:05\",\"'+421907654321\",\"\","
            "\"Správa bola doručená\"\r\n"_cp);
}

TEST(SmsOnSimulatedPhone, DeletingALongMessageDeletesEachPartInItsOwnStorage) {
  // Part 2 of the three-part message lies in the phone memory, the others on the SIM.
  phonesim::Scenario scenario = phonesim::DefaultScenario();
  auto& sm = scenario.phone.messages.sm.messages;
  const auto part2 = std::find_if(sm.begin(), sm.end(), [](auto& e) { return e.index == 7; });
  ASSERT_NE(part2, sm.end());
  phonesim::SmsEntry moved = *part2;
  moved.index = 9;
  sm.erase(part2);
  scenario.phone.messages.me.messages.push_back(moved);
  Rig rig(scenario);
  ASSERT_TRUE(rig.Connect());
  const SmsList list = rig.Read();
  const SmsMessage* message = Find(list, Sm(8));
  ASSERT_NE(message, nullptr);
  ASSERT_EQ(message->parts, (Places{Sm(8), Me(9), Sm(10)}));
  EXPECT_FALSE(message->partial);
  const int sm_used = rig.sms().stores[0].Used();
  const int me_used = rig.sms().stores[1].Used();

  rig.port.written.clear();
  EXPECT_TRUE(DeleteSms(rig.context.link, *message));
  EXPECT_EQ(rig.Lines(), (std::vector<std::string>{"AT+CPMS=SM", "AT+CMGD=8", "AT+CPMS=ME",
                                                   "AT+CMGD=9", "AT+CPMS=SM", "AT+CMGD=10"}));
  for (SmsPartLocation gone : message->parts) {
    EXPECT_EQ(rig.Stored(gone), nullptr) << SmsStorageName(gone.storage) << " " << gone.index;
  }
  // Nothing else went.
  EXPECT_EQ(rig.sms().stores[0].Used(), sm_used - 2);
  EXPECT_EQ(rig.sms().stores[1].Used(), me_used - 1);
  EXPECT_NE(rig.Stored(Me(8)), nullptr);
}

// The command line number, counted by the phone from its power-on, of the `nth` line the
// program writes after connecting.
int64_t LineAfterConnect(int nth) {
  Rig probe;
  EXPECT_TRUE(probe.Connect());
  return probe.lines_at_connect + nth;
}

TEST(SmsOnSimulatedPhone, ARefusedStorageSwitchFilesNothingUnderTheWrongStorage) {
  // AT+CPMS=ME, the second line of the listing, is refused; the SIM is listed as ever.
  phonesim::Scenario scenario = phonesim::DefaultScenario();
  phonesim::ErrorFault refusal;
  refusal.nth = LineAfterConnect(2);
  refusal.cms = 302;  // operation not allowed
  scenario.faults.errors.push_back(refusal);
  Rig rig(scenario);
  ASSERT_TRUE(rig.Connect());
  const SmsList list = rig.Read();
  EXPECT_FALSE(rig.read_ok);
  // The refusal puts the initialisation in front of the next command; no listing comes
  // before the SIM is selected.
  std::vector<std::string> storage_work;
  for (const std::string& line : rig.Lines()) {
    if (line.rfind("AT+CPMS", 0) == 0 || line == "AT^SMGL=4") storage_work.push_back(line);
  }
  EXPECT_EQ(storage_work,
            (std::vector<std::string>{"AT+CPMS=?", "AT+CPMS=ME", "AT+CPMS=SM", "AT^SMGL=4"}));
  EXPECT_EQ(list.size(), 9u);
  for (const SmsMessage& m : list) {
    EXPECT_EQ(m.storage, SmsStorage::kSm) << "index " << m.index;
  }
}

TEST(SmsOnSimulatedPhone, ARefusedStorageSwitchDeletesNothing) {
  // The delete's own AT+CPMS=ME is refused: SIM message 1 must not go in its place.
  phonesim::Scenario scenario = phonesim::DefaultScenario();
  phonesim::ErrorFault refusal;
  refusal.nth = LineAfterConnect(1);
  refusal.cms = 302;
  scenario.faults.errors.push_back(refusal);
  Rig rig(scenario);
  ASSERT_TRUE(rig.Connect());
  SmsMessage on_phone_memory;
  on_phone_memory.storage = SmsStorage::kMe;
  on_phone_memory.index = 1;
  EXPECT_FALSE(DeleteSms(rig.context.link, on_phone_memory));
  EXPECT_EQ(rig.Lines(), std::vector<std::string>{"AT+CPMS=ME"});
  EXPECT_NE(rig.Stored(Sm(1)), nullptr);
  EXPECT_NE(rig.Stored(Me(1)), nullptr);
}

SmsSendRequest Request(std::string text) {
  SmsSendRequest r;
  r.text = std::move(text);
  r.recipient = "+421900000001";
  r.service_centre = "+421900000002";
  r.validity_minutes = 3 * 24 * 60;
  return r;
}

TEST(SmsOnSimulatedPhone, TheFirstMessageSentLeavesThePhoneAsWritten) {
  Rig rig;
  ASSERT_TRUE(rig.Connect());
  EXPECT_TRUE(
      SendSms(rig.context.link, rig.context.sms_references, SmsSendMode::kSend, Request("Hello")));
  ASSERT_EQ(rig.sms().sent.size(), 1u);
  EXPECT_EQ(phonesim::ToHex(rig.sms().sent[0].pdu),
            "0791249100000020"
            "11910C912491000000100000A905C8329BFD06");
  EXPECT_EQ(rig.sms().sent[0].reference, 145);
  EXPECT_EQ(rig.Lines()[0], "AT+CMGS=19");
}

TEST(SmsOnSimulatedPhone, ALongTextLeavesAsPartsOfOneReference) {
  Rig rig;
  ASSERT_TRUE(rig.Connect());
  std::string text;
  while (text.size() < 400) text += "Cena 5 € [zlava] {A|B} ~ ^ \\ @ ÄÖÜ é"_cp;
  ASSERT_TRUE(
      SendSms(rig.context.link, rig.context.sms_references, SmsSendMode::kSend, Request(text)));
  const auto& sent = rig.sms().sent;
  ASSERT_EQ(sent.size(), 4u);  // the escaped characters take two septets each
  std::string received;
  std::set<int> message_references;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const phonesim::SmsPdu& part = sent[i].decoded;
    ASSERT_TRUE(part.concat.has_value()) << "part " << i + 1;
    EXPECT_EQ(part.concat->reference, sent[0].decoded.concat->reference) << "part " << i + 1;
    EXPECT_EQ(part.concat->total, 4) << "part " << i + 1;
    EXPECT_EQ(part.concat->sequence, static_cast<int>(i + 1));
    EXPECT_EQ(part.address.value, "+421900000001");
    received += part.text;
    message_references.insert(sent[i].reference);
  }
  // The phone reads the extension table as the recipient will.
  EXPECT_EQ(received, Cp1250ToUtf8(text));
  EXPECT_EQ(message_references.size(), sent.size());
}

TEST(SmsOnSimulatedPhone, StoringPutsTheMessageIntoTheWriteStorageAsUnsent) {
  Rig rig;
  ASSERT_TRUE(rig.Connect());
  ASSERT_EQ(rig.Stored(Sm(9)), nullptr);
  EXPECT_TRUE(
      SendSms(rig.context.link, rig.context.sms_references, SmsSendMode::kStore, Request("Hello")));
  const phonesim::StoredSms* stored = rig.Stored(Sm(9));  // the first free slot
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->status, kSmsStoredUnsent);
  EXPECT_EQ(stored->length, 19);
  EXPECT_TRUE(rig.sms().sent.empty());
}

TEST(SmsOnSimulatedPhone, WithoutThePromptThePduIsNeverTypedAsCommands) {
  phonesim::Scenario scenario = phonesim::DefaultScenario();
  phonesim::ErrorFault refusal;
  refusal.command = "+CMGS";
  refusal.reply = "ERROR";
  scenario.faults.errors.push_back(refusal);
  Rig rig(scenario);
  ASSERT_TRUE(rig.Connect());
  EXPECT_FALSE(SendSms(rig.context.link, rig.context.sms_references, SmsSendMode::kSend,
                       Request(std::string(200, 'x'))));
  // The first part's command, then the cancel; no hex and no second part.
  const std::vector<std::string> lines = rig.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "AT+CMGS=154");
  EXPECT_EQ(lines[1], std::string(1, kCancelPdu));
  EXPECT_TRUE(rig.sms().sent.empty());
  // The phone took nothing amiss: the next command is answered as usual.
  const Reply model = rig.context.link.Query("AT+CGMM");
  EXPECT_EQ(model.line, "C35i");
  EXPECT_TRUE(model.ok());
}

TEST(SmsOnSimulatedPhone, AHangUpWhileSendingEndsClearlyAndAtOnce) {
  phonesim::Scenario scenario = phonesim::DefaultScenario();
  scenario.faults.hangup.command = "+CMGS";  // right after the prompt
  Rig rig(scenario);
  ASSERT_TRUE(rig.Connect());
  const int64_t started = rig.clock.NowMs();
  EXPECT_FALSE(SendSms(rig.context.link, rig.context.sms_references, SmsSendMode::kSend,
                       Request(std::string(200, 'x'))));
  // No waiting out the 8 seconds the answer may take: the line is gone.
  EXPECT_LT(rig.clock.NowMs() - started, 8000);
  EXPECT_FALSE(rig.context.connection.Connected());
  EXPECT_EQ(rig.ui.ErrorTexts(),
            std::vector<std::string>{
                std::string("Spojenie s telefónom sa prerušilo (zariadenie odpojené)"_cp)});
  EXPECT_EQ(rig.Count("AT+CMGS="), 1);
}

using testing::GsmCarriedCharacters;

// Every printable character cp1250 defines.
std::string Cp1250Characters() {
  std::string all;
  for (int b = 0x20; b < 0x100; ++b) {
    if (b == 0x7F || Cp1250ToCodePoint(static_cast<unsigned char>(b)) == 0) continue;
    all += static_cast<char>(b);
  }
  return all;
}

// A SUBMIT in UCS-2 (coding 08) as another program would store it: our encoder writes only
// the default alphabet.
EncodedSmsSubmit Ucs2Submit(std::string_view cp1250) {
  phonesim::SmsPdu pdu;
  pdu.type = phonesim::SmsType::kSubmit;
  pdu.smsc = "+421900000002";
  pdu.address = {"+421900000001"};
  pdu.dcs = 0x08;
  pdu.text = Cp1250ToUtf8(cp1250);
  std::string error;
  const auto octets = phonesim::EncodePdu(pdu, &error);
  EXPECT_TRUE(octets.has_value()) << error;
  EncodedSmsSubmit out;
  if (!octets) return out;
  out.ok = true;
  out.octets.assign(octets->begin(), octets->end());
  out.tpdu_length = phonesim::TpduLength(*octets);
  out.centre_octets = static_cast<int>(octets->size()) - out.tpdu_length;
  return out;
}

TEST(SmsOnSimulatedPhone, EveryCarriedLetterSurvivesStoringAndListing) {
  phonesim::Scenario scenario = phonesim::DefaultScenario();
  scenario.faults.maker_commands = false;  // listed back with AT+CMGL
  scenario.phone.messages.sm.messages.clear();
  Rig rig(scenario);
  ASSERT_TRUE(rig.Connect());
  const std::string gsm = GsmCarriedCharacters();
  ASSERT_TRUE(
      SendSms(rig.context.link, rig.context.sms_references, SmsSendMode::kStore, Request(gsm)));
  const std::string all = Cp1250Characters();
  constexpr std::size_t kUcs2Characters = 70;  // 140 octets
  std::vector<std::string> ucs2_texts;
  for (std::size_t at = 0; at < all.size(); at += kUcs2Characters) {
    ucs2_texts.push_back(all.substr(at, kUcs2Characters));
    ASSERT_TRUE(
        HandSmsToPhone(rig.context.link, SmsSendMode::kStore, Ucs2Submit(ucs2_texts.back())));
  }

  const SmsList list = rig.Read();
  ASSERT_TRUE(rig.read_ok);
  EXPECT_GT(rig.Count("AT+CMGL=4"), 0);
  std::vector<std::string> listed_ucs2;
  std::string listed_gsm;
  for (const SmsMessage& m : list) {
    if (m.storage != SmsStorage::kSm) continue;
    EXPECT_FALSE(m.malformed) << "index " << m.index;
    EXPECT_EQ(m.status, kSmsStoredUnsent) << "index " << m.index;
    (m.ucs2 ? listed_ucs2.emplace_back() : listed_gsm) = m.joined_text;
  }
  EXPECT_EQ(Cp1250ToUtf8(listed_gsm), Cp1250ToUtf8(gsm));
  EXPECT_EQ(listed_ucs2, ucs2_texts);
}

}  // namespace
}  // namespace tavoli
