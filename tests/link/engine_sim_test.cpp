// The engine against the simulated phone, in process and on the fake clock: replies as a real
// phone of this class frames them, with the faults such phones and cables show.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "link/phone_link.h"
#include "sim/phone.h"
#include "sim/scenario.h"
#include "support/fake_clock.h"
#include "support/in_process_phone_port.h"
#include "support/recording_user_interface.h"
#include "texts/cp1250.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

using Strings = std::vector<std::string>;

class EngineOnSimulatedPhone : public ::testing::Test {
 protected:
  void Start(phonesim::Scenario scenario) {
    link_.reset();  // the link goes before what it stands on
    ui_.reset();
    port_.reset();
    phone_.reset();
    scenario_ = std::move(scenario);
    phone_ = std::make_unique<phonesim::Phone>(scenario_);
    port_ = std::make_unique<testing::InProcessPhonePort>(*phone_, clock_);
    ui_ = std::make_unique<testing::RecordingUserInterface>(*port_);
    link_ = std::make_unique<PhoneLink>(*port_, clock_, *ui_);
    link_->SetInitializer([this](bool with_reset) { Initialise(with_reset); });
  }

  // What the connection sequence does after opening: the initialisation commands, each
  // followed by its wait, their results not looked at but the last.
  void Initialise(bool with_reset) {
    PhoneLink& link = *link_;
    if (with_reset) {
      link.SendLine("ATZ");
      link.WaitReply();
    }
    bool last_ok = false;
    for (const char* command : {"ATE0", "ATV1", "ATQ0", "AT+CREG=2", "AT+CMEE=2", "AT^SMGL=?"}) {
      link.SendLine(command);
      last_ok = link.WaitReply().ok();
    }
    link.SetExtendedCommands(last_ok);
    link.SetReinitPending(false);
    link.ClearErrorText();
  }

  // The probe: up to ten ATZ with a quarter of a second before each, error boxes off.
  bool Connect() {
    PhoneLink& link = *link_;
    if (!link.Open("/dev/sim", 19200)) return false;
    bool found = false;
    for (int tries = 0; tries < 10 && !found; ++tries) {
      link.Delay(250);
      ui_->set_error_boxes_enabled(false);
      link.SendLine("ATZ");
      found = link.WaitReply().ok();
    }
    ui_->set_error_boxes_enabled(!found);
    if (found) {
      Initialise(false);
      ui_->set_error_boxes_enabled(true);
      link.SetPhoneFound(true);
    } else {
      link.Close();
    }
    return found;
  }

  std::string Message(int n) { return std::string(MessageText(n)); }

  testing::FakeClock clock_;
  phonesim::Scenario scenario_;
  std::unique_ptr<phonesim::Phone> phone_;
  std::unique_ptr<testing::InProcessPhonePort> port_;
  std::unique_ptr<testing::RecordingUserInterface> ui_;
  std::unique_ptr<PhoneLink> link_;
};

TEST_F(EngineOnSimulatedPhone, ConnectsAndReadsAnswersAsTheRealPhoneGivesThem) {
  Start(phonesim::DefaultScenario());
  ASSERT_TRUE(Connect());
  EXPECT_TRUE(link_->ExtendedCommands());
  EXPECT_EQ(link_->Query("AT+CGMI").line, "SIEMENS");
  EXPECT_EQ(link_->Query("AT+CGMM").line, "C35i");
  EXPECT_EQ(link_->Query("AT+CSQ").line, "17,99");
  EXPECT_EQ(link_->Query("AT+CBC").line, "0,80");
  EXPECT_EQ(link_->Query("AT+CREG?").line, "2,1,\"0A1B\",\"3C4D\"");
  const Reply pin = link_->Query("AT+CPIN?");
  EXPECT_EQ(pin.line, "READY");
  EXPECT_TRUE(pin.ok());
  EXPECT_TRUE(ui_->boxes.empty());
  EXPECT_EQ(port_->written.find('\n'), std::string::npos) << "the engine never sends LF";
}

