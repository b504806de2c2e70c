#include "services/networks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/scripted_port.h"
#include "test_links.h"
#include "texts/countries.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using Strings = std::vector<std::string>;
using Order = OperatorList::Order;

std::vector<int32_t> Codes(const OperatorList& list) {
  std::vector<int32_t> codes;
  for (const OperatorEntry& e : list.entries()) codes.push_back(e.code);
  return codes;
}

std::vector<int> Positions(const OperatorList& list) {
  std::vector<int> positions;
  for (const OperatorEntry& e : list.entries()) positions.push_back(e.status);
  return positions;
}

TEST(OperatorList, NetworksByCountryThenCodeEachCodeOnce) {
  OperatorList list(Order::kByCountry);
  // Slovensko, Česká republika, Maďarsko, and a country the table does not know.
  for (int32_t code : {23102, 23002, 21630, 23101, 99901, 23001}) {
    EXPECT_TRUE(list.Insert({0, 0, "n", code})) << code;
  }
  EXPECT_FALSE(list.Insert({1, 0, "another name", 23002})) << "a code already there";
  std::vector<int32_t> expected = {23102, 23002, 21630, 23101, 99901, 23001};
  std::sort(expected.begin(), expected.end(),
            [](int32_t a, int32_t b) { return CompareNetworksByCountry(a, b) < 0; });
  EXPECT_EQ(Codes(list), expected);
  EXPECT_EQ(list.size(), 6u);
  // The two Czech networks stand together, in code order.
  const auto at = std::find(expected.begin(), expected.end(), 23001);
  ASSERT_NE(at + 1, expected.end());
  EXPECT_EQ(*(at + 1), 23002);
  EXPECT_EQ(CountryName(99901), "Neznámy štát"_cp);
  EXPECT_EQ(list[static_cast<std::size_t>(list.Find(23002))].name, "n");
  EXPECT_EQ(list.Find(26201), -1);
}

TEST(OperatorList, PreferredByPositionEachPositionOnce) {
  OperatorList list(Order::kByPosition);
  EXPECT_TRUE(list.Insert({7, 0, "", 23201}));
  EXPECT_TRUE(list.Insert({1, 0, "", 23002}));
  EXPECT_TRUE(list.Insert({3, 0, "", 23002})) << "the same network at two positions";
  EXPECT_FALSE(list.Insert({3, 0, "", 21630})) << "a position already there";
  EXPECT_EQ(Positions(list), (std::vector<int>{1, 3, 7}));
  EXPECT_EQ(FirstFreePosition(list), 2);
  ASSERT_NE(FindPreferred(list, 7), nullptr);
  EXPECT_EQ(FindPreferred(list, 7)->code, 23201);
  EXPECT_EQ(FindPreferred(list, 2), nullptr);

  const OperatorEntry taken = list.Take(0);
  EXPECT_EQ(taken.status, 1);
  EXPECT_EQ(FirstFreePosition(list), 1);
  EXPECT_TRUE(list.Insert({1, 0, "", 26002})) << "a taken position is free again";
  EXPECT_EQ(Positions(list), (std::vector<int>{1, 3, 7}));
  EXPECT_EQ(list.Take(99).code, 0) << "a position past the end takes nothing";
  EXPECT_EQ(list.size(), 3u);
}

TEST(OperatorList, FirstFreePositionSkipsAFullRun) {
  OperatorList list(Order::kByPosition);
  EXPECT_EQ(FirstFreePosition(list), 1);
  for (int16_t p : {2, 1, 3, 5}) list.Insert({p, 0, "", 23101});
  EXPECT_EQ(FirstFreePosition(list), 4);
}

TEST(OperatorList, HoldsAtMost15000InOrder) {
  std::vector<int32_t> codes;
  for (int32_t c = 20000; c < 20000 + 15001; ++c) codes.push_back(c);
  std::shuffle(codes.begin(), codes.end(), std::mt19937(5));
  OperatorList list(Order::kByCountry);
  int refused = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (!list.Insert({0, 0, "", codes[i]})) ++refused;
    if (i == 7000) {
      EXPECT_GE(list.Find(codes[3]), 0) << "a look between inserts settles the list";
    }
  }
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(list.size(), OperatorList::kMaxEntries);
  const std::vector<OperatorEntry>& entries = list.entries();
  EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                             [](const OperatorEntry& a, const OperatorEntry& b) {
                               return CompareNetworksByCountry(a.code, b.code) < 0;
                             }));
  EXPECT_EQ(list.Find(codes.back()), -1) << "the refused one is not there";
  EXPECT_GE(list.Find(codes.front()), 0);
}

