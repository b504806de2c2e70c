// Connecting, probing and the access-code dialogs against the simulated phone, in process and
// on the fake clock, so a phone that never answers costs milliseconds.
#include "link/connection.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/phone_link.h"
#include "link/port_error.h"
#include "sim/phone.h"
#include "sim/scenario.h"
#include "support/fake_clock.h"
#include "support/in_process_phone_port.h"
#include "support/recording_user_interface.h"
#include "support/scripted_port.h"
#include "texts/cp1250.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

using Strings = std::vector<std::string>;
using BusyBox = UserInterface::BusyBox;

const Strings kInitialisation = {"ATE0", "ATV1", "ATQ0", "AT+CREG=2", "AT+CMEE=2", "AT^SMGL=?"};

std::string Message(int n) { return std::string(MessageText(n)); }

Strings Join(Strings a, const Strings& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The lines the program wrote, each without its CR.
Strings LinesOf(const std::string& written) {
  Strings lines;
  std::string line;
  for (char c : written) {
    if (c == '\r') {
      lines.push_back(line);
      line.clear();
    } else if (c == '\x1B') {
      if (!line.empty()) lines.push_back(line);
      lines.emplace_back(1, c);  // the ESC the probe sends before each ATZ, as an item
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  return lines;
}

// The port's wait, and an Esc press once the clock has reached a given time.
class EscAt final : public testing::Waiter {
 public:
  EscAt(testing::Waiter& inner, testing::FakeClock& clock) : inner_(inner), clock_(clock) {}
  void Wait(int fd, int timeout_ms) override {
    inner_.Wait(fd, timeout_ms);
    if (ui && press_at >= 0 && clock_.NowMs() >= press_at) {
      ui->esc_presses = 1;
      press_at = -1;
    }
  }
  testing::RecordingUserInterface* ui = nullptr;
  int64_t press_at = -1;

 private:
  testing::Waiter& inner_;
  testing::FakeClock& clock_;
};

class ConnectionOnSimulatedPhone : public ::testing::Test {
 protected:
  void Start(phonesim::Scenario scenario) {
    TearDown();
    scenario_ = std::move(scenario);
    phone_ = std::make_unique<phonesim::Phone>(scenario_);
    port_ = std::make_unique<testing::InProcessPhonePort>(*phone_, clock_);
    waiter_ = std::make_unique<EscAt>(*port_, clock_);
    ui_ = std::make_unique<testing::RecordingUserInterface>(*waiter_);
    waiter_->ui = ui_.get();
    link_ = std::make_unique<PhoneLink>(*port_, clock_, *ui_);
    connection_ = std::make_unique<Connection>(*link_, [] {
      return ConnectTarget{"/dev/ttyUSB0", 19200};
    });
  }

  // Connects and forgets what the connection wrote and showed.
  void Connected(phonesim::Scenario scenario) {
    Start(std::move(scenario));
    ASSERT_TRUE(connection_->Connect());
    port_->written.clear();
    ui_->boxes.clear();
    ui_->busy.clear();
  }

  Strings Lines() const { return LinesOf(port_->written); }

  void TearDown() override {
    connection_.reset();  // the link goes after the connection, before what it stands on
    link_.reset();
  }

  testing::FakeClock clock_;
  phonesim::Scenario scenario_;
  std::unique_ptr<phonesim::Phone> phone_;
  std::unique_ptr<testing::InProcessPhonePort> port_;
  std::unique_ptr<EscAt> waiter_;
  std::unique_ptr<testing::RecordingUserInterface> ui_;
  std::unique_ptr<PhoneLink> link_;
  std::unique_ptr<Connection> connection_;
};

TEST_F(ConnectionOnSimulatedPhone, ConnectsProbingWithAtzAndInitialisesOnce) {
  phonesim::Scenario wakes_late = phonesim::DefaultScenario();
  wakes_late.faults.ignore_lines = 1;  // the first ATZ goes unanswered
  struct Case {
    const char* name;
    phonesim::Scenario scenario;
    Strings lines;
    bool extended;
  } cases[] = {
      {"answers the first ATZ", phonesim::DefaultScenario(),
       Join({"\x1B", "ATZ"}, Join(kInitialisation, {"AT+CPIN?"})), true},
      {"answers the second ATZ", wakes_late,
       Join({"\x1B", "ATZ", "\x1B", "ATZ"}, Join(kInitialisation, {"AT+CPIN?"})), true},
      {"no extended commands", *phonesim::NamedScenario("no-extended"),
       Join({"\x1B", "ATZ"}, Join(kInitialisation, {"AT+CPIN?"})), false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.scenario);
    EXPECT_TRUE(connection_->Connect()) << "row: " << c.name;
    EXPECT_TRUE(connection_->Connected()) << "row: " << c.name;
    EXPECT_FALSE(connection_->ConnectFailed()) << "row: " << c.name;
    EXPECT_TRUE(link_->PhoneFound()) << "row: " << c.name;
    EXPECT_EQ(Lines(), c.lines) << "row: " << c.name;
    EXPECT_EQ(link_->ExtendedCommands(), c.extended) << "row: " << c.name;
    EXPECT_FALSE(link_->ReinitPending()) << "row: " << c.name;
    EXPECT_TRUE(ui_->boxes.empty()) << "row: " << c.name << ": " << ui_->boxes.front().text;
    EXPECT_TRUE(ui_->error_boxes_enabled()) << "row: " << c.name;
    ASSERT_EQ(ui_->busy.size(), 2u) << "row: " << c.name;
    EXPECT_TRUE(ui_->busy[0].shown && ui_->busy[0].box == BusyBox::kOpeningPort);
    EXPECT_TRUE(!ui_->busy[1].shown && ui_->busy[1].box == BusyBox::kOpeningPort);
    EXPECT_GT(ui_->status_refreshes, 0) << "row: " << c.name;
    EXPECT_EQ(port_->device, "/dev/ttyUSB0");
    EXPECT_EQ(link_->Query("AT+CGMI").line, "SIEMENS") << "row: " << c.name;
  }
}

// A SIM that waits for its code at power-on is asked for it at connect, before anything else,
// with the boxes of a refused write; Cancel leaves the link connected.
TEST_F(ConnectionOnSimulatedPhone, AWaitingSimCodeIsAskedForAtConnect) {
  using PukAnswer = UserInterface::PukAnswer;
  struct Case {
    const char* name;
    const char* scenario;
    std::deque<std::optional<std::string>> codes;
    std::deque<std::optional<PukAnswer>> puks;
    Strings labels;
    Strings errors;
    bool ready;  // the SIM answers afterwards
  } cases[] = {
      {"no code wanted", "default", {}, {}, {}, {}, true},
      {"the PIN", "pin", {"1234"}, {}, {"SIM PIN"}, {}, true},
      {"a wrong PIN, then the right one",
       "pin",
       {"9999", "1234"},
       {},
       {"SIM PIN", "SIM PIN"},
       {Message(31)},
       true},
      {"Cancel", "pin", {std::nullopt}, {}, {"SIM PIN"}, {}, false},
      {"the PUK and a new PIN",
       "puk",
       {},
       {PukAnswer{"12345678", "4321"}},
       {"SIM PUK", std::string("Nový SIM PIN"_cp)},
       {},
       true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(*phonesim::NamedScenario(c.scenario));
    ui_->access_codes = c.codes;
    ui_->puk_answers = c.puks;
    EXPECT_TRUE(connection_->Connect());
    EXPECT_TRUE(connection_->Connected()) << "Cancel too leaves the link connected";
    EXPECT_EQ(ui_->access_labels, c.labels);
    EXPECT_EQ(ui_->ErrorTexts(), c.errors);
    const Reply imsi = link_->Query("AT+CIMI");
    EXPECT_EQ(imsi.ok(), c.ready) << imsi.line;
  }
}

TEST_F(ConnectionOnSimulatedPhone, FailedConnectStandsUntilToggledAgain) {
  struct Case {
    const char* name;
    const char* scenario;
    std::optional<int> open_failure;
    int64_t esc_after_ms;  // -1: no Esc
    int atz_tries;
    std::string error;
    int64_t min_ms, max_ms;  // simulated time the attempt takes
  } cases[] = {
      // Each try is a moment of quiet and a second of waiting for the answer, never a whole
      // initialisation: ten seconds in all for a port with no phone.
      {"silent phone", "silent", {}, -1, 10, Message(1), 10'700, 10'700 + 100},
      {"Esc during the second try", "silent", {}, 1'500, 2, "Break!", 2'300, 2'300 + 20},
      {"port held by another program", "default", kPortBusy, -1, 0,
       std::string("Port používa iný program"_cp), 0, 0},
  };
  for (const Case& c : cases) {
    Start(*phonesim::NamedScenario(c.scenario));
    if (c.open_failure) port_->FailOpen(*c.open_failure);
    if (c.esc_after_ms >= 0) waiter_->press_at = clock_.NowMs() + c.esc_after_ms;
    const int64_t started = clock_.NowMs();
    EXPECT_FALSE(connection_->Connect()) << "row: " << c.name;
    const int64_t took = clock_.NowMs() - started;
    EXPECT_GE(took, c.min_ms) << "row: " << c.name;
    EXPECT_LE(took, c.max_ms) << "row: " << c.name;
    Strings tries;
    Strings progress;
    for (int t = 1; t <= c.atz_tries; ++t) {
      tries.insert(tries.end(), {"\x1B", "ATZ"});
      progress.push_back(ProbeProgressText(t, 10));
    }
    EXPECT_EQ(Lines(), tries) << "row: " << c.name;
    EXPECT_EQ(ui_->progress, progress) << "row: " << c.name;
    EXPECT_EQ(ui_->ErrorTexts(), Strings{c.error}) << "row: " << c.name;
    EXPECT_TRUE(ui_->error_boxes_enabled()) << "row: " << c.name;
    EXPECT_FALSE(connection_->Connected()) << "row: " << c.name;
    EXPECT_TRUE(connection_->ConnectFailed()) << "row: " << c.name;
    EXPECT_FALSE(link_->PortOpen()) << "row: " << c.name;

    // A view that connects before it reads gives up at once, silently.
    port_->written.clear();
    ui_->boxes.clear();
    const int64_t again = clock_.NowMs();
    EXPECT_FALSE(connection_->Connect()) << "row: " << c.name;
    EXPECT_EQ(clock_.NowMs(), again) << "row: " << c.name;
    EXPECT_TRUE(port_->written.empty()) << "row: " << c.name;
    EXPECT_TRUE(ui_->boxes.empty()) << "row: " << c.name;
    EXPECT_TRUE(link_->Query("AT+CGMI").line.empty()) << "row: " << c.name;

    // Command 1106 tries again.
    const bool answers = std::string_view(c.scenario) != "silent";
    EXPECT_EQ(connection_->ToggleConnection(), answers) << "row: " << c.name;
    EXPECT_EQ(connection_->ConnectFailed(), !answers) << "row: " << c.name;
    EXPECT_EQ(Lines().at(1), "ATZ") << "row: " << c.name;
  }
}

TEST_F(ConnectionOnSimulatedPhone, DisconnectClosesAndToggleConnectsAgain) {
  Connected(phonesim::DefaultScenario());
  EXPECT_FALSE(connection_->ToggleConnection());
  EXPECT_FALSE(link_->PortOpen());
  EXPECT_TRUE(link_->Query("AT+CGMI").line.empty()) << "a closed link sends nothing";
  EXPECT_TRUE(port_->written.empty());
  EXPECT_TRUE(connection_->ToggleConnection());
  EXPECT_EQ(link_->Query("AT+CGMI").line, "SIEMENS");
}

TEST_F(ConnectionOnSimulatedPhone, FailedCommandIsFollowedByInitialisationWithReset) {
  phonesim::Scenario scenario = phonesim::DefaultScenario();
  scenario.faults.errors.push_back({.command = "+CSQ", .times = 1});
  Connected(scenario);
  EXPECT_FALSE(link_->Execute("AT+CSQ").ok());
  EXPECT_EQ(link_->Query("AT+CSQ").line, "17,99");
  EXPECT_EQ(Lines(), Join(Join({"AT+CSQ", "ATZ"}, kInitialisation), {"AT+CSQ"}));
  EXPECT_TRUE(link_->ExtendedCommands());
}

// Reset of the call meter: the simulated phone's write that needs PIN2.
bool ResetCallMeter(PhoneLink& link) { return link.Execute("AT+CACM").ok(); }

TEST_F(ConnectionOnSimulatedPhone, WriteAsksForTheCodeThePhoneWantsAndWritesAgain) {
  using Puk = UserInterface::PukAnswer;
  const Strings reinit = Join({"ATZ"}, kInitialisation);
  phonesim::Scenario other_failure = phonesim::DefaultScenario();
  other_failure.faults.errors.push_back({.command = "+CACM"});
  struct Case {
    const char* name;
    phonesim::Scenario scenario;
    std::vector<std::optional<std::string>> codes;
    std::vector<std::optional<Puk>> puks;
    bool written;
    Strings labels;
    Strings errors;
    Strings lines;
  } cases[] = {
      {"PIN2 given",
       phonesim::DefaultScenario(),
       {"4321"},
       {},
       true,
       {"SIM PIN2"},
       {Message(4)},
       {"AT+CACM", "AT+CPIN=\"4321\"", "AT+CACM"}},
      {"wrong PIN2, asked again after the next refusal",
       phonesim::DefaultScenario(),
       {"0000", "4321"},
       {},
       true,
       {"SIM PIN2", "SIM PIN2"},
       {Message(4), Message(4), Message(31), Message(4)},
       Join(Join({"AT+CACM", "AT+CPIN=\"0000\""}, reinit),
            {"AT+CACM", "AT+CPIN=\"4321\"", "AT+CACM"})},
      {"PUK2 and the new PIN2 as two quoted parameters",
       *phonesim::NamedScenario("puk2"),
       {},
       {Puk{"87654321", "1111"}},
       true,
       {"SIM PUK2", std::string("Nový SIM PIN2"_cp)},
       {Message(4)},
       {"AT+CACM", "AT+CPIN=\"87654321\",\"1111\"", "AT+CACM"}},
      {"Cancel ends without a further message",
       phonesim::DefaultScenario(),
       {std::nullopt},
       {},
       false,
       {"SIM PIN2"},
       {Message(4)},
       {"AT+CACM"}},
      {"a quote in the code never reaches the line",
       phonesim::DefaultScenario(),
       {"43\"21", "\r\nATD0900", std::nullopt},
       {},
       false,
       {"SIM PIN2", "SIM PIN2", "SIM PIN2"},
       {Message(4), Message(31), Message(4), Message(31), Message(4)},
       {"AT+CACM", "AT+CACM", "AT+CACM"}},
      {"a refusal that names no code",
       other_failure,
       {},
       {},
       false,
       {},
       {Message(4)},
       {"AT+CACM", "AT+CPIN?"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Connected(c.scenario);
    ui_->access_codes.assign(c.codes.begin(), c.codes.end());
    ui_->puk_answers.assign(c.puks.begin(), c.puks.end());
    EXPECT_EQ(WriteWithAccessCodes(*connection_, [this] { return ResetCallMeter(*link_); }),
              c.written)
        << "row: " << c.name;
    EXPECT_EQ(ui_->access_labels, c.labels) << "row: " << c.name;
    EXPECT_EQ(ui_->ErrorHeadlines(), c.errors) << "row: " << c.name;
    EXPECT_EQ(Lines(), c.lines) << "row: " << c.name;
    EXPECT_FALSE(connection_->BusyBoxShown()) << "row: " << c.name;
    ASSERT_FALSE(ui_->busy.empty()) << "row: " << c.name;
    EXPECT_TRUE(ui_->busy.front().shown && ui_->busy.front().box == BusyBox::kCommunication);
    // No copy of a code stays behind in the link's buffers.
    const std::string_view out(link_->OutBuffer().data(), link_->OutBuffer().size());
    for (const char* code : {"4321", "0000", "87654321", "1111"}) {
      EXPECT_EQ(out.find(code), std::string_view::npos) << "row: " << c.name << ": " << code;
      EXPECT_EQ(link_->Store().find(code), std::string_view::npos) << "row: " << c.name;
    }
  }
}

TEST_F(ConnectionOnSimulatedPhone, PinStateComesFromTheRefusalOrFromThePhone) {
  Connected(phonesim::DefaultScenario());
  EXPECT_EQ(QueryPinState(*link_), kNoAccessCode);
  EXPECT_EQ(Lines(), Strings{"AT+CPIN?"});

  // Only right after the refusal does AT+CPIN? name PIN2; the error text names it longer.
  port_->written.clear();
  EXPECT_FALSE(ResetCallMeter(*link_));
  link_->SetReinitPending(false);
  EXPECT_EQ(QueryPinState(*link_), kSimPin2);
  EXPECT_EQ(Lines(), Strings{"AT+CACM"}) << "the error text named the code";
  link_->ClearErrorText();
  EXPECT_EQ(QueryPinState(*link_), kSimPin2);
  EXPECT_EQ(Lines(), (Strings{"AT+CACM", "AT+CPIN?"}));

  Connected(*phonesim::NamedScenario("pin"));
  EXPECT_EQ(QueryPinState(*link_), kSimPin);
  EXPECT_TRUE(EnterAccessCode(*link_, "1234"));
  EXPECT_EQ(QueryPinState(*link_), kNoAccessCode);
}

TEST(AccessCodes, OnlyCodesThatCannotLeaveTheirQuotesAreSent) {
  struct Case {
    std::string code;
    bool sendable;
  } cases[] = {
      {"1234", true},
      {"", true},
      {"12ab", true},
      {"12\"34", false},
      {"12\\22", false},  // the phone would read \22 as a quote: another code
      {"12\r34", false},
      {"12\n", false},
      {"\x1A", false},
      {"12\x7F", false},
      {"\x1B"
       "1",
       false},
      {"ľ1", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSendableAccessCode(c.code), c.sendable) << "row: " << c.code;
  }
}

// The end of an earlier run's reply still trickles in when the port opens, and the phone
// answers a command only once that is out (every answer takes 100 ms, the ATZ 2 s): an ATZ
// written into the trickle would take its "OK", and every reply after it would be one
// command late.
TEST(ConnectionOnScriptedPort, TheEndOfAnEarlierRunsReplyAnswersNothing) {
  testing::FakeClock clock;
  testing::ScriptedPort port(clock);
  testing::RecordingUserInterface ui(port);
  PhoneLink link(port, clock, ui);
  Connection connection(link, [] { return ConnectTarget{"/dev/ttyUSB0", 19200}; });
  const std::string stale = "\r\n+CPBR: 7,\"0905111222\",129,\"Zuzka\"\r\n\r\nOK\r\n";
  for (std::size_t at = 0; at < stale.size(); at += 3) {
    port.SendAt(clock.NowMs() + static_cast<int64_t>(at / 3) * 100, stale.substr(at, 3));
  }
  const int64_t stale_end = clock.NowMs() + static_cast<int64_t>((stale.size() - 1) / 3) * 100;
  port.Answer("ATZ", {{2000, "\r\nOK\r\n"}});
  for (const char* line : {"ATE0", "ATV1", "ATQ0", "AT+CREG=2", "AT+CMEE=2"}) {
    port.Answer(line, {{100, "\r\nOK\r\n"}});
  }
  port.Answer("AT^SMGL=?", {{100, "\r\n^SMGL: (0-4)\r\n\r\nOK\r\n"}});
  port.Answer("AT+CPIN?", {{100, "\r\n+CPIN: READY\r\n\r\nOK\r\n"}});
  port.Answer("AT+CGMI", {{100, "\r\nSIEMENS\r\n\r\nOK\r\n"}});
  port.Answer("AT+CGMM", {{100, "\r\nC35i\r\n\r\nOK\r\n"}});

  ASSERT_TRUE(connection.Connect());
  EXPECT_EQ(port.written.substr(0, 5),
            "\x1B"
            "ATZ\r")
      << "ESC, then the ATZ";
  EXPECT_EQ(port.lines.front(), "ATZ");
  EXPECT_EQ(link.Query("AT+CGMI").line, "SIEMENS");
  EXPECT_EQ(link.Query("AT+CGMM").line, "C35i");
  EXPECT_TRUE(ui.ErrorTexts().empty());
  EXPECT_GE(clock.NowMs(), stale_end + 250 + 2000) << "the ATZ came after a quiet quarter second";
}

TEST(ConnectionOnScriptedPort, LostDeviceDropsConnectedAndALaterConnectWorks) {
  testing::FakeClock clock;
  testing::ScriptedPort port(clock);
  testing::RecordingUserInterface ui(port);
  PhoneLink link(port, clock, ui);
  Connection connection(link, [] { return ConnectTarget{"/dev/ttyUSB0", 57600}; });
  for (const char* line : {"ATZ", "ATE0", "ATV1", "ATQ0", "AT+CREG=2", "AT+CMEE=2", "AT^SMGL=?"}) {
    port.AnswerOk(line);
  }
  port.AnswerOk("AT+CPIN?", "+CPIN: READY");
  port.AnswerOk("AT+CSQ", "+CSQ: 17,99");
  ASSERT_TRUE(connection.Connect());
  EXPECT_EQ(port.speed, 57600);

  port.HangUpAt(clock.NowMs());
  EXPECT_TRUE(link.Query("AT+CSQ").line.empty());
  EXPECT_FALSE(connection.Connected());
  EXPECT_FALSE(connection.ConnectFailed());
  EXPECT_EQ(ui.ErrorTexts(),
            Strings{std::string("Spojenie s telefónom sa prerušilo (zariadenie odpojené)"_cp)});

  port.PlugIn();
  EXPECT_TRUE(connection.Connect());
  EXPECT_EQ(port.opens, 2);
  EXPECT_EQ(link.Query("AT+CSQ").line, "17,99");
}

}  // namespace
}  // namespace tavoli
