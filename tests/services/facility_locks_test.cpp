#include "services/facility_locks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_links.h"

namespace tavoli {
namespace {

using Strings = std::vector<std::string>;
using C = ClassSelector;

TEST(FacilityCode, TheTableAndItsEdges) {
  EXPECT_EQ(FacilityCode(0), "CS");
  EXPECT_EQ(FacilityCode(2), "SC");
  EXPECT_EQ(FacilityCode(8), "IR");
  EXPECT_EQ(FacilityCode(11), "AC");
  EXPECT_EQ(FacilityCode(12), "");
  EXPECT_EQ(FacilityCode(-1), "");
}

TEST(LockCommands, Texts) {
  struct Case {
    const char* name;
    int facility;
    C selector;
    bool query;
    bool lock;
    const char* password;
    const char* command;
  } cases[] = {
      {"query the keypad for voice", 0, C::kVoice, true, false, "", "AT+CLCK=\"CS\",2,,1"},
      {"query a barring for fax", 7, C::kFax, true, false, "", "AT+CLCK=\"AI\",2,,4"},
      {"PIN on with its code: no class", 2, C::kData, false, true, "1234",
       "AT+CLCK=\"SC\",1,\"1234\""},
      {"keypad lock, no code", 0, C::kVoice, false, true, "", "AT+CLCK=\"CS\",1"},
      {"bar outgoing voice, no code", 4, C::kVoice, false, true, "", "AT+CLCK=\"AO\",1,,1"},
      {"lift international barring for fax", 5, C::kFax, false, false, "", "AT+CLCK=\"OI\",0,,4"},
      {"barring with its code and class", 6, C::kData, false, true, "0000",
       "AT+CLCK=\"OX\",1,\"0000\",2"},
  };
  for (const Case& c : cases) {
    testing::ScriptedLink s;
    if (c.query) {
      QueryLock(s.link, c.facility, c.selector);
    } else {
      SetLock(s.link, c.facility, c.selector, c.lock, c.password);
    }
    EXPECT_EQ(s.port.lines, Strings{c.command}) << "row: " << c.name;
  }
}

TEST(QueryLock, FirstNumberOfTheFirstLine) {
  struct Case {
    const char* name;
    std::string reply;
    bool locked;
  } cases[] = {
      {"locked", "\r\n+CLCK: 1\r\n\r\nOK\r\n", true},
      {"barred for the class", "\r\n+CLCK: 1,1\r\n\r\nOK\r\n", true},
      {"not barred", "\r\n+CLCK: 0,1\r\n\r\nOK\r\n", false},
      {"refused", "\r\n+CME ERROR: operation not supported\r\n", false},
      {"silence", "", false},
  };
  for (const Case& c : cases) {
    testing::ScriptedLink s;
    if (!c.reply.empty()) s.port.Answer("AT+CLCK=\"SC\",2,,1", {{0, c.reply}});
    EXPECT_EQ(QueryLock(s.link, kFacilitySimPin, C::kVoice).value, c.locked) << "row: " << c.name;
  }
}

TEST(SetLock, SucceedsOnlyOnTheFinalOk) {
  struct Case {
    const char* name;
    std::vector<testing::ScriptedPort::Chunk> reply;
    bool phone_found;
    bool set;
  } cases[] = {
      {"confirmed", {{0, "\r\nOK\r\n"}}, true, true},
      {"refused", {{0, "\r\n+CME ERROR: incorrect password\r\n"}}, true, false},
      {"time-out: an empty first line is no confirmation", {}, true, false},
      {"no phone: nothing sent is nothing set", {{0, "\r\nOK\r\n"}}, false, false},
  };
  for (const Case& c : cases) {
    testing::ScriptedLink s;
    s.link.SetPhoneFound(c.phone_found);
    if (!c.reply.empty()) s.port.Answer("AT+CLCK=\"AO\",1,\"0000\",1", c.reply);
    EXPECT_EQ(SetLock(s.link, kFacilityBarOutgoing, C::kVoice, true, "0000"), c.set)
        << "row: " << c.name;
  }
}

TEST(LockCommands, QuietWithTheirOwnTimeOutBothRestored) {
  testing::ScriptedLink s;
  s.port.Answer("AT+CLCK=\"CS\",1", {{0, "\r\nERROR\r\n"}});
  s.port.Answer("AT+CLCK=\"CS\",2,,1", {{6000, "\r\n+CLCK: 1\r\n\r\nOK\r\n"}});
  s.link.SetReplyTimeout(750);
  EXPECT_FALSE(SetLock(s.link, kFacilityKeypad, C::kVoice, true, ""));
  EXPECT_TRUE(s.ui.ErrorTexts().empty()) << "a refusal shows no box";
  EXPECT_TRUE(s.link.ReinitPending()) << "but the phone is put right before the next command";
  s.link.SetReinitPending(false);

  const int64_t start = s.clock.NowMs();
  const Answer<bool> slow = QueryLock(s.link, kFacilityKeypad, C::kVoice);
  EXPECT_FALSE(slow.value) << "6 s of silence is too long";
  EXPECT_EQ(slow.status, ReplyStatus::kTimeout);
  EXPECT_GE(s.clock.NowMs() - start, 5000);
  EXPECT_LT(s.clock.NowMs() - start, 6000);
  EXPECT_EQ(s.link.ReplyTimeout(), 750);
  EXPECT_EQ(s.ui.ErrorTexts(), Strings{"Timeout"}) << "a time-out is still reported";
}

TEST(SetLock, APasswordThatWouldBreakTheCommandIsNotSent) {
  for (const char* password : {"12\"34", "12\r34", "1234\"\r\nAT+CPBW=1", "\x01", "12\\34"}) {
    testing::ScriptedLink s;
    EXPECT_FALSE(SetLock(s.link, kFacilitySimPin, C::kVoice, true, password));
    EXPECT_TRUE(s.port.lines.empty()) << "row: " << password;
  }
  testing::ScriptedLink s;
  EXPECT_FALSE(SetLock(s.link, 12, C::kVoice, true, "")) << "no such facility";
  EXPECT_FALSE(QueryLock(s.link, -1, C::kVoice).value);
  EXPECT_TRUE(s.port.lines.empty());
}

TEST(LocksOnTheSimulatedPhone, PinBarringAndKeypad) {
  testing::SimulatedPhone sim;
  ASSERT_TRUE(sim.connection.Connect());
  PhoneLink& link = sim.link;

  EXPECT_FALSE(QueryLock(link, kFacilitySimPin, C::kVoice).value);
  EXPECT_FALSE(SetLock(link, kFacilitySimPin, C::kVoice, true, "9999")) << "a wrong PIN";
  EXPECT_TRUE(SetLock(link, kFacilitySimPin, C::kVoice, true, "1234"));
  EXPECT_TRUE(QueryLock(link, kFacilitySimPin, C::kVoice).value);

  EXPECT_TRUE(QueryLock(link, 5, C::kVoice).value) << "the scenario bars international voice calls";
  EXPECT_FALSE(QueryLock(link, 5, C::kFax).value);
  EXPECT_FALSE(SetLock(link, kFacilityBarIncoming, C::kFax, true, "")) << "no barring code";
  EXPECT_TRUE(SetLock(link, kFacilityBarIncoming, C::kFax, true, "0000"));
  EXPECT_TRUE(QueryLock(link, kFacilityBarIncoming, C::kFax).value);
  EXPECT_FALSE(QueryLock(link, kFacilityBarIncoming, C::kVoice).value) << "per class";

  EXPECT_TRUE(SetLock(link, kFacilityKeypad, C::kVoice, true, ""));
  EXPECT_TRUE(QueryLock(link, kFacilityKeypad, C::kData).value) << "the keypad has no classes";
  EXPECT_TRUE(sim.ui.ErrorTexts().empty());
}

}  // namespace
}  // namespace tavoli