// A link over a scripted phone, for the readers' parsing of raw answers.
class NetworksFromRawReplies : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(link.Open("/dev/ttyS0", 19200));
    link.SetPhoneFound(true);
    link.SetExtendedCommands(true);
  }
  testing::FakeClock clock;
  testing::ScriptedPort port{clock};
  testing::RecordingUserInterface ui{port};
  PhoneLink link{port, clock, ui};
  NetworkLists lists;
};

TEST_F(NetworksFromRawReplies, SearchTakesTheNetworkGroupsAndStopsAtTheModes) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<int32_t> codes;
  } cases[] = {
      {"two networks, then modes and formats",
       "+COPS: (2,\"EUROTEL - CZ\",,\"23002\"),(1,\"PAEGAS-CZ\",,\"23001\"),,(0,1,3,4),(0,2)",
       {23001, 23002}},
      {"no network found", "+COPS: ,,(0,1,3,4),(0,2)", {}},
      {"the same network twice", "+COPS: (1,\"A\",,\"23101\"),(3,\"B\",,\"23101\")", {23101}},
      {"empty answer", "", {}},
  };
  for (const Case& c : cases) {
    const std::string framed = c.body.empty() ? "" : "\r\n" + c.body + "\r\n";
    port.Answer("AT+COPS=?", {{0, framed + "\r\nOK\r\n"}}, 1);
    ReadAvailableNetworks(link, kDefaultAvailNetsTimeOut, lists);
    ASSERT_TRUE(lists.available) << "row: " << c.name;
    EXPECT_EQ(Codes(*lists.available), c.codes) << "row: " << c.name;
  }
}

TEST_F(NetworksFromRawReplies, SearchKeepsStatusNameAndShortNameAsNumber) {
  port.AnswerOk("AT+COPS=?",
                "+COPS: (2,\"EUROTEL - SK with a name longer than 32\",\"12\",\"23102\"),,(0,1)");
  ReadAvailableNetworks(link, kDefaultAvailNetsTimeOut, lists);
  ASSERT_EQ(lists.available->size(), 1u);
  const OperatorEntry& e = (*lists.available)[0];
  EXPECT_EQ(e.status, kNetworkCurrent);
  EXPECT_EQ(e.name, "EUROTEL - SK with a name longer ");
  EXPECT_EQ(e.name.size(), kOperatorNameMax);
  EXPECT_EQ(e.aux, 12);
  EXPECT_EQ(e.code, 23102);
}

TEST_F(NetworksFromRawReplies, SearchWaitsAvailNetsTimeOutAndKeepsWhatCameBeforeATimeOut) {
  // The groups come after 20 s of searching; then the phone falls silent.
  port.Answer("AT+COPS=?", {{20000, "\r\n+COPS: (2,\"EUROTEL - SK\",,\"23102\"),(1,\"Orange\""},
                            {0, ",,\"23101\"),"}});
  link.SetReplyTimeout(750);
  const int64_t start = clock.NowMs();
  ReadAvailableNetworks(link, kDefaultAvailNetsTimeOut, lists);
  EXPECT_GE(clock.NowMs() - start, 20000 + 30000) << "silence of AvailNetsTimeOut ends it";
  EXPECT_LT(clock.NowMs() - start, 20000 + 30000 + 100);
  EXPECT_TRUE(link.TimedOut());
  EXPECT_EQ(link.ReplyTimeout(), 750) << "restored after the search";
  EXPECT_EQ(ui.ErrorTexts(), Strings{"Timeout"});
  EXPECT_EQ(Codes(*lists.available), (std::vector<int32_t>{23101, 23102}));
}

TEST_F(NetworksFromRawReplies, KnownNetworksKeepThePhonesNamesAndAddTheMissingBuiltIns) {
  port.AnswerOk("AT+COPN",
                "+COPN: \"23002\",\"CZ EUROTEL\"\r\n+COPN: \"23101\",\"Orange SK\"\r\n"
                "+COPN: \"23101\",\"Orange again\"");
  ReadKnownNetworks(link, lists);
  ASSERT_TRUE(lists.known);
  EXPECT_EQ(Codes(*lists.known), (std::vector<int32_t>{23001, 23002, 23003, 23101}));
  EXPECT_EQ(KnownNetworkName(lists, 23002), "CZ EUROTEL") << "the built-in name is not added";
  EXPECT_EQ(KnownNetworkName(lists, 23001), "PAEGAS-CZ");
  EXPECT_EQ(KnownNetworkName(lists, 23003), "OSKAR - CZ");
  EXPECT_EQ(KnownNetworkName(lists, 23101), "Orange SK") << "the first of two names stays";
  for (const OperatorEntry& e : lists.known->entries()) EXPECT_EQ(e.status, 0);
}

