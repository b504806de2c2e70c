// The control lines that bring a running phone messages and status reports from the network.
#include "sim/control_commands.h"

#include <gtest/gtest.h>

#include "phone_bench.h"
#include "sim/sms_pdu.h"

namespace phonesim {
namespace {

// Feeds control lines to a simulated phone and checks what it then announces and stores. Apply
// returns an empty text for an accepted line, or else what is wrong with it. An accepted line only
// queues its event, at time 10 by default; a Say with a later time, such as 20, moves the phone's
// clock past it, and only then does the message land. Both storages start empty, so the slots that
// Stored decodes fill from 1.
class Control : public ::testing::Test {
 protected:
  Control() {
    Scenario s = DefaultScenario();
    s.phone.messages.sm = {30, {}};
    s.phone.messages.me = {30, {}};
    bench_ = std::make_unique<PhoneBench>(s);
    // Without echo a reply holds only the phone's own words, so whole replies can be compared.
    Say("ATE0\r");
    // Asks for +CMTI when a message is stored and +CDSI when a status report is; the expected
    // announcements depend on it.
    Say("AT+CNMI=1,1,0,2,1\r");
  }
  std::string Say(std::string_view input, int64_t at = 0) { return bench_->Say(input, at); }
  std::string Apply(std::string_view line, int64_t at = 10) {
    return ApplyControlLine(line, bench_->state, at);
  }
  SmsStore& sm() { return bench_->state.sms.Store(SmsMemory::kSm); }
  SmsPdu Stored(int index) {
    const StoredSms* stored = sm().At(index);
    EXPECT_NE(stored, nullptr) << "slot " << index;
    // ASSERT cannot be used in a function that returns a value, so an empty slot is reported and
    // an empty PDU returned instead of reading through null.
    if (stored == nullptr) return {};
    std::string error;
    auto pdu = DecodePdu(stored->pdu, &error);
    EXPECT_TRUE(pdu) << error;
    return pdu.value_or(SmsPdu{});
  }

