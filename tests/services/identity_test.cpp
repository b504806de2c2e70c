/*
 * Checks how a phone's raw answers become the values and rows shown about it. RegistrationTexts
 * and OperatorTexts are called on lines without their prefix, while BatteryText and SignalText
 * send their command through a PhoneLink on a scripted port. ReadPhoneInfo then runs against a
 * simulated phone and fills a PhoneInfo, whose info_read flag decides whether a later call reads
 * again. InfoRows gets a PhoneInfo filled by hand and turns its two raw lines, registration and
 * operator, into two rows each.
 */
#include "services/identity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_port.h"
#include "test_links.h"
#include "texts/cp1250.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

using Strings = std::vector<std::string>;
using BusyBox = UserInterface::BusyBox;

// The second field picks the state, so "0,1" reads the same as "2,1". A line without a cell keeps
// the labels with nothing after them, and only an empty line gives an empty location. An unknown
// state such as 9 blanks the state but not the cell.
TEST(RegistrationTexts, LocationAndState) {
  struct Case {
    const char* name;
    const char* line;
    std::string_view location;
    std::string_view state;
  } cases[] = {
      {"cell in quotes", "2,1,\"0A1B\",\"3C4D\"", "LAC=0A1B, CI=3C4D", "Registrovaný"_cp},
      {"no cell", "2,0", "LAC=, CI=", "Neregistrovaný"_cp},
      {"roaming", "2,5,\"0B2C\",\"1D2E\"", "LAC=0B2C, CI=1D2E", "Roaming"_cp},
      {"state out of the table", "2,9,\"0A1B\",\"3C4D\"", "LAC=0A1B, CI=3C4D", ""},
      {"empty line", "", "", ""},
      // Captured: the maker's phones give the cell even in mode 0.
      {"captured in mode 0 with LAC and CI", "0,1,\"0A1B\",\"3C4D\"", "LAC=0A1B, CI=3C4D",
       "Registrovaný"_cp},
      {"captured after AT+CREG=2", "2,1,\"0A1B\",\"3C4D\"", "LAC=0A1B, CI=3C4D", "Registrovaný"_cp},
  };
  for (const Case& c : cases) {
    const RegistrationParts parts = RegistrationTexts(c.line);
    EXPECT_EQ(parts.location, c.location) << "row: " << c.name;
    EXPECT_EQ(parts.state, c.state) << "row: " << c.name;
  }
}

// The first field picks the mode text and the third is the name, each on its own: mode 4 has no
// text, yet its name is still returned, and a lone "0" gives a mode without a name.
TEST(OperatorTexts, NameAndSelectionMode) {
  struct Case {
    const char* name;
    const char* line;
    std::string_view op;
    std::string_view mode;
  } cases[] = {
      {"long name, automatic", "0,0,\"EUROTEL - CZ\"", "EUROTEL - CZ", "Automatická"_cp},
      {"numeric, manual", "1,2,\"23102\"", "23102", "Ručná"_cp},
      {"mode 4 has no name", "4,0,\"EUROTEL - CZ\"", "EUROTEL - CZ", ""},
      {"mode only (not registered)", "0", "", "Automatická"_cp},
      {"captured AT+COPS?", "0,0,\"EUROTEL - CZ\"", "EUROTEL - CZ", "Automatická"_cp},
      {"empty line", "", "", ""},
  };
  for (const Case& c : cases) {
    const OperatorParts parts = OperatorTexts(c.line);
    EXPECT_EQ(parts.name, c.op) << "row: " << c.name;
    EXPECT_EQ(parts.mode, c.mode) << "row: " << c.name;
  }
}