TEST_F(NetworksFromRawReplies, KnownNetworksOfAFailedListAreTheBuiltInsOnly) {
  port.Answer("AT+COPN", {{0, "\r\n+CME ERROR: operation not supported\r\n"}});
  ReadKnownNetworks(link, lists);
  EXPECT_EQ(Codes(*lists.known), (std::vector<int32_t>{23001, 23002, 23003}));
}

TEST_F(NetworksFromRawReplies, PreferredReadsTheRangeAndNamesFromTheKnownList) {
  port.AnswerOk("AT+COPN", "+COPN: \"23101\",\"Orange SK\"");
  port.AnswerOk("AT^SPLR=?", "^SPLR: (1-30)");
  port.AnswerOk("AT^SPLR=1,30", "^SPLR: 1,\"23101\"\r\n^SPLR: 3,\"29340\"\r\n^SPLR: 4,\"0\"");
  EXPECT_EQ(ReadKnownNetworks(link, lists), ReplyStatus::kOk);
  EXPECT_EQ(ReadPreferredOperators(link, lists), ReplyStatus::kOk);
  EXPECT_EQ(port.lines, (Strings{"AT+COPN", "AT^SPLR=?", "AT^SPLR=1,30"}));
  ASSERT_TRUE(lists.preferred);
  EXPECT_EQ(Positions(*lists.preferred), (std::vector<int>{1, 3}));
  EXPECT_EQ((*lists.preferred)[0].name, "Orange SK");
  EXPECT_EQ((*lists.preferred)[1].name, "") << "a code the known list lacks has no name";
  EXPECT_EQ((*lists.preferred)[1].code, 29340);
}

TEST_F(NetworksFromRawReplies, NoListWithoutThePhoneOrTheMakersCommands) {
  link.SetExtendedCommands(false);
  EXPECT_EQ(ReadPreferredOperators(link, lists), ReplyStatus::kError) << "the phone cannot list";
  lists.preferred.emplace(Order::kByPosition);
  WritePreferredOperators(link, lists);
  link.SetExtendedCommands(true);
  link.SetPhoneFound(false);
  EXPECT_EQ(ReadAvailableNetworks(link, kDefaultAvailNetsTimeOut, lists), ReplyStatus::kDeviceLost);
  EXPECT_EQ(ReadKnownNetworks(link, lists), ReplyStatus::kDeviceLost);
  EXPECT_TRUE(port.lines.empty());
  EXPECT_FALSE(lists.available);
  EXPECT_FALSE(lists.known);
  EXPECT_EQ(lists.preferred->size(), 0u) << "left as it was";
}

TEST(NetworksOnTheSimulatedPhone, WritingPositionsOneAndThreeToA30PositionSim) {
  testing::SimulatedPhone sim;
  ASSERT_TRUE(sim.connection.Connect());
  NetworkLists lists;
  lists.preferred.emplace(Order::kByPosition);
  lists.preferred->Insert({3, 0, "", 21630});
  lists.preferred->Insert({1, 0, "", 23101});
  sim.ClearLines();
  WritePreferredOperators(sim.link, lists);
  const Strings lines = sim.Lines();
  ASSERT_EQ(lines.size(), 31u) << "the range test and one command per position";
  EXPECT_EQ(lines[0], "AT^SPLW=?");
  EXPECT_EQ(lines[1], "AT^SPLW=1,\"23101\"");
  EXPECT_EQ(lines[2], "AT^SPLW=2");
  EXPECT_EQ(lines[3], "AT^SPLW=3,\"21630\"");
  EXPECT_EQ(lines[30], "AT^SPLW=30");
  EXPECT_EQ(std::count_if(lines.begin() + 1, lines.end(),
                          [](const std::string& l) { return l.find(',') == std::string::npos; }),
            28);
  EXPECT_TRUE(sim.ui.boxes.empty());

  // Read back: the SIM holds exactly what was written.
  NetworkLists again;
  ReadKnownNetworks(sim.link, again);
  ReadPreferredOperators(sim.link, again);
  ASSERT_TRUE(again.preferred);
  EXPECT_EQ(
      again.preferred->entries(),
      lists.preferred->entries().size() == 2
          ? (std::vector<OperatorEntry>{{1, 0, "Orange SK", 23101}, {3, 0, "H WESTEL 900", 21630}})
          : std::vector<OperatorEntry>{});
}

