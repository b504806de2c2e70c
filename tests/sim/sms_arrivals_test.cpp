// Messages from the network: stored when they are due, announced as AT+CNMI asks, kept by
// the network while the storage is full; AT+CMSS and the log of what left the phone.
#include "sim/sms_arrivals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "phone_bench.h"
#include "sim/sms_pdu.h"

namespace phonesim {
namespace {

constexpr char kOk[] = "\r\nOK\r\n";
// "Hello" to +421900000001 with a status report asked for, reference 145.
constexpr char kAsksForReport[] = "079124910000002031910C912491000000100000A905C8329BFD06";

SmsArrival Arrival(int64_t at_ms, const std::string& text) {
  SmsArrival a;
  a.at_ms = at_ms;
  a.message.address = "+421905000001";
  a.message.text = text;
  return a;
}

Scenario WithArrivals(int slots, std::vector<SmsArrival> arrivals) {
  Scenario s = DefaultScenario();
  s.phone.messages.sm = {slots, {}};
  s.phone.messages.me = {slots, {}};
  s.phone.messages.incoming = std::move(arrivals);
  return s;
}

class Arrivals : public ::testing::Test {
 protected:
  void Start(const Scenario& s) {
    bench_ = std::make_unique<PhoneBench>(s);
    Say("ATE0\r");
    Say("AT+CMEE=2\r");
  }
  std::string Say(std::string_view input, int64_t at = 0) { return bench_->Say(input, at); }
  SmsStore& sm() { return bench_->state.sms.Store(SmsMemory::kSm); }

  std::unique_ptr<PhoneBench> bench_;
};

TEST_F(Arrivals, AMessageIsStoredWhenDueAndAnnouncedAsAsked) {
  Start(WithArrivals(5, {Arrival(100, "prvé"), Arrival(300, "druhé")}));
  EXPECT_EQ(Say("AT+CNMI=?\r"), "\r\n+CNMI: (0-2),(0-1),(0),(0-2),(0-1)\r\n" + std::string(kOk));
  EXPECT_EQ(sm().Used(), 0);
  // Without indications the first one lands silently.
  EXPECT_EQ(Say("AT\r", 150), kOk);
  ASSERT_NE(sm().At(1), nullptr);
  EXPECT_EQ(sm().At(1)->status, kRecUnread);
  EXPECT_EQ(Say("AT+CNMI=1,1,0,2,1\r", 200), kOk);
  EXPECT_EQ(Say("AT+CNMI?\r", 200), "\r\n+CNMI: 1,1,0,2,1\r\n" + std::string(kOk));
  // The second is announced before the reply of the command that comes after it.
  EXPECT_EQ(Say("AT\r", 300), "\r\n+CMTI: \"SM\",2\r\n" + std::string(kOk));
  std::string error;
  const auto pdu = DecodePdu(sm().At(2)->pdu, &error);
  ASSERT_TRUE(pdu) << error;
  EXPECT_EQ(pdu->text, "druhé");
  EXPECT_EQ(Say("AT+CNMI=3\r", 300), "\r\n+CMS ERROR: operation not supported\r\n");
}

TEST_F(Arrivals, AFullStorageLeavesTheMessageWithTheNetwork) {
  Scenario s = WithArrivals(1, {Arrival(0, "jedna"), Arrival(0, "dva")});
  s.phone.messages.network_retry_ms = 500;
  Start(s);
  Say("AT+CNMI=1,1\r", 10);
  EXPECT_EQ(sm().Used(), 1);
  EXPECT_EQ(Say("AT+CMGD=1\r", 20), kOk);
  EXPECT_EQ(Say("AT\r", 400), kOk) << "the network tries again only after its pause";
  EXPECT_EQ(Say("AT\r", 600), "\r\n+CMTI: \"SM\",1\r\n" + std::string(kOk));
}

TEST_F(Arrivals, StatusReportsGoToTheLineOrTheStorage) {
  struct Case {
    const char* name;
    const char* cnmi;
    std::string announced;
    int stored;
  } cases[] = {
      {"ds 0: stored silently", "AT+CNMI=1,1,0,0\r", "", 1},
      {"ds 1: on the line, not stored", "AT+CNMI=1,1,0,1\r", "\r\n+CDS: 25\r\n", 0},
      {"ds 2: stored and announced", "AT+CNMI=1,1,0,2\r", "\r\n+CDSI: \"SM\",1\r\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(WithArrivals(5, {}));
    Say(c.cnmi);
    Say("AT+CMGS=19\r");
    const std::string reply = Say(std::string(kAsksForReport) + "\x1A");
    EXPECT_EQ(reply.rfind("\r\n+CMGS: 145\r\n\r\nOK\r\n", 0), 0u) << reply;
    EXPECT_NE(reply.find(c.announced), std::string::npos) << reply;
    EXPECT_EQ(sm().Used(), c.stored);
  }
}

TEST_F(Arrivals, SendingFromTheStorageMarksTheCopySentAndLogsIt) {
  const std::string log = ::testing::TempDir() + "/sent_from_storage.jsonl";
  std::remove(log.c_str());
  Scenario s = WithArrivals(5, {});
  s.phone.messages.sent_log = log;
  Start(s);
  EXPECT_EQ(Say("AT+CMGW=19\r"), "\r\n> ");
  EXPECT_EQ(Say(std::string(kAsksForReport) + "\x1A"), "\r\n+CMGW: 1\r\n" + std::string(kOk));
  EXPECT_EQ(sm().At(1)->status, kStoUnsent);
  EXPECT_EQ(Say("AT+CMSS=1\r"), "\r\n+CMSS: 145\r\n" + std::string(kOk));
  EXPECT_EQ(sm().At(1)->status, kStoSent) << "the mark a program reads after losing the answer";
  EXPECT_EQ(Say("AT+CMSS=4\r"), "\r\n+CMS ERROR: invalid memory index\r\n");
  std::ifstream in(log);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  const auto sent = nlohmann::json::parse(line);
  EXPECT_EQ(sent["reference"], 145);
  EXPECT_EQ(sent["to"], "+421900000001");
  EXPECT_EQ(sent["text"], "Hello");
  EXPECT_FALSE(std::getline(in, line)) << "one message, one line";
}

TEST_F(Arrivals, APhoneWithoutIndicationsRefusesCnmi) {
  Scenario s = WithArrivals(5, {Arrival(0, "ticho")});
  s.phone.messages.new_message_indications = false;
  Start(s);
  EXPECT_EQ(Say("AT+CNMI=1,1\r"), "\r\n+CMS ERROR: operation not supported\r\n");
  EXPECT_EQ(Say("AT\r", 10), kOk);
  EXPECT_EQ(sm().Used(), 1) << "the message still arrives; the program has to look for it";
}

TEST(ArrivalScenario, AnArrivalThatCannotBeEncodedIsRefused) {
  Messages m = DefaultMessages();
  m.incoming.push_back(Arrival(0, "ok"));
  EXPECT_EQ(ValidateMessages(m), "");
  m.incoming.push_back(Arrival(-1, "ok"));
  EXPECT_EQ(ValidateMessages(m), "messages.incoming[1].at_ms: 0 or more");
  m.incoming.back().at_ms = 0;
  m.incoming.back().message.text = "ť";
  EXPECT_NE(ValidateMessages(m).find("messages.incoming[1].message: "), std::string::npos);
}

}  // namespace
}  // namespace phonesim