// Battery and signal from the phone's raw answers, through the engine.
TEST(StatusTexts, FromRawReplies) {
  // Signal follows -113 + 2 * rssi: 17 gives -79, 0 gives -113 and 31 gives -51. 99 falls outside
  // that scale and shows as "?".
  struct Case {
    const char* name;
    const char* command;
    std::string reply;
    std::string text;
  } cases[] = {
      {"battery", "AT+CBC", "\r\n+CBC: 0,80\r\n\r\nOK\r\n", "80 %"},
      {"battery without comma", "AT+CBC", "\r\n+CBC: 80\r\n\r\nOK\r\n", "80"},
      {"battery error shows as it came", "AT+CBC", "\r\n+CME ERROR: SIM busy\r\n",
       "+CME ERROR: SIM busy"},
      {"rssi 17", "AT+CSQ", "\r\n+CSQ: 17,99\r\n\r\nOK\r\n", "-79dB (-113..-51dB)"},
      {"rssi 0", "AT+CSQ", "\r\n+CSQ: 0,0\r\n\r\nOK\r\n", "-113dB (-113..-51dB)"},
      {"rssi 31", "AT+CSQ", "\r\n+CSQ: 31,99\r\n\r\nOK\r\n", "-51dB (-113..-51dB)"},
      {"rssi 99: unknown", "AT+CSQ", "\r\n+CSQ: 99,99\r\n\r\nOK\r\n", "?"},
      {"a refusal is no weakest signal", "AT+CSQ", "\r\n+CME ERROR: SIM busy\r\n",
       "+CME ERROR: SIM busy"},
      {"no answer at all", "AT+CSQ", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own clock, port and link, so port.lines below holds this row's command and
    // nothing from earlier rows.
    testing::FakeClock clock;
    testing::ScriptedPort port(clock);
    testing::RecordingUserInterface ui(port);
    PhoneLink link(port, clock, ui);
    ASSERT_TRUE(link.Open("/dev/ttyS0", 19200));
    link.SetPhoneFound(true);
    // An empty reply is not scripted at all, so that row tests a phone that stays silent rather
    // than one that sends an empty line.
    if (!c.reply.empty()) port.Answer(c.command, {{0, c.reply}});
    // The command is a const char*, so it is wrapped in a string to compare characters instead of
    // addresses.
    const std::string text =
        std::string(c.command) == "AT+CBC" ? BatteryText(link) : SignalText(link).value;
    EXPECT_EQ(text, c.text) << "row: " << c.name;
    // One command and no more: neither a refusal nor silence may lead to a second try.
    EXPECT_EQ(port.lines, Strings{c.command}) << "row: " << c.name;
  }
}

// Compared as a whole vector with what the phone received, so the order counts as well as the
// content. AT^SCID is left out because it is sent only when the phone has the maker's commands.
const Strings kIdentityCommands = {"AT+CGMI", "AT+CGMM",  "AT+CGMR",  "AT+CGSN", "AT+CBC",
                                   "AT+CSQ",  "AT+CREG?", "AT+COPS?", "AT+CIMI"};

TEST(ReadPhoneInfo, ReadsEveryValueOnceInsideTheBusyBox) {
  testing::SimulatedPhone sim;
  PhoneInfo info;
  // Connecting beforehand lets the commands and busy box events of the connection be cleared, so
  // the checks below see those of ReadPhoneInfo alone.
  ASSERT_TRUE(sim.connection.Connect());
  sim.ClearLines();
  sim.ui.busy.clear();
  ReadPhoneInfo(sim.connection, info);

  Strings expected = kIdentityCommands;
  expected.push_back("AT^SCID");
  EXPECT_EQ(sim.Lines(), expected);
  EXPECT_TRUE(info.info_read);
  EXPECT_EQ(info.maker, "SIEMENS");
  EXPECT_EQ(info.model, "C35i");
  EXPECT_EQ(info.firmware, "52.00");
  EXPECT_EQ(info.imei, "350124001234560");
  EXPECT_EQ(info.battery, "80 %");
  EXPECT_EQ(info.signal, "-79dB (-113..-51dB)");
  // Registration and operator are stored as raw lines and split later by InfoRows, unlike battery
  // and signal, which are stored as finished text.
  EXPECT_EQ(info.registration_line, "2,1,\"0A1B\",\"3C4D\"");
  EXPECT_EQ(info.operator_line, "0,0,\"EUROTEL - SK\"");
  EXPECT_EQ(info.imsi, "231021234567890");
  EXPECT_EQ(info.sim_number, "89421020012345678901");
  // Two events, one shown and one hidden, mean a single box spans all ten commands instead of
  // flashing for each.
  ASSERT_EQ(sim.ui.busy.size(), 2u);
  EXPECT_TRUE(sim.ui.busy[0].shown);
  EXPECT_EQ(sim.ui.busy[0].box, BusyBox::kCommunication);
  EXPECT_FALSE(sim.ui.busy[1].shown);
  EXPECT_FALSE(sim.connection.BusyBoxShown());

  sim.ClearLines();
  ReadPhoneInfo(sim.connection, info);
  EXPECT_TRUE(sim.Lines().empty()) << "the Info view painted twice reads the phone once";

  // Clearing the flag is enough for a full reload; the old values may stay in place.
  info.info_read = false;  // the reload
  ReadPhoneInfo(sim.connection, info);
  EXPECT_EQ(sim.Lines().size(), expected.size());
}

TEST(ReadPhoneInfo, WithoutTheMakersCommandsNoCardNumber) {
  testing::SimulatedPhone sim(testing::WithoutMakerCommands());
  PhoneInfo info;
  // The old number must be wiped even though its command is skipped, or the card number of an
  // earlier reading would remain on view.
  info.sim_number = "left from before";
  ASSERT_TRUE(sim.connection.Connect());
  sim.ClearLines();
  ReadPhoneInfo(sim.connection, info);
  EXPECT_EQ(sim.Lines(), kIdentityCommands) << "AT^SCID is not sent";
  EXPECT_EQ(info.sim_number, "");
  EXPECT_TRUE(info.info_read);
}

TEST(ReadPhoneInfo, AFailedCommandLeavesItsAnswerAndTheRestAreStillRead) {
  phonesim::Scenario scenario = phonesim::DefaultScenario();
  scenario.phone.sim.pin_enabled = true;  // AT+CIMI needs the SIM: it refuses
  scenario.phone.identity.firmware = std::string(100, '7');
  testing::SimulatedPhone sim(scenario);
  PhoneInfo info;
  // No Connect call comes first here: ReadPhoneInfo brings the connection up itself.
  ReadPhoneInfo(sim.connection, info);
  // The refusal text becomes the value, and the reading still counts as done.
  EXPECT_EQ(info.imsi, "+CME ERROR: SIM PIN required");
  EXPECT_EQ(info.firmware, std::string(64, '7')) << "values are cut to 64 characters";
  EXPECT_EQ(info.sim_number, "89421020012345678901") << "the card number reads while locked";
  EXPECT_TRUE(info.info_read);
}

TEST(ReadPhoneInfo, NothingWhenTheConnectionFails) {
  phonesim::Scenario scenario = phonesim::DefaultScenario();
  scenario.faults.silent_after = 0;
  testing::SimulatedPhone sim(scenario);
  PhoneInfo info;
  ReadPhoneInfo(sim.connection, info);
  EXPECT_FALSE(info.info_read);
  EXPECT_EQ(info.maker, "");
  sim.ClearLines();
  // info_read is still false at this point, so that flag is not what keeps the second call from
  // sending commands.
  ReadPhoneInfo(sim.connection, info);
  EXPECT_TRUE(sim.Lines().empty()) << "a failed connection is not tried again by the view";
}

TEST(InfoRows, LabelsAndValuesInPaintOrder) {
  PhoneInfo info;
  info.maker = "SIEMENS";
  info.battery = "80 %";
  info.registration_line = "2,1,\"0A1B\",\"3C4D\"";
  info.operator_line = "0,0,\"EUROTEL - SK\"";
  info.sim_number = "8942";
  const auto rows = InfoRows(info);
  std::vector<int> labels, numbers;
  for (const InfoRow& r : rows) {
    labels.push_back(r.label_message);
    numbers.push_back(r.number);
  }
  // All twelve rows appear although model, firmware and others were left empty; a missing value
  // does not drop its row.
  EXPECT_EQ(labels, (std::vector<int>{114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125}));
  // The state and mode rows carry 0 because each shares its source line with the row above, so the
  // count goes 6, 0, 7, 0, 8.
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 0, 7, 0, 8, 9, 10}));
  EXPECT_EQ(rows[0].icon, "tbInfoMobil");
  EXPECT_EQ(rows[0].value, "SIEMENS");
  EXPECT_EQ(rows[3].icon, "tbInfoBaterie");
  EXPECT_EQ(rows[5].value, "LAC=0A1B, CI=3C4D");
  EXPECT_EQ(rows[6].value, "Registrovaný"_cp);
  EXPECT_EQ(rows[7].value, "EUROTEL - SK");
  EXPECT_EQ(rows[8].value, "Automatická"_cp);
  EXPECT_EQ(rows[11].icon, "tbInfoSIM");
  EXPECT_EQ(rows[11].value, "8942");
  // Ties label 125 to its wording, so a shift in the message numbering shows up here.
  EXPECT_EQ(MessageText(rows[11].label_message), "Číslo SIM karty"_cp);
}

}  // namespace
}  // namespace tavoli
