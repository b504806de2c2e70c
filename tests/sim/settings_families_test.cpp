// The networks, locks, forwarding, settings and call families of the simulated phone, on what
// the program's own roads do not reach: refusals, the forms a program may send otherwise, the
// scenario's keys.
#include <gtest/gtest.h>

#include <string>

#include "phone_bench.h"
#include "sim/phone_clock.h"
#include "sim/scenario.h"

namespace phonesim {
namespace {

// Says each line in turn to a fresh phone with echo off and verbose errors; compares the
// last reply.
std::string Answer(const Scenario& scenario, std::initializer_list<const char*> lines) {
  PhoneBench bench(scenario);
  bench.Say("ATE0\r");
  bench.Say("AT+CMEE=2\r");
  std::string reply;
  for (const char* line : lines) reply = bench.Say(std::string(line) + "\r", 0);
  return reply;
}

TEST(SettingsFamilies, Replies) {
  struct Case {
    const char* name;
    std::initializer_list<const char*> lines;
    const char* reply;
  } cases[] = {
      {"known networks", {"AT+COPN"}, nullptr},
      {"preferred range", {"AT^SPLR=?"}, "\r\n^SPLR: (1-30)\r\n\r\nOK\r\n"},
      {"preferred positions with holes",
       {"AT^SPLR=1,4"},
       "\r\n^SPLR: 1,\"23002\"\r\n^SPLR: 3,\"21630\"\r\n^SPLR: 4,\"26002\"\r\n\r\nOK\r\n"},
      {"one position", {"AT^SPLR=2"}, "\r\nOK\r\n"},
      {"outside the SIM's list", {"AT^SPLR=0,31"}, "\r\n+CME ERROR: invalid index\r\n"},
      {"write then read",
       {"AT^SPLW=2,\"23101\"", "AT^SPLR=2"},
       "\r\n^SPLR: 2,\"23101\"\r\n\r\nOK\r\n"},
      {"clear then read", {"AT^SPLW=1", "AT^SPLR=1"}, "\r\nOK\r\n"},
      {"a code that is no network",
       {"AT^SPLW=2,\"2310\""},
       "\r\n+CME ERROR: operation not allowed\r\n"},
      {"barring query without a class", {"AT+CLCK=\"OI\",2"}, "\r\n+CLCK: 1,1\r\n\r\nOK\r\n"},
      {"nothing barred for data", {"AT+CLCK=\"AO\",2,,2"}, "\r\n+CLCK: 0,2\r\n\r\nOK\r\n"},
      {"one outgoing barring replaces another",
       {"AT+CLCK=\"AO\",1,\"0000\",1", "AT+CLCK=\"OI\",2,,1"},
       "\r\n+CLCK: 0,1\r\n\r\nOK\r\n"},
      {"all barrings lifted",
       {"AT+CLCK=\"AB\",0,\"0000\"", "AT+CLCK=\"OI\",2"},
       "\r\n+CLCK: 0,7\r\n\r\nOK\r\n"},
      {"groups only lift",
       {"AT+CLCK=\"AG\",1,\"0000\""},
       "\r\n+CME ERROR: operation not supported\r\n"},
      {"wrong barring code",
       {"AT+CLCK=\"AI\",1,\"1111\",1"},
       "\r\n+CME ERROR: incorrect password\r\n"},
      {"unknown facility", {"AT+CLCK=\"ZZ\",2"}, "\r\n+CME ERROR: operation not supported\r\n"},
      {"forwarding without a class",
       {"AT+CCFC=1,2"},
       "\r\n+CCFC: 1,1,\"+421905000111\",145\r\n\r\nOK\r\n"},
      {"registered but off", {"AT+CCFC=2,2,,,1"}, "\r\n+CCFC: 0,1\r\n\r\nOK\r\n"},
      {"registration needs a number", {"AT+CCFC=0,3"}, "\r\n+CME ERROR: operation not allowed\r\n"},
      {"no-reply time out of range",
       {"AT+CCFC=2,3,0905,,1,31"},
       "\r\n+CME ERROR: operation not allowed\r\n"},
      {"erase all conditional", {"AT+CCFC=5,4", "AT+CCFC=1,2,,,1"}, "\r\n+CCFC: 0,1\r\n\r\nOK\r\n"},
      {"clock", {"AT+CCLK?"}, "\r\n+CCLK: \"05/06/14,10:30:00\"\r\n\r\nOK\r\n"},
      {"a date that does not exist",
       {"AT+CCLK=\"03/02/29,10:00:00\""},
       "\r\n+CME ERROR: operation not allowed\r\n"},
      {"a leap day",
       {"AT+CCLK=\"04/02/29,23:59:59\"", "AT+CCLK?"},
       "\r\n+CCLK: \"04/02/29,23:59:59\"\r\n\r\nOK\r\n"},
      {"language", {"AT^SLNG?"}, "\r\n^SLNG: 107\r\n\r\nOK\r\n"},
      {"ringer ranges", {"AT^SRTC=?"}, "\r\n^SRTC: (1-42),(0-5)\r\n\r\nOK\r\n"},
      {"ringer", {"AT^SRTC?"}, "\r\n^SRTC: 3,4,0\r\n\r\nOK\r\n"},
      {"a tone past the last", {"AT^SRTC=43,1"}, "\r\n+CME ERROR: operation not allowed\r\n"},
      {"alert mode out of range", {"AT+CALM=3"}, "\r\n+CME ERROR: operation not allowed\r\n"},
      {"switching off", {"AT^SMSO"}, "\r\n^SMSO: MS OFF\r\n\r\nOK\r\n"},
      {"silent after switching off", {"AT^SMSO", "AT"}, ""},
      {"voice call", {"ATD0905 123 456;"}, "\r\nOK\r\n"},
      {"a data call finds no modem", {"ATD0905123456"}, "\r\nNO CARRIER\r\n"},
      {"a second command in the dial string", {"ATD0905;+CPBW=1"}, "\r\nERROR\r\n"},
      {"hang up without a call", {"AT+CHUP"}, "\r\nOK\r\n"},
      {"dialled numbers deleted", {"AT^SDLD"}, "\r\nOK\r\n"},
      {"the phone's dialled numbers are gone",
       {"AT^SDLD", "AT+CPBS=\"DC\"", "AT+CPBS?"},
       "\r\n+CPBS: \"DC\",0,10\r\n\r\nOK\r\n"},
      {"the SIM's dialled numbers are gone",
       {"AT^SDLD", "AT+CPBS=\"LD\"", "AT+CPBS?"},
       "\r\n+CPBS: \"LD\",0,10\r\n\r\nOK\r\n"},
      {"received calls stay",
       {"AT^SDLD", "AT+CPBS=\"RC\"", "AT+CPBS?"},
       "\r\n+CPBS: \"RC\",2,10\r\n\r\nOK\r\n"},
  };
  for (const Case& c : cases) {
    const std::string reply = Answer(DefaultScenario(), c.lines);
    if (c.reply == nullptr) {
      EXPECT_TRUE(reply.starts_with("\r\n+COPN: \"23001\",\"CZ PAEGAS\"\r\n")) << "row: " << c.name;
      EXPECT_TRUE(reply.ends_with("\r\nOK\r\n")) << "row: " << c.name;
    } else {
      EXPECT_EQ(reply, c.reply) << "row: " << c.name;
    }
  }
}

TEST(SettingsFamilies, MakersCommandsOffAnswerError) {
  Scenario scenario = DefaultScenario();
  scenario.faults.maker_commands = false;
  for (const char* line :
       {"AT^SPLR=?", "AT^SPLW=1", "AT^SLNG?", "AT^SRTC?", "AT^SMSO", "AT^SDLD"}) {
    EXPECT_EQ(Answer(scenario, {line}), "\r\nERROR\r\n") << "row: " << line;
  }
  EXPECT_EQ(Answer(scenario, {"AT+CRSL?"}), "\r\n+CRSL: 4\r\n\r\nOK\r\n");
}

TEST(SettingsFamilies, TheSearchTakesItsTime) {
  Scenario scenario = DefaultScenario();
  scenario.phone.operators.search_ms = 2500;
  PhoneBench bench(scenario);
  bench.Say("ATE0\r");
  EXPECT_EQ(bench.Say("AT+COPS=?\r", 1000), "");
  EXPECT_EQ(bench.Say("", 3499), "");
  EXPECT_EQ(bench.Say("", 3500),
            "\r\n+COPS: (2,\"EUROTEL - SK\",,\"23102\"),(1,\"Orange SK\",,\"23101\"),"
            "(3,\"EUROTEL - CZ\",,\"23002\"),,(0,1,3,4),(0,2)\r\n\r\nOK\r\n");
}

TEST(SettingsFamilies, AWrongPinInALockChangeCountsDown) {
  PhoneBench bench(DefaultScenario());
  bench.Say("ATE0\r");
  for (int i = 0; i < 3; ++i) bench.Say("AT+CLCK=\"SC\",1,\"0000\"\r");
  EXPECT_EQ(bench.state.data.sim.pin_tries, 0);
  EXPECT_EQ(bench.Say("AT+CPIN?\r"), "\r\n+CPIN: SIM PUK\r\n\r\nOK\r\n");
}

TEST(PhoneClock, TextsAndSeconds) {
  EXPECT_EQ(ParseClock("00/01/01,00:00:00"), 0);
  EXPECT_EQ(ParseClock("00/01/02,00:00:01"), 86401);
  EXPECT_EQ(ParseClock("04/03/05,09:07:03+04"), ParseClock("04/03/05,09:07:03"));
  for (const char* bad : {"04/13/05,09:07:03", "04/03/05 09:07:03", "04/03/05,24:00:00",
                          "4/03/05,09:07:03", "", "04/03/05,09:07:03+x"}) {
    EXPECT_FALSE(ParseClock(bad)) << "row: " << bad;
  }
  for (const char* text : {"00/01/01,00:00:00", "04/02/29,12:34:56", "99/12/31,23:59:59"}) {
    EXPECT_EQ(ClockText(*ParseClock(text)), text);
  }
  EXPECT_EQ(ClockText(kClockSeconds - 1), "99/12/31,23:59:59");
}

TEST(SettingsScenario, KeysRoundTripAndAreChecked) {
  Scenario scenario = DefaultScenario();
  scenario.phone.settings.language = 32;
  scenario.phone.operators.preferred = {{2, "23101"}};
  std::string error;
  const auto back = ParseScenario(ScenarioToJson(scenario), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->phone.settings.language, 32);
  ASSERT_EQ(back->phone.operators.preferred.size(), 1u);
  EXPECT_EQ(back->phone.operators.preferred[0].code, "23101");
  EXPECT_EQ(back->phone.settings.forwarding.size(), scenario.phone.settings.forwarding.size());

  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"settings": {"clock": "05/02/30,10:00:00"}})", "settings.clock"},
      {R"({"operators": {"preferred": [{"position": 3, "code": "23101"},
                                       {"position": 3, "code": "23102"}]}})",
       "operators.preferred[1].position"},
      {R"({"operators": {"known": [{"code": "2310", "name": "x"}]}})", "operators.known[0].code"},
      {R"({"settings": {"forwarding": [{"reason": 1, "class": 3, "number": "1"}]}})",
       "settings.forwarding[0].class"},
      {R"({"settings": {"locks": {"barrings": [{"facility": "AB", "classes": 1}]}}})",
       "settings.locks.barrings[0].facility"},
      {R"({"settings": {"volume": 6}})", "settings.volume"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_FALSE(ParseScenario(c.json, &problem)) << "row: " << c.json;
    EXPECT_NE(problem.find(c.message), std::string::npos)
        << "row: " << c.json << " said " << problem;
  }
}

}  // namespace
}  // namespace phonesim
