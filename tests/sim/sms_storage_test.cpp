#include "sim/sms_storage.h"

#include <gtest/gtest.h>

#include "phone_bench.h"

namespace phonesim {
namespace {

TEST(SmsStore, SlotsFromOne) {
  SmsStore store("SM", 2);
  EXPECT_EQ(store.Put(2, {kRecRead, "a", 1}), 2);
  EXPECT_EQ(store.Put(2, {kRecRead, "b", 1}), std::nullopt) << "taken";
  EXPECT_EQ(store.Put(3, {kRecRead, "b", 1}), std::nullopt) << "out of range";
  EXPECT_EQ(store.Put(0, {kRecRead, "b", 1}), 1) << "the first free one";
  EXPECT_EQ(store.Put(0, {kRecRead, "c", 1}), std::nullopt) << "full";
  EXPECT_EQ(store.Used(), 2);
  EXPECT_TRUE(store.Erase(1));
  EXPECT_FALSE(store.Erase(1));
  EXPECT_EQ(store.At(1), nullptr);
  EXPECT_EQ(store.At(0), nullptr);
  EXPECT_EQ(store.At(2)->pdu, "a");
}

// A scenario file names its messages readably, or as raw PDUs for what no encoder makes.
TEST(SmsScenario, MessagesFromJson) {
  std::string error;
  const auto s = ParseScenario(R"({"messages": {
      "service_centre": "+421000000002",
      "sm": {"slots": 4, "messages": [
        {"index": 2, "status": 0, "address": "+421000000001", "time": "01/06/12,15:17:09+08",
         "text": "Hello"},
        {"pdu": "00", "length": 7},
        {"status": 3, "type": "submit", "address": "0900000001", "smsc": "none",
         "coding": "ucs2", "class": 1, "text": "Ľ", "validity": 167,
         "concat": {"reference": 300, "total": 2, "sequence": 1, "wide": true}}]},
      "me": {"slots": 0, "messages": []}}})",
                               &error);
  ASSERT_TRUE(s) << error;
  PhoneBench bench(*s);
  bench.Say("ATE0\r");
  EXPECT_EQ(bench.Say("AT+CPMS=?\r"), "\r\n+CPMS: (\"SM\"),(\"SM\"),(\"SM\")\r\n\r\nOK\r\n");
  EXPECT_EQ(bench.Say("AT+CMGL=4\r"),
            "\r\n+CMGL: 1,1,,7\r\n00\r\n"
            "+CMGL: 2,0,,24\r\n"
            "0791240100000020040C9124010000001000001060215171908005C8329BFD06\r\n"
            "+CMGL: 3,3,,22\r\n"
            "00"
            "51"
            "00"
            "0A819000000010"
            "00"
            "19"
            "A7"
            "09"
            "060804012C0201"
            "013D"
            "\r\n\r\nOK\r\n");
}

TEST(SmsScenario, ValidationSaysWhichMessage) {
  struct Case {
    const char* name;
    const char* json;
    const char* message;
  } cases[] = {
      {"coding", R"({"messages": {"sm": {"messages": [{"coding": "9bit"}]}}})",
       "messages.sm.messages[0]: coding \"9bit\": expected 7bit, 8bit or ucs2"},
      {"letter outside the alphabet", R"({"messages": {"sm": {"messages": [{"text": "č"}]}}})",
       "messages.sm.messages[0]: text: \"č\" (U+010D) is not in the GSM alphabet"},
      {"time", R"({"messages": {"me": {"messages": [{"time": "yesterday"}]}}})",
       "messages.me.messages[0]: time \"yesterday\": expected yy/MM/dd,hh:mm:ss+zz"},
      {"type", R"({"messages": {"sm": {"messages": [{"type": "report"}]}}})",
       "messages.sm.messages[0]: type \"report\": expected deliver, submit or status-report"},
      {"status", R"({"messages": {"sm": {"messages": [{"status": 4}]}}})",
       "messages.sm.messages[0].status: 0 to 3"},
      {"index out of range", R"({"messages": {"sm": {"messages": [{"index": 21}]}}})",
       "messages.sm.messages[0].index: 21 is taken or out of range"},
      {"index taken", R"({"messages": {"sm": {"messages": [{"index": 1}, {"index": 1}]}}})",
       "messages.sm.messages[1].index: 1 is taken or out of range"},
      {"storage full", R"({"messages": {"sm": {"slots": 1, "messages": [{}, {}]}}})",
       "messages.sm.messages[1].index: 0 (no free slot left)"},
      {"slots", R"({"messages": {"me": {"slots": 256}}})", "messages.me.slots: 0 to 255"},
      {"odd pdu", R"({"messages": {"sm": {"messages": [{"pdu": "0"}]}}})",
       "messages.sm.messages[0].pdu: expected an even number of hex digits"},
      {"unknown key", R"({"messages": {"sm": {"messages": [{"sender": "x"}]}}})",
       "unknown key \"messages.sm.messages[0].sender\""},
      {"report time", R"({"messages": {"report_time": "now"}})",
       "messages.report_time: expected yy/MM/dd,hh:mm:ss+zz"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseScenario(c.json, &error)) << "row: " << c.name;
    EXPECT_EQ(error, c.message) << "row: " << c.name;
  }
}

}  // namespace
}  // namespace phonesim
