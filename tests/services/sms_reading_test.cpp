#include "services/sms/sms_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/phone_link.h"
#include "services/sms/sms_pdu_decoder.h"
#include "support/fake_clock.h"
#include "support/recording_user_interface.h"
#include "support/scripted_port.h"

namespace tavoli {
namespace {

TEST(SmsStoragesToList, PhoneMemoryFirst) {
  using S = std::vector<SmsStorage>;
  struct Case {
    const char* line;
    S storages;
  } cases[] = {
      {"(\"SM\",\"ME\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")", S{SmsStorage::kMe, SmsStorage::kSm}},
      {"(\"ME\",\"SM\",\"MT\"),(\"ME\",\"SM\"),(\"ME\",\"SM\")",
       S{SmsStorage::kMe, SmsStorage::kSm}},
      {"(\"SM\"),(\"SM\"),(\"SM\")", S{SmsStorage::kSm}},
      {"(\"MT\"),(\"MT\"),(\"MT\")", S{}},
      {"", S{}},
  };
  for (const auto& c : cases) EXPECT_EQ(SmsStoragesToList(c.line), c.storages) << "row: " << c.line;
}

TEST(SmsCommands, Texts) {
  EXPECT_EQ(SmsSelectStorageCommand(SmsStorage::kSm), "AT+CPMS=SM");
  EXPECT_EQ(SmsSelectStorageCommand(SmsStorage::kMe), "AT+CPMS=ME");
  EXPECT_EQ(SmsListCommand(true), "AT^SMGL=4");
  EXPECT_EQ(SmsListCommand(false), "AT+CMGL=4");
  EXPECT_EQ(SmsDeleteCommand(3), "AT+CMGD=3");
}

}  // namespace
}  // namespace tavoli

namespace tavoli {
namespace {

using Strings = std::vector<std::string>;

constexpr const char* kHello = "0791240100000020040C9124010000001000001060215171908005C8329BFD06";
// Three parts of "One two three", reference 1234, total 3.
constexpr const char* kPart1 =
    "0791240100000020440C912410000000100000106021517190800C060804123403014F771904";
constexpr const char* kPart2 =
    "0791240100000020440C912410000000100000106021517190800C06080412340302F4FB1B04";
constexpr const char* kPart3 =
    "0791240100000020440C912410000000100000106021517190800D0608041234030374B4BC5C06";

std::string Listed(int index, int status, int length, const std::string& pdu) {
  return "+CMGL: " + std::to_string(index) + "," + std::to_string(status) + ",," +
         std::to_string(length) + "\r\n" + pdu;
}

// 70 times "ľ" in UCS-2: a PDU line of 334 characters, longer than any reply line.
std::string LongUcs2Pdu() {
  std::string pdu =
      "0791240100000020040C912410000000100008"
      "10602151719080"
      "8C";
  for (int i = 0; i < 70; ++i) pdu += "013E";
  return pdu;
}

class SmsRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(link.Open("/dev/ttyS0", 19200));
    link.SetPhoneFound(true);
  }
  void Refuse(const std::string& line, int times = -1) {
    port.Answer(line, {{0, "\r\n+CMS ERROR: 302\r\n"}}, times);
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const SmsMessage& m : list) {
      texts.push_back(std::string(SmsStorageName(m.storage)) + std::to_string(m.index) + " " +
                      m.joined_text);
    }
    return texts;
  }

  testing::FakeClock clock;
  testing::ScriptedPort port{clock};
  testing::RecordingUserInterface ui{port};
  PhoneLink link{port, clock, ui};
  SmsList list;
};

TEST_F(SmsRoadTest, ReadsPhoneMemoryThenSimAndJoins) {
  port.AnswerOk("AT+CPMS=?", "+CPMS: (\"SM\",\"ME\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")");
  port.AnswerOk("AT+CPMS=ME", "+CPMS: 1,100,1,100,1,100");
  port.AnswerOk("AT+CPMS=SM", "+CPMS: 4,20,4,20,4,20");
  port.Answer("AT+CMGL=4", {{0, "\r\n" + Listed(1, 0, 159, LongUcs2Pdu()) + "\r\n\r\nOK\r\n"}}, 1);
  port.AnswerOk("AT+CMGL=4", Listed(1, 1, 24, kHello) + "\r\n" + Listed(2, 1, 30, kPart2) + "\r\n" +
                                 Listed(3, 1, 30, kPart1) + "\r\n" + Listed(4, 1, 31, kPart3));
  EXPECT_TRUE(ReadSmsList(link, list));
  EXPECT_EQ(port.lines,
            (Strings{"AT+CPMS=?", "AT+CPMS=ME", "AT+CMGL=4", "AT+CPMS=SM", "AT+CMGL=4"}));
  EXPECT_EQ(Texts(), (Strings{"SM1 Hello", "SM3 One two three", "ME1 " + std::string(70, '\xBE')}));
  EXPECT_EQ(SmsInfoText(list[1]), " SM  EMS");
  EXPECT_EQ(SmsDeletionTargets(list[1]),
            (std::vector<SmsPartLocation>{
                {SmsStorage::kSm, 3}, {SmsStorage::kSm, 2}, {SmsStorage::kSm, 4}}));
  EXPECT_FALSE(list[2].malformed);
}

TEST_F(SmsRoadTest, TheMakersListingWhenThePhoneHasIt) {
  link.SetExtendedCommands(true);
  port.AnswerOk("AT+CPMS=?", "+CPMS: (\"SM\"),(\"SM\"),(\"SM\")");
  port.AnswerOk("AT+CPMS=SM");
  port.AnswerOk("AT^SMGL=4", "^SMGL: 1,0,,24\r\n" + std::string(kHello));
  EXPECT_TRUE(ReadSmsList(link, list));
  EXPECT_EQ(port.lines, (Strings{"AT+CPMS=?", "AT+CPMS=SM", "AT^SMGL=4"}));
  EXPECT_EQ(Texts(), (Strings{"SM1 Hello"}));
}

