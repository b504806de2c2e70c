// The roads of the program against a simulated phone that misbehaves, in process and on the
// fake clock: a phone that never answers, one that answers in slow drips, line noise and
// unsolicited codes, a refusal of every command of a road in turn, a reply too big for the
// receive store, and a cable pulled in the middle of a reading or a writing.
//
// Every road ends, reports what went wrong, files nothing it did not read whole, and leaves
// a link that works for the next command (or, after a lost cable, for the next connection).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/binary_objects.h"
#include "services/identity.h"
#include "services/phonebook/phonebook_storage.h"
#include "services/sms/sms_reading.h"
#include "services/sms/sms_sending.h"
#include "session/app_context.h"
#include "session/phonebook_operations.h"
#include "sim/phone.h"
#include "sim/phone_state.h"
#include "sim/scenario.h"
#include "support/fake_clock.h"
#include "support/in_process_phone_port.h"
#include "support/recording_user_interface.h"
#include "support/sim_phonebook_scenario.h"
#include "texts/cp1250.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

using Items = std::vector<std::string>;

constexpr int64_t kReplyTimeoutMs = 7500;
constexpr std::uint32_t kReferenceSeed = 7;
const std::string kLostDevice("Spojenie s telefónom sa prerušilo (zariadenie odpojené)"_cp);

std::string Message(int n) { return std::string(MessageText(n)); }

// The program's side of the cable to an in-process simulated phone. The cable can be plugged
// into a fresh phone, as the user does after the old one hung up; it keeps every byte the
// program wrote through it.
class Cable final : public SerialPort, public testing::Waiter {
 public:
  explicit Cable(testing::FakeClock& clock) : clock_(clock) {}

  void Plug(phonesim::Scenario scenario) {
    port_.reset();
    phone_.reset();
    scenario_ = std::make_unique<phonesim::Scenario>(std::move(scenario));
    phone_ = std::make_unique<phonesim::Phone>(*scenario_);
    port_ = std::make_unique<testing::InProcessPhonePort>(*phone_, clock_);
    port_->record_written = false;
  }
  phonesim::Phone& phone() { return *phone_; }

  int Open(std::string_view device, int32_t speed) override { return port_->Open(device, speed); }
  void Close() override { port_->Close(); }
  bool IsOpen() const override { return port_->IsOpen(); }
  bool Write(std::string_view bytes) override {
    if (!port_->Write(bytes)) return false;
    written.append(bytes);
    return true;
  }
  ReadResult Read(char* out, std::size_t max) override { return port_->Read(out, max); }
  int PollFd() const override { return -1; }
  void Wait(int fd, int timeout_ms) override { port_->Wait(fd, timeout_ms); }

  std::string written;

 private:
  testing::FakeClock& clock_;
  std::unique_ptr<phonesim::Scenario> scenario_;
  std::unique_ptr<phonesim::Phone> phone_;
  std::unique_ptr<testing::InProcessPhonePort> port_;
};

// The command lines in what the program wrote: the lines that start with AT. Data after a
// prompt (hex, ended by Ctrl-Z or cancelled with ESC) is no command line.
Items CommandLines(std::string_view written) {
  Items lines;
  std::string line;
  for (char c : written) {
    if (c == '\r' || c == kCtrlZ || c == kCancelPdu) {
      if (line.rfind("AT", 0) == 0) lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  return lines;
}

// One run of the program: the user interface, the application context and the cable.
struct Program {
  explicit Program(phonesim::Scenario scenario) {
    cable.Plug(std::move(scenario));
    context.device_override = "/dev/simulated";
    // The same long-message reference in every run, so that two runs send the same PDUs.
    context.sms_references = SmsReferences(kReferenceSeed);
  }

  // Connects and forgets what that wrote and showed; remembers how many command lines the
  // phone has had by then, for faults that strike a later one.
  bool Connect() {
    const bool connected = context.connection.Connect();
    lines_at_connect = static_cast<int64_t>(CommandLines(cable.written).size());
    Forget();
    return connected;
  }
  void Forget() {
    cable.written.clear();
    ui.boxes.clear();
    ui.progress.clear();
    ui.yields = 0;
  }
  Items Lines() const { return CommandLines(cable.written); }
  int Reinitialisations() const {
    const Items lines = Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), "ATZ"));
  }
  bool TimeOutShown() const {
    const Items errors = ui.ErrorTexts();
    return std::find(errors.begin(), errors.end(), Message(2)) != errors.end();
  }

  testing::FakeClock clock;
  Cable cable{clock};
  testing::RecordingUserInterface ui{cable};
  AppContext context{Settings{}, cable, clock, ui};
  int64_t lines_at_connect = 0;
};

