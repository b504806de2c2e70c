#include "services/phone_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_links.h"
#include "texts/message_text.h"
#include "texts/name_tables.h"

namespace tavoli {
namespace {

using Strings = std::vector<std::string>;

TEST(ClockText, TwoDigitsEachModulo100) {
  EXPECT_EQ(ClockText({2004, 3, 5, 9, 7, 3}), "04/03/05,09:07:03");
  EXPECT_EQ(ClockText({2104, 12, 31, 23, 59, 59}), "04/12/31,23:59:59");
  EXPECT_EQ(ClockText({1999, 1, 1, 0, 0, 0}), "99/01/01,00:00:00");
}

TEST(SetClock, SendsTheQuotedTextAndWantsOk) {
  testing::ScriptedLink s;
  s.port.AnswerOk("AT+CCLK=\"04/03/05,09:07:03\"");
  EXPECT_TRUE(SetClock(s.link, {2004, 3, 5, 9, 7, 3}));
  s.link.SetPhoneFound(false);
  EXPECT_FALSE(SetClock(s.link, {2004, 3, 5, 9, 7, 3})) << "no phone, no clock set";
  EXPECT_EQ(s.port.lines, Strings{"AT+CCLK=\"04/03/05,09:07:03\""});
}

TEST(Ringer, WithTheMakersCommands) {
  testing::ScriptedLink s;
  s.port.AnswerOk("AT^SRTC=?", "^SRTC: (1-42),(0-5)");
  s.port.AnswerOk("AT^SRTC?", "^SRTC: 3,4,1");
  s.port.AnswerOk("AT^SRTC=7,2");
  s.port.AnswerOk("AT^SRTC");
  const RingerRanges ranges = ReadRingerRanges(s.link);
  EXPECT_EQ(ranges.tone.first, 1);
  EXPECT_EQ(ranges.tone.last, 42);
  EXPECT_EQ(ranges.volume.first, 0);
  EXPECT_EQ(ranges.volume.last, 5);
  const RingerState state = ReadRinger(s.link);
  EXPECT_EQ(state.tone, 3);
  EXPECT_EQ(state.volume, 4);
  EXPECT_TRUE(state.playing);
  SetRinger(s.link, 7, 2);
  RingToneTest(s.link);
  EXPECT_EQ(s.port.lines, (Strings{"AT^SRTC=?", "AT^SRTC?", "AT^SRTC=7,2", "AT^SRTC"}));
}

TEST(Ringer, WithoutThemTheStandardVolume) {
  testing::ScriptedLink s;
  s.link.SetExtendedCommands(false);
  s.port.AnswerOk("AT+CRSL=?", "+CRSL: (0-4)");
  s.port.AnswerOk("AT+CRSL?", "+CRSL: 3");
  s.port.AnswerOk("AT+CRSL=2");
  const RingerRanges ranges = ReadRingerRanges(s.link);
  EXPECT_EQ(ranges.tone.first, 0);
  EXPECT_EQ(ranges.tone.last, 0);
  EXPECT_EQ(ranges.volume.last, 4);
  const RingerState state = ReadRinger(s.link);
  EXPECT_EQ(state.tone, 0);
  EXPECT_EQ(state.volume, 3);
  EXPECT_FALSE(state.playing);
  SetRinger(s.link, 7, 2);
  RingToneTest(s.link);
  EXPECT_EQ(s.port.lines, (Strings{"AT+CRSL=?", "AT+CRSL?", "AT+CRSL=2"}));
}

TEST(SmallSettings, FirstNumberOfTheFirstLine) {
  testing::ScriptedLink s;
  s.port.AnswerOk("AT+CVIB?", "+CVIB: 1");
  s.port.AnswerOk("AT+CMUT?", "+CMUT: 0");
  s.port.AnswerOk("AT+CALM?", "+CALM: 2");
  EXPECT_EQ(ReadVibration(s.link), 1);
  EXPECT_EQ(ReadMute(s.link), 0);
  EXPECT_EQ(ReadAlertMode(s.link), 2);
  SetVibration(s.link, 0);
  SetMute(s.link, 1);
  SetAlertMode(s.link, 1);
  EXPECT_EQ(s.port.lines,
            (Strings{"AT+CVIB?", "AT+CMUT?", "AT+CALM?", "AT+CVIB=0", "AT+CMUT=1", "AT+CALM=1"}));
}

TEST(MakersCommands, NotSentWithoutThem) {
  testing::ScriptedLink s;
  s.link.SetExtendedCommands(false);
  EXPECT_TRUE(DeleteDialledNumbers(s.link)) << "the calls list is emptied all the same";
  EXPECT_EQ(ReadLanguage(s.link).value, 0);
  EXPECT_FALSE(SwitchOff(s.link));
  EXPECT_FALSE(SetLanguage(s.link, 107));
  EXPECT_TRUE(s.port.lines.empty());
  EXPECT_EQ(s.ui.ErrorTexts(), Strings{std::string(MessageText(11))});
}

TEST(DeleteDialledNumbers, WantsOk) {
  testing::ScriptedLink s;
  s.port.AnswerOk("AT^SDLD");
  EXPECT_TRUE(DeleteDialledNumbers(s.link));
  EXPECT_EQ(s.port.lines, Strings{"AT^SDLD"});
  testing::ScriptedLink refused;
  refused.port.Answer("AT^SDLD", {{0, "\r\nERROR\r\n"}});
  EXPECT_FALSE(DeleteDialledNumbers(refused.link));
}

TEST(LanguageChoice, ListsTheNamedCodesWithTheCurrentOneSelected) {
  testing::SimulatedPhone sim;  // the phone speaks Slovak (107)
  ASSERT_TRUE(sim.connection.Connect());
  sim.ClearLines();
  LanguageChoice choice(sim.link);
  EXPECT_EQ(sim.Lines(), Strings{"AT^SLNG?"});
  ASSERT_FALSE(choice.codes().empty());
  EXPECT_EQ(choice.current_code(), 107);
  EXPECT_EQ(choice.codes()[static_cast<std::size_t>(choice.selected_item())], 107);

  sim.ClearLines();
  EXPECT_TRUE(choice.Accept(sim.link));
  EXPECT_TRUE(sim.Lines().empty()) << "OK without a change sends nothing";

  choice.SelectText(LanguageName(32));
  EXPECT_EQ(choice.chosen_code(), 32);
  choice.SelectText("Klingon");
  EXPECT_EQ(choice.chosen_code(), 32) << "a text without a code changes nothing";
  EXPECT_TRUE(choice.Accept(sim.link));
  EXPECT_EQ(sim.Lines(), Strings{"AT^SLNG=32"});
  EXPECT_EQ(ReadLanguage(sim.link).value, 32);
  EXPECT_TRUE(sim.ui.ErrorTexts().empty());
}

TEST(LanguageChoice, ACodeWithoutANameSelectsTheFirstItem) {
  phonesim::Scenario scenario = phonesim::DefaultScenario();
  scenario.phone.settings.language = 99;
  testing::SimulatedPhone sim(scenario);
  ASSERT_TRUE(sim.connection.Connect());
  const LanguageChoice choice(sim.link);
  EXPECT_EQ(choice.current_code(), 99);
  EXPECT_EQ(choice.selected_item(), 0);
  EXPECT_EQ(choice.chosen_code(), 99);
}

TEST(LanguageChoice, WithoutTheMakersCommandsTheFirstLanguage) {
  testing::SimulatedPhone sim(testing::WithoutMakerCommands());
  ASSERT_TRUE(sim.connection.Connect());
  sim.ClearLines();
  LanguageChoice choice(sim.link);
  EXPECT_EQ(choice.selected_item(), 0);
  EXPECT_EQ(choice.codes()[0], 0);
  choice.SelectText(LanguageName(107));
  EXPECT_FALSE(choice.Accept(sim.link));
  EXPECT_TRUE(sim.Lines().empty());
  EXPECT_EQ(sim.ui.ErrorTexts(), Strings{std::string(MessageText(11))});
}

TEST(SetLanguage, AnUnsupportedCodeShowsText11) {
  testing::SimulatedPhone sim;
  ASSERT_TRUE(sim.connection.Connect());
  EXPECT_FALSE(SetLanguage(sim.link, 250));
  const Strings errors = sim.ui.ErrorTexts();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), MessageText(11));
  EXPECT_EQ(ReadLanguage(sim.link).value, 107);
}