TEST_F(SmsRoadTest, NoStorageNamedMeansAnEmptyList) {
  list.Insert(DecodeSmsPdu(1, 9, SmsStorage::kSm, kHello, 48));  // from an earlier reading
  port.AnswerOk("AT+CPMS=?", "+CPMS: (\"MT\"),(\"MT\"),(\"MT\")");
  EXPECT_TRUE(ReadSmsList(link, list));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(port.lines, (Strings{"AT+CPMS=?"}));
}

TEST_F(SmsRoadTest, RefusedStorageIsNotListedUnderTheOtherName) {
  port.AnswerOk("AT+CPMS=?", "+CPMS: (\"SM\",\"ME\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")");
  Refuse("AT+CPMS=ME");
  port.AnswerOk("AT+CPMS=SM");
  port.AnswerOk("AT+CMGL=4", Listed(1, 1, 24, kHello));
  EXPECT_FALSE(ReadSmsList(link, list));
  EXPECT_EQ(port.lines, (Strings{"AT+CPMS=?", "AT+CPMS=ME", "AT+CPMS=SM", "AT+CMGL=4"}));
  EXPECT_EQ(Texts(), (Strings{"SM1 Hello"}));
}

TEST_F(SmsRoadTest, ListingCutShortKeepsWhatCame) {
  // The phone stops after the first message and never says OK.
  struct Case {
    const char* name;
    std::string rest;
  } cases[] = {
      {"before the next PDU", "+CMGL: 2,1,,24\r\n"},
      {"inside the next PDU", "+CMGL: 2,1,,24\r\n07912401000000200"},
  };
  for (const auto& c : cases) {
    port.AnswerOk("AT+CPMS=SM");
    port.Answer("AT+CMGL=4", {{0, "\r\n" + Listed(1, 1, 24, kHello) + "\r\n" + c.rest}}, 1);
    EXPECT_FALSE(ListSmsStorage(link, SmsStorage::kSm, list)) << "row: " << c.name;
    EXPECT_EQ(Texts(), (Strings{"SM1 Hello"})) << "row: " << c.name;
    list.Clear();
  }
}

TEST_F(SmsRoadTest, WithoutAPhoneNothingIsSent) {
  link.SetPhoneFound(false);
  EXPECT_FALSE(ReadSmsList(link, list));
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(port.written.empty());
}

SmsMessage JoinedAcrossStorages() {
  SmsMessage m;
  m.storage = SmsStorage::kSm;
  m.index = 2;
  m.concatenated = true;
  m.parts = {
      {SmsStorage::kSm, 2}, {SmsStorage::kMe, 1}, {SmsStorage::kMe, 5}, {SmsStorage::kSm, 7}};
  return m;
}

TEST_F(SmsRoadTest, DeletingALongMessageDeletesEachPartInItsOwnStorage) {
  for (const char* line :
       {"AT+CPMS=SM", "AT+CPMS=ME", "AT+CMGD=1", "AT+CMGD=2", "AT+CMGD=5", "AT+CMGD=7"}) {
    port.AnswerOk(line);
  }
  EXPECT_TRUE(DeleteSms(link, JoinedAcrossStorages()));
  EXPECT_EQ(port.lines, (Strings{"AT+CPMS=SM", "AT+CMGD=2", "AT+CPMS=ME", "AT+CMGD=1", "AT+CMGD=5",
                                 "AT+CPMS=SM", "AT+CMGD=7"}));
}

TEST_F(SmsRoadTest, DeletingStopsAtTheFirstRefusal) {
  struct Case {
    const char* name;
    const char* refused;
    Strings lines;
  } cases[] = {
      {"storage switch refused: no delete in the wrong storage",
       "AT+CPMS=ME",
       {"AT+CPMS=SM", "AT+CMGD=2", "AT+CPMS=ME"}},
      {"delete refused", "AT+CMGD=2", {"AT+CPMS=SM", "AT+CMGD=2"}},
      {"first storage refused", "AT+CPMS=SM", {"AT+CPMS=SM"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScriptedPort port2(clock);
    testing::RecordingUserInterface ui2(port2);
    PhoneLink link2(port2, clock, ui2);
    ASSERT_TRUE(link2.Open("/dev/ttyS0", 19200));
    link2.SetPhoneFound(true);
    port2.Answer(c.refused, {{0, "\r\n+CMS ERROR: 321\r\n"}});
    for (const char* line :
         {"AT+CPMS=SM", "AT+CPMS=ME", "AT+CMGD=1", "AT+CMGD=2", "AT+CMGD=5", "AT+CMGD=7"}) {
      port2.AnswerOk(line);
    }
    EXPECT_FALSE(DeleteSms(link2, JoinedAcrossStorages())) << "row: " << c.name;
    EXPECT_EQ(port2.lines, c.lines) << "row: " << c.name;
  }
}

TEST_F(SmsRoadTest, DeletingAnOrdinaryMessage) {
  port.AnswerOk("AT+CPMS=ME");
  port.AnswerOk("AT+CMGD=3");
  SmsMessage m;
  m.storage = SmsStorage::kMe;
  m.index = 3;
  EXPECT_TRUE(DeleteSms(link, m));
  EXPECT_EQ(port.lines, (Strings{"AT+CPMS=ME", "AT+CMGD=3"}));
}

}  // namespace
}  // namespace tavoli
