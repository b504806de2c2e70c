#include "services/sms/sms_sending.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/phone_link.h"
#include "services/sms/sms_splitting.h"
#include "services/sms/sms_submit_encoder.h"
#include "support/fake_clock.h"
#include "support/recording_user_interface.h"
#include "support/scripted_port.h"

namespace tavoli {
namespace {

TEST(SmsSubmitCommandLine, ModesAndLength) {
  EXPECT_EQ(SmsSubmitCommandLine(SmsSendMode::kSend, 19), "AT+CMGS=19\r");
  EXPECT_EQ(SmsSubmitCommandLine(SmsSendMode::kStore, 19), "AT+CMGW=19\r");
  EXPECT_EQ(SmsSubmitCommandLine(SmsSendMode::kStore, 152), "AT+CMGW=152\r");
}

TEST(SmsPduPieces, PiecesOf202) {
  struct Case {
    std::size_t octets;
    std::vector<std::size_t> pieces;
  } cases[] = {
      {0, {}}, {1, {2}}, {100, {200}}, {101, {202}}, {102, {202, 2}}, {303, {202, 202, 202}},
  };
  for (const auto& c : cases) {
    std::string hex;
    for (std::size_t i = 0; i < c.octets; ++i) hex += "0123456789ABCDEF"[i % 16], hex += 'F';
    const auto pieces = SmsPduPieces(hex);
    std::vector<std::size_t> sizes;
    std::string rejoined;
    for (const auto& p : pieces) sizes.push_back(p.size()), rejoined += p;
    EXPECT_EQ(sizes, c.pieces) << "row: " << c.octets << " octets";
    EXPECT_EQ(rejoined, hex) << "row: " << c.octets << " octets";
  }
}

TEST(ServiceCentreFromReply, Table) {
  struct Case {
    const char* line;
    const char* number;
  } cases[] = {
      {"\"+421903333000\",145", "+421903333000"},
      {"\"0903333000\",129", "0903333000"},
      {"\"\",129", "129"},  // no number in the quotes: the type is what comes first
      {"", ""},
      {"ERROR", ""},
      {"\"*#12+3\"", "#12+3"},  // "*" is not one of them
      // Only the first 40 characters of the line count.
      {"                                       \"+421903333000\",145", ""},
      {"                                     12345", "123"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ServiceCentreFromReply(c.line), c.number) << "row: " << c.line;
  }
}

}  // namespace
}  // namespace tavoli

namespace tavoli {
namespace {

using Strings = std::vector<std::string>;

constexpr const char* kHelloPdu =
    "0791249100000020"
    "11910C912491000000100000A905C8329BFD06";

class SendSmsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(link.Open("/dev/ttyS0", 19200));
    link.SetPhoneFound(true);
    request.text = "Hello";
    request.recipient = "+421900000001";
    request.service_centre = "+421900000002";
    request.validity_minutes = 3 * 24 * 60;
  }
  // The phone asks for the PDU after `command` and answers `answer` after it.
  void Accept(const std::string& command, const std::string& pdu_hex,
              std::string answer = "\r\n+CMGS: 1\r\n\r\nOK\r\n", int64_t after_ms = 0) {
    port.Answer(command, {{0, "\r\n> "}}, 1);
    port.Answer(pdu_hex, {{after_ms, std::move(answer)}}, 1);
  }

  testing::FakeClock clock;
  testing::ScriptedPort port{clock};
  testing::RecordingUserInterface ui{port};
  PhoneLink link{port, clock, ui};
  SmsReferences references{5};
  SmsSendRequest request;
};

