#include "services/dialling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_links.h"

namespace tavoli {
namespace {

using Strings = std::vector<std::string>;

TEST(Dial, KeepsTheBlanksAndWaitsEightSeconds) {
  testing::ScriptedLink s;
  s.port.Answer("ATD0905 123;", {{7900, "\r\nOK\r\n"}});
  EXPECT_TRUE(Dial(s.link, "0905 123"));
  EXPECT_EQ(s.port.lines, Strings{"ATD0905 123;"});
  EXPECT_EQ(s.link.ReplyTimeout(), PhoneLink::kDefaultReplyTimeout) << "restored";

  s.port.AnswerOk("AT+CHUP");
  EXPECT_TRUE(HangUp(s.link));
  EXPECT_EQ(s.port.lines.back(), "AT+CHUP");
}

TEST(Dial, RefusesAnythingButDialCharacters) {
  struct Case {
    const char* name;
    const char* number;
    bool sent;
  } cases[] = {
      {"digits", "0905123456", true},
      {"international, star and hash", "+421*31#", true},
      {"pause and wait", "0905,123p4w5P6W7", true},
      {"a second command", "0905;+CPBW=1", false},
      {"a quote", "0905\"", false},
      {"a line end", "0905\r+CPBW=1", false},
      {"letters", "0905ABC", false},
      {"a tab inside", "0905\t123", false},
      {"cp1250 letters", "0905\xE1", false},
  };
  for (const Case& c : cases) {
    testing::ScriptedLink s;
    s.port.AnswerOk("ATD" + std::string(c.number) + ";");
    EXPECT_EQ(Dial(s.link, c.number), c.sent) << "row: " << c.name;
    EXPECT_EQ(s.port.lines.size(), c.sent ? 1u : 0u) << "row: " << c.name;
    EXPECT_EQ(s.ui.ErrorTexts(), c.sent ? Strings{} : Strings{std::string(kDialCharactersText)})
        << "row: " << c.name;
  }
  testing::ScriptedLink s;
  EXPECT_FALSE(Dial(s.link, ""));
  EXPECT_TRUE(s.port.lines.empty());
}

TEST(TrimDialNumber, BlanksAndTabsInFrontBlanksBehindAtMost64) {
  EXPECT_EQ(TrimDialNumber(" \t 0905 123  "), "0905 123");
  EXPECT_EQ(TrimDialNumber("0905\t"), "0905\t") << "a trailing tab stays (and is refused)";
  EXPECT_EQ(TrimDialNumber(" \t "), "");
  EXPECT_EQ(TrimDialNumber(std::string(70, '1')), std::string(64, '1'));
}

TEST(ChooseDialNumber, TheFirstSourceThatExists) {
  using Item = DialSelection::CalendarItem;
  struct Case {
    const char* name;
    DialSelection selection;
    bool connects;
    std::optional<std::string> typed;
    std::optional<std::string> number;
    bool asked;
  } cases[] = {
      {"phonebook entry first",
       {" 0905 1 ", "0911", Item{4, "0944"}},
       true,
       "0999",
       "0905 1",
       false},
      {"then the message", {std::nullopt, "0911", Item{4, "0944"}}, true, "0999", "0911", false},
      {"then a calendar call",
       {std::nullopt, std::nullopt, Item{4, "0944"}},
       true,
       "0999",
       "0944",
       false},
      {"a calendar entry that is no call asks",
       {std::nullopt, std::nullopt, Item{3, "0944"}},
       true,
       "0999",
       "0999",
       true},
      {"nothing selected asks", {}, true, " 0999", "0999", true},
      {"cancelled input box", {}, true, std::nullopt, std::nullopt, true},
      {"empty once trimmed", {"  "}, true, "0999", std::nullopt, false},
      {"no connection: no number and no box", {}, false, "0999", std::nullopt, false},
      {"no connection for a selected entry", {"0905"}, false, "0999", std::nullopt, false},
  };
  for (const Case& c : cases) {
    int connects = 0;
    bool asked = false;
    const auto number = ChooseDialNumber(
        c.selection,
        [&] {
          ++connects;
          return c.connects;
        },
        [&] {
          asked = true;
          EXPECT_EQ(connects, 1) << "the link comes up before the input box";
          return c.typed;
        });
    EXPECT_EQ(number, c.number) << "row: " << c.name;
    EXPECT_EQ(asked, c.asked) << "row: " << c.name;
    EXPECT_EQ(connects, 1) << "row: " << c.name;
  }
}

TEST(DialOnTheSimulatedPhone, CallAndHangUpInsideTheBusyBox) {
  testing::SimulatedPhone sim;
  ASSERT_TRUE(sim.connection.Connect());
  sim.ClearLines();
  sim.ui.busy.clear();
  EXPECT_TRUE(DialNumber(sim.connection, "  0905 123 456 "));
  EXPECT_EQ(sim.Lines(), Strings{"ATD0905 123 456;"});
  ASSERT_EQ(sim.ui.busy.size(), 2u);
  EXPECT_FALSE(sim.connection.BusyBoxShown());
  EXPECT_FALSE(DialNumber(sim.connection, "0911")) << "one call at a time";
  EXPECT_TRUE(HangUp(sim.link));
  EXPECT_TRUE(DialNumber(sim.connection, "0911"));
  sim.ClearLines();
  EXPECT_FALSE(DialNumber(sim.connection, "   "));
  EXPECT_TRUE(sim.Lines().empty());
}

}  // namespace
}  // namespace tavoli