// --- What the roads work on ----------------------------------------------------------------

using testing::WithSim;

phonesim::Scenario ReadingScenario() { return WithSim({2, 3, 5, 8}, 10); }

std::string ItemOf(const PhoneBookEntry& e) {
  return std::to_string(e.storage) + "/" + std::to_string(e.index) + " " + e.number + " " +
         std::to_string(e.number_type) + " " + e.name + (e.vip ? " !" : "");
}

Items ItemsOf(const PhoneBookList& list) {
  Items items;
  for (const PhoneBookEntry& e : list) items.push_back(ItemOf(e));
  std::sort(items.begin(), items.end());
  return items;
}

Items ItemsOf(const SmsList& list) {
  Items items;
  for (const SmsMessage& m : list) {
    items.push_back(std::string(SmsStorageName(m.storage)) + "/" + std::to_string(m.index) + " " +
                    std::to_string(m.status) + " " + m.address + " " + m.sort_key + " " +
                    m.part_text);
  }
  std::sort(items.begin(), items.end());
  return items;
}

Items ItemsOf(const PhoneInfo& info) {
  return {"maker=" + info.maker,
          "model=" + info.model,
          "firmware=" + info.firmware,
          "imei=" + info.imei,
          "battery=" + info.battery,
          "signal=" + info.signal,
          "registration=" + info.registration_line,
          "operator=" + info.operator_line,
          "imsi=" + info.imsi,
          "sim=" + info.sim_number};
}

// What the phone holds in SM, as it keeps it.
Items PhoneSim(phonesim::Phone& phone) {
  Items items;
  for (const phonesim::PhonebookStorage& s : phone.state().data.phonebooks) {
    if (s.code != "SM") continue;
    for (const phonesim::PhonebookEntry& e : s.entries) {
      items.push_back(std::to_string(e.index) + " " + e.number + " " + e.name);
    }
  }
  std::sort(items.begin(), items.end());
  return items;
}

// The PDUs the phone sent, in order.
Items PhoneSent(phonesim::Phone& phone) {
  Items items;
  for (const phonesim::SentSms& s : phone.state().sms.sent) {
    std::string hex;
    for (char c : s.pdu) {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      hex.push_back(kDigits[static_cast<unsigned char>(c) >> 4]);
      hex.push_back(kDigits[c & 15]);
    }
    items.push_back(std::to_string(items.size()) + " " + hex);
  }
  return items;
}

// The list a sending writes to SM over ReadingScenario(): position 2 stays, 3 gets a new
// name, 6 is new, 5 and 8 go.
PhoneBookList ListToSend() {
  PhoneBookList list;
  const auto add = [&](int index, std::string name) {
    PhoneBookEntry e;
    e.index = static_cast<std::int16_t>(index);
    e.number = "09050000" + std::to_string(index);
    e.number_type = 129;
    e.name = std::move(name);
    e.storage = kStorageSM;
    list.Insert(e);
  };
  add(2, "Meno2");
  add(3, "Jano");
  add(6, "Fero");
  return list;
}