TEST_F(SendSmsTest, FirstMessageAfterStartUpByteForByte) {
  struct Case {
    SmsSendMode mode;
    const char* command;
  } cases[] = {{SmsSendMode::kSend, "AT+CMGS=19"}, {SmsSendMode::kStore, "AT+CMGW=19"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    SmsReferences fresh(1);
    port.written.clear();
    Accept(c.command, kHelloPdu);
    EXPECT_TRUE(SendSms(link, fresh, c.mode, request)) << c.command;
    // Two carriage returns: the one in the command line and the engine's own.
    EXPECT_EQ(port.written, std::string(c.command) + "\r\r" + kHelloPdu + "\x1A") << c.command;
    EXPECT_EQ(link.ReplyTimeout(), PhoneLink::kDefaultReplyTimeout);
    EXPECT_TRUE(link.Prompt().empty());
  }
}

TEST_F(SendSmsTest, TheAnswerMayTakeEightSeconds) {
  Accept("AT+CMGS=19", kHelloPdu, "\r\n+CMGS: 1\r\n\r\nOK\r\n", 7900);
  EXPECT_TRUE(SendSms(link, references, SmsSendMode::kSend, request));
  EXPECT_TRUE(ui.ErrorTexts().empty());
}

TEST_F(SendSmsTest, LongMessageGoesPartByPartWhileThePhoneSaysOk) {
  request.text = std::string(161, 'a');
  struct Case {
    const char* name;
    bool first_ok, second_ok;
    std::size_t commands;
    bool result;
  } cases[] = {
      {"both stored", true, true, 2, true},
      {"second refused", true, false, 2, false},
      {"first refused: the second is never handed over", false, true, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScriptedPort p(clock);
    testing::RecordingUserInterface u(p);
    PhoneLink l(p, clock, u);
    ASSERT_TRUE(l.Open("/dev/ttyS0", 19200));
    l.SetPhoneFound(true);
    // The phone's side of the script, from an encoding with the same seed.
    SmsReferences fixed(9);
    const auto parts = PrepareSmsParts(request, fixed);
    ASSERT_EQ(parts.size(), 2u);
    const std::string ok = "\r\n+CMGW: 1\r\n\r\nOK\r\n";
    const std::string refused = "\r\n+CMS ERROR: 322\r\n";
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const EncodedSmsSubmit pdu = EncodeSmsSubmit(parts[i], fixed);
      p.Answer("AT+CMGW=" + std::to_string(pdu.tpdu_length), {{0, "\r\n> "}});
      p.Answer(PduHex(pdu.octets), {{0, (i == 0 ? c.first_ok : c.second_ok) ? ok : refused}});
    }
    SmsReferences refs(9);
    EXPECT_EQ(SendSms(l, refs, SmsSendMode::kStore, request), c.result) << "row: " << c.name;
    std::size_t commands = 0;
    for (const auto& line : p.lines) commands += line.rfind("AT+CMGW=", 0) == 0;
    EXPECT_EQ(commands, c.commands) << "row: " << c.name;
  }
}

TEST_F(SendSmsTest, NoPduWithoutThePrompt) {
  port.Answer("AT+CMGS=19", {{0, "\r\n+CMS ERROR: 304\r\n"}});
  EXPECT_FALSE(SendSms(link, references, SmsSendMode::kSend, request));
  EXPECT_EQ(port.written, "AT+CMGS=19\r\r\x1B") << "the hex would be read as commands";
}

TEST_F(SendSmsTest, ShortNumbersSendNothing) {
  for (const char* number : {"12", "  12 ", ""}) {
    request.recipient = number;
    EXPECT_FALSE(SendSms(link, references, SmsSendMode::kSend, request)) << number;
  }
  request.recipient = "+421900000001";
  request.service_centre = "+1";
  EXPECT_FALSE(SendSms(link, references, SmsSendMode::kSend, request));
  EXPECT_TRUE(port.written.empty());
}

TEST_F(SendSmsTest, WithoutAPhone) {
  link.SetPhoneFound(false);
  EXPECT_FALSE(SendSms(link, references, SmsSendMode::kSend, request));
  EXPECT_TRUE(port.written.empty());
}

TEST_F(SendSmsTest, ServiceCentre) {
  port.Answer("AT+CSCA?", {{0, "\r\n+CSCA: \"+421903333000\",145\r\n\r\nOK\r\n"}}, 1);
  const Answer<std::string> kept = ReadServiceCentre(link);
  EXPECT_EQ(kept.value, "+421903333000");
  EXPECT_TRUE(kept.ok());
  port.Answer("AT+CSCA?", {{0, "\r\nERROR\r\n"}});
  const Answer<std::string> refused = ReadServiceCentre(link);
  EXPECT_EQ(refused.value, "");
  EXPECT_EQ(refused.status, ReplyStatus::kError) << "a refusal is no empty centre";
}

}  // namespace
}  // namespace tavoli