TEST_F(EngineOnSimulatedPhone, FaultyLinesStillGiveEveryReplyWhole) {
  struct Case {
    const char* name;
    phonesim::Scenario scenario;
  };
  phonesim::Scenario long_gaps = phonesim::DefaultScenario();
  long_gaps.faults.chunk_bytes = 4;
  long_gaps.faults.chunk_gap_ms = 7000;  // each reply takes far longer than the time-out
  phonesim::Scenario cell_changes = phonesim::DefaultScenario();
  cell_changes.phone.network.moves.push_back({{.before_reply = 12, .every = 3}, 1, "0A1C", "4D21"});
  const Case cases[] = {
      {"9600 baud in chunks", *phonesim::NamedScenario("slow")},
      {"gaps just under the time-out", long_gaps},
      {"rings, cell changes and noise", *phonesim::NamedScenario("noisy")},
      {"cell changes in the middle of replies", cell_changes},
  };
  for (const Case& c : cases) {
    Start(c.scenario);
    ASSERT_TRUE(Connect()) << "row: " << c.name;
    for (int round = 0; round < 15; ++round) {
      EXPECT_EQ(link_->Query("AT+CSQ").line, "17,99") << "row: " << c.name << " round " << round;
      EXPECT_EQ(link_->Query("AT+CGMI").line, "SIEMENS") << "row: " << c.name << " round " << round;
    }
    EXPECT_EQ(ui_->ErrorTexts(), Strings{}) << "row: " << c.name;
  }
}

TEST_F(EngineOnSimulatedPhone, AVerboseErrorEndsAtOnceAndCostsOneReinitialisation) {
  phonesim::Scenario scenario = phonesim::DefaultScenario();
  scenario.faults.errors.push_back(
      {.command = "+CSQ", .times = 1, .reply = "+CME ERROR: operation not supported"});
  Start(scenario);
  ASSERT_TRUE(Connect());
  const int64_t before = clock_.NowMs();
  const Reply refused = link_->Query("AT+CSQ");
  EXPECT_LT(clock_.NowMs() - before, 1000) << "no waiting for a time-out";
  EXPECT_FALSE(refused.ok());
  EXPECT_FALSE(link_->TimedOut());
  EXPECT_EQ(link_->ErrorText(), "ROR: operation not supported\r\n");
  const Strings box = {Message(4) + "\n" + std::string("Telefón hlási: "_cp) +
                       "operation not supported"};
  EXPECT_EQ(ui_->ErrorTexts(), box) << "the phone's reason under ours";

  port_->written.clear();
  EXPECT_EQ(link_->Query("AT+CSQ").line, "17,99");
  EXPECT_EQ(port_->written, "ATZ\rATE0\rATV1\rATQ0\rAT+CREG=2\rAT+CMEE=2\rAT^SMGL=?\rAT+CSQ\r");
  EXPECT_EQ(ui_->ErrorTexts(), box) << "the re-initialisation shows nothing";
}

TEST_F(EngineOnSimulatedPhone, WithoutTheMakersCommandsTheExtendedSetIsOffSilently) {
  Start(*phonesim::NamedScenario("no-extended"));
  ASSERT_TRUE(Connect());
  EXPECT_FALSE(link_->ExtendedCommands());
  EXPECT_TRUE(ui_->boxes.empty());
}