SmsSendRequest ThreePartText() {
  SmsSendRequest r;
  r.text = std::string(400, 'x');  // three parts of the default alphabet
  r.recipient = "+421900000001";
  r.service_centre = "+421900000002";
  return r;
}

// A road of the program: what it does, what it leaves (what it read, or what the phone holds
// after it wrote), and whether it says it succeeded. `reset` makes the program forget what
// the road read, so that the same road can run again.
struct Road {
  const char* name;
  phonesim::Scenario (*scenario)();
  std::function<bool(Program&)> run;
  std::function<Items(Program&)> result;
  std::function<void(Program&)> reset;
  // A failed command leaves its error line as the value (the Info view's values do).
  bool error_line_is_a_value = false;
};

Road InfoRoad() {
  return {"info read",
          phonesim::DefaultScenario,
          [](Program& p) {
            p.context.session.ReadPhoneInfo(
                [&](PhoneInfo& info) { ReadPhoneInfo(p.context.connection, info); });
            return p.ui.ErrorTexts().empty();
          },
          [](Program& p) { return ItemsOf(p.context.session.phone_info()); },
          [](Program& p) { p.context.session.Drop(SessionList::kPhoneInfo); },
          true};
}

Road PhonebookReadRoad() {
  return {
      "phonebook read", ReadingScenario,
      [](Program& p) {
        p.context.session.EditPhoneList(Session::Missing::kMake);
        const PhonebookAccess access{p.context.connection, p.context.phonebooks,
                                     p.context.object_caps, nullptr};
        ReadStorage(access, *p.context.session.EditPhoneList(), kStorageSM);
        return p.context.phonebooks[kStorageSM].read_to_end;
      },
      [](Program& p) {
        return p.context.session.phone_list() ? ItemsOf(*p.context.session.phone_list()) : Items{};
      },
      [](Program& p) {
        p.context.session.Drop(SessionList::kPhoneList);
        p.context.phonebooks.Clear();
      }};
}

Road PhonebookWriteRoad() {
  return {"phonebook write", ReadingScenario,
          [](Program& p) {
            PhoneBookList list = ListToSend();
            return SendPhonebook(p.context, &list, StorageBit(kStorageSM), false, {}, nullptr);
          },
          [](Program& p) { return PhoneSim(p.cable.phone()); }, [](Program&) {}};
}

Road SmsListingRoad() {
  return {"SMS listing", phonesim::DefaultScenario,
          [](Program& p) {
            p.context.session.EditMessages(Session::Missing::kMake);
            return ReadSmsList(p.context.link, *p.context.session.EditMessages());
          },
          [](Program& p) {
            return p.context.session.messages() ? ItemsOf(*p.context.session.messages()) : Items{};
          },
          [](Program& p) { p.context.session.Drop(SessionList::kMessages); }};
}

Road SmsSendRoad() {
  return {"SMS send", phonesim::DefaultScenario,
          [](Program& p) {
            return SendSms(p.context.link, p.context.sms_references, SmsSendMode::kSend,
                           ThreePartText());
          },
          [](Program& p) { return PhoneSent(p.cable.phone()); }, [](Program&) {}};
}