TEST(SettingsOnTheSimulatedPhone, ClockRingerAndSwitchingOff) {
  testing::SimulatedPhone sim;
  ASSERT_TRUE(sim.connection.Connect());
  PhoneLink& link = sim.link;
  ASSERT_TRUE(SetClock(link, {2004, 3, 5, 9, 7, 3}));
  sim.clock.Advance(61000);
  EXPECT_EQ(link.Query("AT+CCLK?").line, "\"04/03/05,09:08:04\"") << "the clock runs on";

  const RingerRanges ranges = ReadRingerRanges(link);
  EXPECT_EQ(ranges.tone.last, 42);
  SetRinger(link, 12, 1);
  RingToneTest(link);
  const RingerState state = ReadRinger(link);
  EXPECT_EQ(state.tone, 12);
  EXPECT_EQ(state.volume, 1);
  EXPECT_TRUE(state.playing);
  SetVibration(link, 1);
  EXPECT_EQ(ReadVibration(link), 1);
  EXPECT_TRUE(DeleteDialledNumbers(link));
  EXPECT_TRUE(sim.ui.ErrorTexts().empty());

  EXPECT_TRUE(SwitchOff(link)) << "the phone confirms before it goes quiet";
  link.Query("AT");
  EXPECT_TRUE(link.TimedOut()) << "then it answers no more";
}

}  // namespace
}  // namespace tavoli
