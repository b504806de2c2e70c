#include "services/call_forwarding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_links.h"

namespace tavoli {
namespace {

using Strings = std::vector<std::string>;
using C = ClassSelector;

TEST(ForwardingCommands, Texts) {
  {
    testing::ScriptedLink s;
    QueryForwarding(s.link, kForwardBusy, C::kData);
    EXPECT_EQ(s.port.lines, Strings{"AT+CCFC=1,2,,,2"});
  }
  struct Case {
    const char* name;
    int reason;
    C selector;
    int mode;
    const char* number;
    int time;
    const char* command;
  } cases[] = {
      {"no reply, enable, voice, unquoted number", kForwardNoReply, C::kVoice, kForwardEnable,
       "0905123456", 2, "AT+CCFC=2,1,0905123456,,1,2"},
      {"register unconditional for fax", kForwardUnconditional, C::kFax, kForwardRegister,
       "+421905000111", 0, "AT+CCFC=0,3,+421905000111,,4,0"},
      {"erase without a number", kForwardNotReachable, C::kData, kForwardErase, "", 0,
       "AT+CCFC=3,4,,,2,0"},
      {"disable keeps the blanks typed", kForwardBusy, C::kVoice, kForwardDisable, "0905 12", 0,
       "AT+CCFC=1,0,0905 12,,1,0"},
  };
  for (const Case& c : cases) {
    testing::ScriptedLink s;
    SetForwarding(s.link, c.reason, c.selector, c.mode, c.number, c.time);
    EXPECT_EQ(s.port.lines, Strings{c.command}) << "row: " << c.name;
  }
}

TEST(QueryForwarding, ReadsTheFirstLineOnly) {
  struct Case {
    const char* name;
    std::string body;
    ForwardingState state;
  } cases[] = {
      {"active with number and type",
       "+CCFC: 1,1,\"+421905000111\",145",
       {true, "+421905000111", 0}},
      {"no reply adds the time", "+CCFC: 1,1,\"0905000111\",129,20", {true, "0905000111", 20}},
      {"not active", "+CCFC: 0,1", {false, "", 0}},
      {"the second class's line does not count",
       "+CCFC: 0,1\r\n+CCFC: 1,4,\"+421905000111\",145",
       {false, "", 0}},
      {"escapes are decoded", "+CCFC: 1,1,\"09\\30\",129", {true, "090", 0}},
  };
  for (const Case& c : cases) {
    testing::ScriptedLink s;
    s.port.AnswerOk("AT+CCFC=0,2,,,1", c.body);
    EXPECT_EQ(QueryForwarding(s.link, kForwardUnconditional, C::kVoice).value, c.state)
        << "row: " << c.name;
  }
  testing::ScriptedLink s;
  s.port.Answer("AT+CCFC=0,2,,,1", {{0, "\r\n+CME ERROR: no network service\r\n"}});
  const Answer<ForwardingState> refused = QueryForwarding(s.link, kForwardUnconditional, C::kVoice);
  EXPECT_EQ(refused.value, ForwardingState{});
  EXPECT_EQ(refused.status, ReplyStatus::kError) << "a refusal is no inactive reason";
  EXPECT_EQ(s.ui.ErrorTexts().size(), 1u) << "the engine reports a refusal";
  EXPECT_EQ(QueryForwarding(s.link, kForwardReasons, C::kVoice).value, ForwardingState{});
}

TEST(SetForwarding, SucceedsOnlyOnTheFinalOkWithinFiveSeconds) {
  struct Case {
    const char* name;
    std::vector<testing::ScriptedPort::Chunk> reply;
    bool phone_found;
    bool set;
  } cases[] = {
      {"confirmed", {{0, "\r\nOK\r\n"}}, true, true},
      {"confirmed after 4 s", {{4000, "\r\nOK\r\n"}}, true, true},
      {"confirmed too late", {{5500, "\r\nOK\r\n"}}, true, false},
      {"refused", {{0, "\r\n+CME ERROR: operation not allowed\r\n"}}, true, false},
      {"time-out", {}, true, false},
      {"closed link", {{0, "\r\nOK\r\n"}}, false, false},
  };
  for (const Case& c : cases) {
    testing::ScriptedLink s;
    s.link.SetPhoneFound(c.phone_found);
    if (!c.reply.empty()) s.port.Answer("AT+CCFC=1,1,0905,,1,0", c.reply);
    EXPECT_EQ(SetForwarding(s.link, kForwardBusy, C::kVoice, kForwardEnable, "0905", 0), c.set)
        << "row: " << c.name;
    EXPECT_EQ(s.link.ReplyTimeout(), PhoneLink::kDefaultReplyTimeout) << "row: " << c.name;
  }
}

TEST(SetForwarding, ANumberWithOtherThanDialCharactersIsNotSent) {
  for (const char* number : {"0905;+CPBW=1", "0905,129", "\"0905\"", "0905\r", "abc", "09\t05"}) {
    testing::ScriptedLink s;
    EXPECT_FALSE(SetForwarding(s.link, kForwardBusy, C::kVoice, kForwardRegister, number, 0));
    EXPECT_TRUE(s.port.lines.empty()) << "row: " << number;
    EXPECT_EQ(s.ui.ErrorTexts(), Strings{std::string(kForwardCharactersText)}) << "row: " << number;
  }
  testing::ScriptedLink s;
  EXPECT_FALSE(SetForwarding(s.link, kForwardBusy, C::kVoice, kForwardModes, "0905", 0));
  EXPECT_FALSE(SetForwarding(s.link, -1, C::kVoice, kForwardEnable, "0905", 0));
  EXPECT_TRUE(s.port.lines.empty());
}

TEST(ForwardingOnTheSimulatedPhone, RegisterQueryDisableErase) {
  testing::SimulatedPhone sim;
  ASSERT_TRUE(sim.connection.Connect());
  PhoneLink& link = sim.link;
  EXPECT_EQ(QueryForwarding(link, kForwardBusy, C::kVoice).value,
            (ForwardingState{true, "+421905000111", 0}));
  EXPECT_EQ(QueryForwarding(link, kForwardBusy, C::kData).value, ForwardingState{});

  EXPECT_TRUE(SetForwarding(link, kForwardNoReply, C::kData, kForwardRegister, "0905 123 456", 2));
  EXPECT_EQ(QueryForwarding(link, kForwardNoReply, C::kData).value,
            (ForwardingState{true, "0905123456", 2}));
  EXPECT_TRUE(SetForwarding(link, kForwardNoReply, C::kData, kForwardDisable, "", 0));
  EXPECT_FALSE(QueryForwarding(link, kForwardNoReply, C::kData).value.active);
  EXPECT_TRUE(SetForwarding(link, kForwardNoReply, C::kData, kForwardEnable, "", 0))
      << "the number stayed registered";
  EXPECT_TRUE(QueryForwarding(link, kForwardNoReply, C::kData).value.active);
  EXPECT_TRUE(SetForwarding(link, kForwardNoReply, C::kData, kForwardErase, "", 0));
  EXPECT_FALSE(SetForwarding(link, kForwardNoReply, C::kData, kForwardEnable, "", 0))
      << "nothing left to enable";
  EXPECT_FALSE(QueryForwarding(link, kForwardNoReply, C::kData).value.active);
}

}  // namespace
}  // namespace tavoli