TEST_F(EngineOnSimulatedPhone, TheNineMinuteProbeOfASilentPhoneRunsInMilliseconds) {
  Start(*phonesim::NamedScenario("silent"));
  const int64_t before = clock_.NowMs();
  const auto real_start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Connect());
  const auto real = std::chrono::steady_clock::now() - real_start;

  // Ten ATZ; before each of the last nine, the whole initialisation with reset (seven
  // commands), because the try before it timed out: 73 time-outs.
  int lines = 0;
  for (char c : port_->written) lines += c == '\r';
  EXPECT_EQ(lines, 73);
  EXPECT_GE(clock_.NowMs() - before, 73 * 7500 + 10 * 250);
  EXPECT_LT(clock_.NowMs() - before, 73 * 7600 + 10 * 260);
  EXPECT_LT(real, std::chrono::seconds(5));
  EXPECT_TRUE(ui_->boxes.empty()) << "no box until the connection layer's own message";
  EXPECT_FALSE(link_->PortOpen());
}

TEST_F(EngineOnSimulatedPhone, AHangUpInTheMiddleOfAReplyEndsTheCommandAsLost) {
  phonesim::Scenario scenario = phonesim::DefaultScenario();
  scenario.faults.hangup = {.command = "+CGMI"};
  Start(scenario);
  ASSERT_TRUE(Connect());
  const int64_t before = clock_.NowMs();
  const Reply reply = link_->Query("AT+CGMI");
  EXPECT_LT(clock_.NowMs() - before, 7500);
  EXPECT_FALSE(reply.ok());
  EXPECT_FALSE(link_->TimedOut());
  EXPECT_FALSE(link_->PortOpen());
  EXPECT_TRUE(link_->DeviceLost());
  EXPECT_EQ(ui_->ErrorTexts(),
            Strings{std::string("Spojenie s telefónom sa prerušilo (zariadenie odpojené)"_cp)});
  EXPECT_EQ(link_->Query("AT+CSQ").line, "") << "the closed link answers at once";
}

}  // namespace
}  // namespace tavoli

namespace tavoli {
namespace {

// What a message gateway needs: every whole unsolicited line, from inside a command's wait as
// well as from an idle line, a message delivered with its PDU as its two lines.
TEST_F(EngineOnSimulatedPhone, UnsolicitedLinesReachTheHandlerInAWaitAndWhileIdle) {
  phonesim::Scenario scenario = phonesim::DefaultScenario();
  // Line 8 is the first command after the probe and the initialisation.
  scenario.faults.unsolicited.push_back({{.before_reply = 8}, "RING", ""});
  scenario.faults.unsolicited.push_back({{.at_ms = 60'000}, "+CMTI: \"SM\",3", ""});
  scenario.faults.unsolicited.push_back(
      {{.at_ms = 120'000}, "+CMT: ,24\r\n07912491300000F0040B912491501621F30000", ""});
  // Its first 9 bytes while idle, the rest only after the next command has gone out.
  scenario.faults.unsolicited.push_back({{.at_ms = 180'000}, "+CDSI: \"SM\",4", "", 9});
  Start(scenario);
  ASSERT_TRUE(Connect());
  Strings seen;
  link_->SetUnsolicitedHandler([&](std::string_view line) { seen.emplace_back(line); });

  EXPECT_EQ(link_->Query("AT+CSQ").line, "17,99");
  EXPECT_EQ(seen, Strings{"RING"});
  EXPECT_TRUE(link_->WaitUnsolicited(100'000));
  EXPECT_EQ(seen, (Strings{"RING", "+CMTI: \"SM\",3"}));
  EXPECT_TRUE(link_->WaitUnsolicited(100'000));
  EXPECT_EQ(seen, (Strings{"RING", "+CMTI: \"SM\",3", "+CMT: ,24",
                           "07912491300000F0040B912491501621F30000"}));
  EXPECT_FALSE(link_->WaitUnsolicited(100'000)) << "half a code is no code yet";
  EXPECT_EQ(link_->Query("AT+CGMI").line, "SIEMENS");
  EXPECT_EQ(seen.back(), "+CDSI: \"SM\",4") << "whole, though cut in two by the write";
  EXPECT_FALSE(link_->WaitUnsolicited(5'000)) << "nothing more comes";
  EXPECT_EQ(ui_->ErrorTexts(), Strings{});
}

}  // namespace
}  // namespace tavoli