bool Contains(const Items& items, const std::string& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// --- A silent phone ------------------------------------------------------------------------

TEST(SilentPhone, EveryRoadCostsTheTenTriesOnceAndThenNothing) {
  struct Case {
    const char* name;
    std::function<void(Program&)> road;
  } cases[] = {
      {"info",
       [](Program& p) {
         p.context.session.ReadPhoneInfo(
             [&](PhoneInfo& info) { ReadPhoneInfo(p.context.connection, info); });
       }},
      {"phone list view", [](Program& p) { ReadPhoneListView(p.context, nullptr); }},
      {"calls view", [](Program& p) { ReadCallsView(p.context); }},
      {"phonebook sending",
       [](Program& p) {
         PhoneBookList list = ListToSend();
         SendPhonebook(p.context, &list, StorageBit(kStorageSM), true, {}, nullptr);
       }},
  };
  for (const Case& c : cases) {
    Program p(*phonesim::NamedScenario("silent"));
    const int64_t started = p.clock.NowMs();
    c.road(p);
    // Ten tries, each a moment of quiet and a second's wait for the phone to begin its
    // answer: no initialisation between them, no command of the road after them, one box.
    EXPECT_EQ(p.Lines(), Items(10, "ATZ")) << "row: " << c.name;
    EXPECT_GE(p.clock.NowMs() - started, 250 + 9 * 50 + 10 * 1000) << "row: " << c.name;
    EXPECT_LE(p.clock.NowMs() - started, 250 + 9 * 50 + 10 * 1020) << "row: " << c.name;
    EXPECT_EQ(p.ui.ErrorTexts(), Items{Message(1)}) << "row: " << c.name;

    // The next paint of a view costs nothing at all.
    p.Forget();
    const int64_t again = p.clock.NowMs();
    c.road(p);
    EXPECT_TRUE(p.cable.written.empty()) << "row: " << c.name;
    EXPECT_EQ(p.clock.NowMs(), again) << "row: " << c.name;
    EXPECT_TRUE(p.ui.boxes.empty()) << "row: " << c.name;
  }
}

// --- Slow drips ----------------------------------------------------------------------------

TEST(SlowPhone, ChunksWithGapsJustUnderTheTimeOutNeverTimeOut) {
  const Road road = PhonebookReadRoad();
  Program clean(road.scenario());
  ASSERT_TRUE(clean.Connect());
  ASSERT_TRUE(road.run(clean));
  const Items whole = road.result(clean);
  ASSERT_EQ(whole.size(), 4u);

  struct Case {
    const char* name;
    int gap_ms;
    bool times_out;
  } cases[] = {
      {"10 ms under the time-out", static_cast<int>(kReplyTimeoutMs) - 10, false},
      {"just under the time-out", static_cast<int>(kReplyTimeoutMs), false},
      {"just over the time-out (the control)", static_cast<int>(kReplyTimeoutMs) + 20, true},
  };
  for (const Case& c : cases) {
    phonesim::Scenario scenario = road.scenario();
    scenario.faults.chunk_bytes = 5;
    scenario.faults.chunk_gap_ms = c.gap_ms;
    Program p(scenario);
    if (c.times_out) {
      // Not even the probe gets through such a phone.
      EXPECT_FALSE(p.Connect()) << "row: " << c.name;
      continue;
    }
    ASSERT_TRUE(p.Connect()) << "row: " << c.name;
    const int64_t started = p.clock.NowMs();
    EXPECT_TRUE(road.run(p)) << "row: " << c.name;
    EXPECT_EQ(road.result(p), whole) << "row: " << c.name;
    EXPECT_TRUE(p.ui.boxes.empty()) << "row: " << c.name;
    EXPECT_EQ(p.Reinitialisations(), 0) << "row: " << c.name;
    EXPECT_FALSE(p.context.link.TimeoutSeen()) << "row: " << c.name;
    // Ten commands of some twenty bytes each in chunks of five, each gap nearly a time-out:
    // a quarter of an hour on the line.
    EXPECT_GT(p.clock.NowMs() - started, 10 * 3 * (kReplyTimeoutMs - 10)) << "row: " << c.name;
  }
}

// --- Noise ---------------------------------------------------------------------------------

struct Noise {
  const char* name;
  phonesim::Insert insert;  // its trigger's command number is set per case
  bool inside = false;      // between the echo and the reply, else after the reply
  int baud = 0;
};

std::vector<Noise> Noises() {
  const std::string garbage("\xFF\x00\x7F\x13", 4);
  return {
      {"RING after a reply", {{}, "RING", ""}},
      {"a new message reported after a reply", {{}, "+CMTI: \"SM\",3", ""}},
      {"RING inside a reply", {{}, "RING", ""}, true},
      {"a cell change reported inside a reply", {{}, "+CREG: 1,\"0A1B\",\"3C4E\"", ""}, true},
      {"garbage after a reply", {{}, "", garbage}},
      {"garbage inside a reply", {{}, "", garbage}, true},
      {"garbage after a reply at 19200 baud", {{}, "", garbage}, false, 19200},
  };
}

TEST(NoisyLine, NoiseCostsAtMostOneReinitialisationAndTheDataStaysRight) {
  for (const Road& road : {InfoRoad(), PhonebookReadRoad(), SmsListingRoad()}) {
    for (const Noise& noise : Noises()) {
      phonesim::Scenario base = road.scenario();
      base.faults.baud = noise.baud;
      Program clean(base);
      ASSERT_TRUE(clean.Connect());
      ASSERT_TRUE(road.run(clean)) << road.name;
      const Items whole = road.result(clean);
      const int commands = static_cast<int>(clean.Lines().size());

      for (int k = 1; k <= commands; ++k) {
        const std::string row = std::string(road.name) + ", " + noise.name + " at command " +
                                std::to_string(k) + " (" + clean.Lines()[k - 1] + ")";
        phonesim::Scenario scenario = base;
        phonesim::Insert insert = noise.insert;
        (noise.inside ? insert.when.before_reply : insert.when.after_command) =
            clean.lines_at_connect + k;
        scenario.faults.unsolicited.push_back(insert);
        Program p(scenario);
        ASSERT_TRUE(p.Connect()) << "row: " << row;
        road.run(p);
        EXPECT_EQ(road.result(p), whole) << "row: " << row;
        EXPECT_LE(p.Reinitialisations(), 1) << "row: " << row;
        EXPECT_FALSE(p.TimeOutShown()) << "row: " << row;
        // And the command after the road gets its own answer.
        EXPECT_EQ(p.context.link.Query("AT+CGMM").line, "C35i") << "row: " << row;
      }
    }
  }
}

// --- A refusal of every command in turn ----------------------------------------------------

TEST(RefusingPhone, ARefusalOfAnyCommandEndsTheRoadCleanly) {
  struct Refusal {
    const char* name;
    phonesim::ErrorFault fault;
    std::string line;  // what Query gives for it
  } refusals[] = {
      {"ERROR", {.reply = "ERROR"}, "ERROR"},
      {"+CME ERROR", {.cme = 100}, "+CME ERROR: unknown"},
      {"+CMS ERROR", {.cms = 500}, "+CMS ERROR: unknown error"},
  };
  for (const Road& road :
       {InfoRoad(), PhonebookReadRoad(), PhonebookWriteRoad(), SmsListingRoad(), SmsSendRoad()}) {
    Program clean(road.scenario());
    ASSERT_TRUE(clean.Connect());
    const Items before = road.result(clean);
    ASSERT_TRUE(road.run(clean)) << road.name;
    const Items whole = road.result(clean);
    const Items commands = clean.Lines();
    ASSERT_FALSE(commands.empty()) << road.name;

    for (const Refusal& refusal : refusals) {
      for (std::size_t k = 1; k <= commands.size(); ++k) {
        const std::string row = std::string(road.name) + ", " + refusal.name + " to command " +
                                std::to_string(k) + " (" + commands[k - 1] + ")";
        phonesim::Scenario scenario = road.scenario();
        phonesim::ErrorFault fault = refusal.fault;
        fault.nth = clean.lines_at_connect + static_cast<int64_t>(k);
        scenario.faults.errors.push_back(fault);
        Program p(scenario);
        ASSERT_TRUE(p.Connect()) << "row: " << row;
        const int64_t started = p.clock.NowMs();
        const auto wall = std::chrono::steady_clock::now();
        const bool ok = road.run(p);
        // No hang and no spin: a refusal is answered at once, nothing is waited out.
        EXPECT_LT(p.clock.NowMs() - started, kReplyTimeoutMs) << "row: " << row;
        EXPECT_LT(p.ui.yields, 200) << "row: " << row;
        EXPECT_LT(std::chrono::steady_clock::now() - wall, std::chrono::seconds(2))
            << "row: " << row;
        EXPECT_FALSE(p.ui.ErrorTexts().empty()) << "row: " << row << ": the refusal is told";
        // What the road left is what it read (or wrote) right, and all of it when it says
        // it succeeded.
        const Items left = road.result(p);
        for (const std::string& item : left) {
          const bool error_value =
              road.error_line_is_a_value && item.substr(item.find('=') + 1) == refusal.line;
          EXPECT_TRUE(Contains(whole, item) || Contains(before, item) || error_value)
              << "row: " << row << ": " << item;
        }
        if (ok) {
          EXPECT_EQ(left, whole) << "row: " << row << ": success means all of it";
        }
        // The link works on: the same road again does it all.
        road.reset(p);
        p.ui.boxes.clear();
        EXPECT_TRUE(road.run(p)) << "row: " << row << ": "
                                 << ::testing::PrintToString(p.ui.ErrorTexts());
        if (road.result(p) != whole && road.name != std::string("SMS send")) {
          ADD_FAILURE() << "row: " << row << ": the second run read " << road.result(p).size();
        }
      }
    }
  }
}

// --- A reply too big for the store ---------------------------------------------------------

TEST(Overflow, AnObjectTooBigForTheStoreIsToldAndTheLinkRecovers) {
  for (int baud : {0, 19200}) {
    phonesim::Scenario scenario = phonesim::DefaultScenario();
    scenario.faults.baud = baud;
    // 20000 bytes: 114 segments of hex, some 43000 bytes of reply.
    std::string melody(20000, '\0');
    for (std::size_t i = 0; i < melody.size(); ++i) melody[i] = static_cast<char>(i * 7);
    scenario.phone.objects.stored.push_back({"mid", 9, melody});
    Program p(scenario);
    ASSERT_TRUE(p.Connect());
    std::vector<char> buffer(30000);
    const Answer<std::size_t> overlong =
        ReadBinaryObject(p.context.link, p.context.object_caps, BinaryObjectType::kMid, 9, buffer);
    EXPECT_EQ(overlong.status, ReplyStatus::kOverflow) << "baud " << baud;
    EXPECT_EQ(p.ui.ErrorTexts(), Items{Message(3)}) << "baud " << baud;

    // The next command costs one initialisation and gets its own answer, and so do the ones
    // after it.
    p.Forget();
    EXPECT_EQ(p.context.link.Query("AT+CGMI").line, "SIEMENS") << "baud " << baud;
    EXPECT_EQ(p.context.link.Query("AT+CGMM").line, "C35i") << "baud " << baud;
    EXPECT_EQ(p.context.link.Query("AT+CSQ").line, "17,99") << "baud " << baud;
    EXPECT_EQ(p.Reinitialisations(), 1) << "baud " << baud;
    EXPECT_TRUE(p.ui.boxes.empty()) << "baud " << baud;
    // A smaller object reads whole.
    const Answer<std::size_t> small =
        ReadBinaryObject(p.context.link, p.context.object_caps, BinaryObjectType::kMid, 3, buffer);
    EXPECT_GT(small.value, 0u) << "baud " << baud;
    EXPECT_TRUE(small.ok()) << "baud " << baud;
  }
}

// --- A pulled cable ------------------------------------------------------------------------

TEST(PulledCable, HangUpsInTheMiddleEndAtOnceKeepWhatWasDoneAndReconnectWorks) {
  std::string tune(500, '\0');  // five segments
  for (std::size_t i = 0; i < tune.size(); ++i) tune[i] = static_cast<char>(i);
  struct Case {
    const char* name;
    phonesim::Scenario scenario;
    std::function<bool(Program&)> road;
    // What must still be there afterwards: in the program for a reading, on the phone for a
    // writing.
    std::function<void(Program&)> check;
  } cases[] = {
      {"phonebook read, the third position",
       [] {
         phonesim::Scenario s = ReadingScenario();
         s.faults.hangup = {.command = "+CPBR", .occurrence = 3, .after_bytes = 10};
         return s;
       }(),
       [](Program& p) { return PhonebookReadRoad().run(p); },
       [](Program& p) {
         EXPECT_EQ(ItemsOf(*p.context.session.phone_list()), (Items{"1/2 090500002 129 Meno2"}))
             << "the entry read before stays";
         EXPECT_FALSE(p.context.phonebooks[kStorageSM].read_to_end);
       }},
      {"SMS send, the second part",
       [] {
         phonesim::Scenario s = phonesim::DefaultScenario();
         s.faults.hangup = {.command = "+CMGS", .occurrence = 2};
         return s;
       }(),
       [](Program& p) { return SmsSendRoad().run(p); },
       [](Program& p) {
         EXPECT_EQ(PhoneSent(p.cable.phone()).size(), 1u) << "the first part left";
       }},
      {"object write, the third segment",
       [] {
         phonesim::Scenario s = phonesim::DefaultScenario();
         s.faults.hangup = {.command = "^SBNW", .occurrence = 3, .after_bytes = 2};
         return s;
       }(),
       [&tune](Program& p) {
         bool written = false;
         WriteBinaryObject(p.context.link, p.context.object_caps, BinaryObjectType::kMid, 3, tune,
                           &written);
         return written;
       },
       [](Program& p) {
         // The melody the phone had stays whole: an object takes its slot with its last
         // segment only.
         const phonesim::Scenario fresh = phonesim::DefaultScenario();
         std::string old;
         for (const auto& o : fresh.phone.objects.stored) {
           if (o.kind == "mid" && o.index == 3) old = o.bytes;
         }
         std::string now;
         for (const auto& o : p.cable.phone().state().data.objects.stored) {
           if (o.kind == "mid" && o.index == 3) now = o.bytes;
         }
         EXPECT_EQ(now, old);
       }},
  };
  for (const Case& c : cases) {
    Program p(c.scenario);
    ASSERT_TRUE(p.Connect()) << "row: " << c.name;
    const int64_t started = p.clock.NowMs();
    const auto wall = std::chrono::steady_clock::now();
    EXPECT_FALSE(c.road(p)) << "row: " << c.name;
    EXPECT_LT(p.clock.NowMs() - started, kReplyTimeoutMs) << "row: " << c.name;
    EXPECT_LT(p.ui.yields, 100) << "row: " << c.name << ": no spinning on a dead line";
    EXPECT_LT(std::chrono::steady_clock::now() - wall, std::chrono::seconds(1))
        << "row: " << c.name;
    const Items errors = p.ui.ErrorTexts();
    ASSERT_FALSE(errors.empty()) << "row: " << c.name;
    EXPECT_EQ(errors.front(), kLostDevice) << "row: " << c.name;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), kLostDevice), 1) << "row: " << c.name;
    EXPECT_FALSE(p.context.connection.Connected()) << "row: " << c.name;
    c.check(p);

    // Plugged into a phone that works, the next connection works and so does the road.
    p.cable.Plug(phonesim::DefaultScenario());
    p.Forget();
    ASSERT_TRUE(p.context.connection.Connect()) << "row: " << c.name;
    EXPECT_EQ(p.context.link.Query("AT+CGMI").line, "SIEMENS") << "row: " << c.name;
    p.context.session.Drop(SessionList::kPhoneList);
    p.context.phonebooks.Clear();
    EXPECT_TRUE(c.road(p)) << "row: " << c.name << ": "
                           << ::testing::PrintToString(p.ui.ErrorTexts());
  }
}

}  // namespace
}  // namespace tavoli