  std::unique_ptr<PhoneBench> bench_;
};

TEST_F(Control, DeliverStoresTheMessageAndAnnouncesIt) {
  EXPECT_EQ(Apply("deliver +421905000001 Ahoj, ideme do Café?"), "");
  EXPECT_EQ(sm().Used(), 0) << "it lands when the phone's clock reaches it";
  EXPECT_EQ(Say("AT\r", 20), "\r\n+CMTI: \"SM\",1\r\n\r\nOK\r\n");
  const SmsPdu pdu = Stored(1);
  EXPECT_EQ(pdu.type, SmsType::kDeliver);
  EXPECT_EQ(pdu.address.value, "+421905000001");
  EXPECT_EQ(pdu.text, "Ahoj, ideme do Café?");
  EXPECT_EQ(pdu.dcs, 0) << "é is in the default alphabet";
  EXPECT_EQ(sm().At(1)->status, kRecUnread);

  EXPECT_EQ(Apply("deliver +421905000002 čučoriedky"), "");
  Say("AT\r", 30);
  EXPECT_EQ(Stored(2).dcs, 8) << "č is not: UCS-2";
  EXPECT_EQ(Stored(2).text, "čučoriedky");
}

TEST_F(Control, DeliverLongCutsTheTextIntoPartsAsAPhoneDoes) {
  const std::string text = std::string(153, 'a') + std::string(153, 'b') + "koniec";
  EXPECT_EQ(Apply("deliver-long +421905000001 " + text), "");
  // 71 characters, one more than a single UCS-2 message holds, so the text is cut into 67 and 4.
  EXPECT_EQ(Apply("deliver-long +421905000001 " + std::string(70, 'c') + "ď"), "");
  Say("AT\r", 20);
  ASSERT_EQ(sm().Used(), 5);
  std::string joined;
  for (int i = 1; i <= 3; ++i) {
    const SmsPdu part = Stored(i);
    ASSERT_TRUE(part.concat);
    EXPECT_EQ(part.concat->total, 3);
    EXPECT_EQ(part.concat->sequence, i);
    EXPECT_EQ(part.concat->reference, Stored(1).concat->reference);
    joined += part.text;
  }
  EXPECT_EQ(joined, text);
  EXPECT_EQ(Stored(1).text, std::string(153, 'a'));
  // The second long message is UCS-2 (ď), 67 characters a part, with a reference of its own.
  EXPECT_EQ(Stored(4).text, std::string(67, 'c'));
  EXPECT_EQ(Stored(5).text, "cccď");
  EXPECT_NE(Stored(4).concat->reference, Stored(1).concat->reference);
}

TEST_F(Control, DeliverPartBringsOnePartOfALongMessage) {
  EXPECT_EQ(Apply("deliver-part +421905000001 7 2 2 druha polovica"), "");
  Say("AT\r", 20);
  const SmsPdu part = Stored(1);
  ASSERT_TRUE(part.concat);
  EXPECT_EQ(part.concat->reference, 7);
  EXPECT_EQ(part.concat->total, 2);
  EXPECT_EQ(part.concat->sequence, 2);
  EXPECT_EQ(part.text, "druha polovica");
}

TEST_F(Control, ReportConfirmsASentMessage) {
  // "Hello" to +421900000001, as the program would send it.
  EXPECT_EQ(Say("AT+CMGS=19\r"), "\r\n> ");
  // The PDU has 20 octets, but the first, the length of an empty service centre, is not counted,
  // hence the 19 above. Ctrl-Z ends the entry.
  const std::string sent = Say("0011000C912491000000100000A705C8329BFD06\x1a", 5);
  ASSERT_NE(sent.find("+CMGS: "), std::string::npos) << sent;
  const int reference = std::stoi(sent.substr(sent.find("+CMGS: ") + 7));
  // With no recipient on the line, the phone looks it up by reference among what it sent, so this
  // must be the number from the +CMGS reply.
  EXPECT_EQ(Apply("report " + std::to_string(reference) + " 0"), "");
  EXPECT_EQ(Apply("report 200 70 +421900000009"), "") << "a recipient named on the line";
  EXPECT_EQ(Say("AT\r", 20), "\r\n+CDSI: \"SM\",1\r\n\r\n+CDSI: \"SM\",2\r\n\r\nOK\r\n");
  const SmsPdu report = Stored(1);
  EXPECT_EQ(report.type, SmsType::kStatusReport);
  EXPECT_EQ(report.reference, reference);
  EXPECT_EQ(report.address.value, "+421900000001");
  EXPECT_EQ(report.report_status, 0);
  EXPECT_EQ(Stored(2).report_status, 70);
  EXPECT_EQ(Stored(2).address.value, "+421900000009");
}

TEST_F(Control, ABadLineSaysWhatIsWrongAndBringsNothing) {
  // A reference is one octet, so 300 is refused for its form, while 17 is well formed and fails
  // only because nothing was sent under it.
  const struct {
    const char* line;
    const char* says;
  } cases[] = {
      {"sing +421905000001 la", "unknown control command"},
      {"deliver", "the sender is missing"},
      {"deliver-part +421905000001 7 2 3 text", "1 <= SEQ <= TOTAL"},
      {"deliver-part +421905000001 x 2 1 text", "expected FROM REF TOTAL SEQ TEXT"},
      {"report 17", "expected REF STATUS"},
      {"report 300 0 +421900000001", "expected REF STATUS"},
      {"report 17 0", "the phone sent nothing with reference 17"},
      {"deliver +421905000001 \xff\xfe", "UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_NE(Apply(c.line).find(c.says), std::string::npos) << Apply(c.line);
  }
  EXPECT_EQ(Apply(""), "") << "an empty line is no command";
  // The rows share one phone, so a bare OK here shows that none of them left an event waiting.
  EXPECT_EQ(Say("AT\r", 20), "\r\nOK\r\n");
  EXPECT_EQ(sm().Used(), 0);
}

}  // namespace
}  // namespace phonesim