TEST(NetworksOnTheSimulatedPhone, TheViewsRoadsReadOnceEach) {
  testing::SimulatedPhone sim;
  NetworkLists lists;
  EnsureAvailableNetworks(sim.connection, kDefaultAvailNetsTimeOut, lists);
  ASSERT_TRUE(lists.available);
  EXPECT_EQ(Codes(*lists.available), (std::vector<int32_t>{23002, 23101, 23102}))
      << "Česká republika before Slovensko";
  EXPECT_EQ((*lists.available)[0].status, kNetworkForbidden);
  EXPECT_TRUE(sim.ui.ErrorTexts().empty()) << "the search's seconds are within its time-out";

  sim.ClearLines();
  EnsureKnownNetworks(sim.connection, lists);
  Strings lines = sim.Lines();
  EXPECT_EQ(lines, (Strings{"AT+COPN", "AT^SPLR=?", "AT^SPLR=1,30"})) << "known first";
  ASSERT_TRUE(lists.known);
  EXPECT_EQ(KnownNetworkName(lists, 23002), "CZ EUROTEL");
  EXPECT_EQ(KnownNetworkName(lists, 23003), "OSKAR - CZ");
  ASSERT_TRUE(lists.preferred);
  EXPECT_EQ(Positions(*lists.preferred), (std::vector<int>{1, 3, 4, 7, 9}));
  EXPECT_EQ(FindPreferred(*lists.preferred, 9)->name, "");
  EXPECT_EQ(FirstFreePosition(*lists.preferred), 2);
  EXPECT_FALSE(sim.connection.BusyBoxShown());

  sim.ClearLines();
  EnsureAvailableNetworks(sim.connection, kDefaultAvailNetsTimeOut, lists);
  EnsureKnownNetworks(sim.connection, lists);
  EXPECT_TRUE(sim.Lines().empty());

  lists.Clear();  // the reload
  EnsureKnownNetworks(sim.connection, lists);
  EXPECT_TRUE(lists.known && lists.preferred);
  EXPECT_FALSE(lists.available);
}

TEST(NetworksOnTheSimulatedPhone, WithoutTheMakersCommandsNoPreferredList) {
  testing::SimulatedPhone sim(testing::WithoutMakerCommands());
  NetworkLists lists;
  EnsureKnownNetworks(sim.connection, lists);
  EXPECT_TRUE(lists.known);
  EXPECT_FALSE(lists.preferred);
  for (const std::string& line : sim.Lines()) {
    EXPECT_EQ(line.find("SPL"), std::string::npos) << line;
  }
}

TEST(NetworkCodeInText, TheLastRunOfExactlyFiveDigits) {
  struct Case {
    const char* text;
    int32_t code;
  } cases[] = {
      {"Slovensko <Orange SK> 23101", 23101},
      {"1234567 23101", 23101},
      {"123456", 0},
      {"23101", 23101},
      {"23101 <EUROTEL> 123", 23101},
      {"12345678901234567", 0},
      {"code 26201x", 26201},
      {"<no digits>", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NetworkCodeInText(c.text), c.code) << "row: " << c.text;
}

TEST(NetworksView, AnAvailableNetworksIconTellsItsStatus) {
  const std::pair<int, std::string_view> cases[] = {
      {0, "tbOPER_UNKNOWN"},
      {1, "tbOPER_USEFUL"},
      {2, "tbOPER_USED"},
      {3, "tbOPER_PROHIBITED"},
      {4, ""},
      {-1, ""},
  };
  for (const auto& [status, icon] : cases) {
    EXPECT_EQ(AvailableNetworkIcon(status), icon) << "row: " << status;
  }
}

TEST(ExportNetworks, PreferredEntriesOneLineEach) {
  NetworkLists lists;
  EXPECT_EQ(ExportNetworks(lists), "") << "without a preferred list the file stays empty";
  lists.preferred.emplace(Order::kByPosition);
  lists.preferred->Insert({9, 0, "", 29340});
  lists.preferred->Insert({3, 0, "Orange SK", 23101});
  EXPECT_EQ(ExportNetworks(lists),
            "3,\"Orange SK\",\"Slovensko\",23101\r\n"
            "9,\"\",\"" +
                std::string(CountryName(29340)) + "\",29340\r\n");
}

}  // namespace
}  // namespace tavoli
