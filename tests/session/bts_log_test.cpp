// The serving-cell log over the simulated phone: which polls write a line, what the line
// holds, the descriptions in section "BTS", and what happens while the phone is away.
#include "session/bts_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/ini_store.h"
#include "data/settings.h"
#include "link/port_error.h"
#include "sim/phone_state.h"
#include "support/simulated_phone_rig.h"
#include "support/temp_dir.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

const ClockTime kMarch5{2004, 3, 5, 9, 7, 3};

std::vector<std::string> LogLines(const std::string& path) {
  const std::string bytes = testing::ReadFileBytes(path);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

struct BtsRig {
  BtsRig() { SetDataDir(rig.context.settings, dir.path()); }
  testing::TempDir dir;
  testing::SimulatedPhoneRig rig;
  phonesim::Network& network() { return rig.phone.state().data.network; }
};

TEST(BtsLogLine, DateTimeAndRecordText) {
  const BtsSample sample{"EUROTEL - SK", "-79dB (-113..-51dB)", std::string("Registrovaný"_cp),
                         "LAC=0A1F, CI=12C4"};
  EXPECT_EQ(BtsLogLine(sample, "", kMarch5),
            std::string("  5.3.2004  9:07:03 \"EUROTEL - SK,-79dB,") +
                std::string("Registrovaný"_cp) + " ,LAC=0A1F, CI=12C4\"\r\n");
  EXPECT_EQ(BtsLogLine({"O", "?", "", "LAC=1, CI=2"}, "Doma", {2024, 12, 31, 23, 59, 58}),
            "31.12.2024 23:59:58 \"O,, ,LAC=1, CI=2,Doma\"\r\n");
}

TEST(BtsLogLine, CellKeysAndSignals) {
  struct Row {
    const char* cell;
    const char* key;
  };
  for (const Row& row : {Row{"LAC=0A1F, CI=12C4", "0A1F/12C4"}, Row{"LAC=, CI=", ", CI/"},
                         Row{"CI=12C4", "/12C4"}, Row{"LAC=0A1F", "0A1F/"}, Row{"", "/"}}) {
    SCOPED_TRACE(row.cell);
    EXPECT_EQ(CellKey(row.cell), row.key);
  }
  EXPECT_EQ(LoggedSignal("-79dB (-113..-51dB)"), "-79dB");
  EXPECT_EQ(LoggedSignal("?"), "");
  EXPECT_EQ(SignalDbm("-79dB (-113..-51dB)"), -79);
  EXPECT_EQ(SignalDbm("?"), std::nullopt);
  EXPECT_EQ(BtsIntervalSeconds(0), 1);
  EXPECT_EQ(BtsIntervalSeconds(-4), 1);
  EXPECT_EQ(BtsIntervalSeconds(5), 5);
  EXPECT_EQ(BtsIntervalSeconds(66), 65);
  EXPECT_EQ(BtsIntervalSeconds(32767), 65);
}

TEST(BtsLog, ALineOnlyWhenTheCellOrTheSignalChanges) {
  BtsRig t;
  BtsLog log(t.rig.context);
  EXPECT_EQ(log.Poll(kMarch5), BtsLog::PollResult::kLogged);
  EXPECT_EQ(log.last().cell, "LAC=0A1B, CI=3C4D");
  EXPECT_EQ(log.last().signal, "-79dB (-113..-51dB)");
  EXPECT_EQ(log.last().operator_name, "EUROTEL - SK");
  EXPECT_EQ(log.Poll(kMarch5), BtsLog::PollResult::kUnchanged);
  t.rig.phone.state().data.status.rssi = 99;  // the signal alone changes
  EXPECT_EQ(log.Poll(kMarch5), BtsLog::PollResult::kLogged);
  EXPECT_EQ(log.last().signal, "?");
  t.network().lac = "0A1C";  // the phone moves to another cell
  t.network().ci = "4D21";
  EXPECT_EQ(log.Poll(kMarch5), BtsLog::PollResult::kLogged);
  const std::vector<std::string> lines = LogLines(log.LogPath());
  ASSERT_EQ(lines.size(), 3u);
  const std::string registered = std::string("Registrovaný"_cp);
  EXPECT_EQ(lines[0],
            "  5.3.2004  9:07:03 \"EUROTEL - SK,-79dB," + registered + " ,LAC=0A1B, CI=3C4D\"");
  EXPECT_EQ(lines[1],
            "  5.3.2004  9:07:03 \"EUROTEL - SK,," + registered + " ,LAC=0A1B, CI=3C4D\"");
  EXPECT_EQ(lines[2],
            "  5.3.2004  9:07:03 \"EUROTEL - SK,," + registered + " ,LAC=0A1C, CI=4D21\"");
}

TEST(BtsLog, StoredDescriptionGoesIntoTheSettingsAndTheNextLine) {
  BtsRig t;
  t.network().lac = "0A1F";
  t.network().ci = "12C4";
  BtsLog log(t.rig.context);
  ASSERT_EQ(log.Poll(kMarch5), BtsLog::PollResult::kLogged);
  const std::string text = std::string("Nádražie"_cp);
  ASSERT_TRUE(log.StoreDescription(text, kMarch5));
  EXPECT_EQ(IniStore::Open(t.rig.context.settings.ini_path).ReadString("BTS", "0A1F/12C4", "-"),
            text);
  EXPECT_EQ(log.description(), text);
  const std::vector<std::string> lines = LogLines(log.LogPath());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[1].ends_with("LAC=0A1F, CI=12C4," + text + "\"")) << lines[1];
  // A later opening finds it again.
  BtsLog again(t.rig.context);
  ASSERT_EQ(again.Poll(kMarch5), BtsLog::PollResult::kLogged);
  EXPECT_EQ(again.description(), text);
}

// The settings file reads ";" as the start of a comment: such a text came back cut.
TEST(BtsLog, DescriptionWithSemicolonIsRefused) {
  BtsRig t;
  BtsLog log(t.rig.context);
  ASSERT_EQ(log.Poll(kMarch5), BtsLog::PollResult::kLogged);
  for (const std::string& text : std::vector<std::string>{"a;b", ";", "", std::string(60, 'x')}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(log.StoreDescription(text, kMarch5));
  }
  EXPECT_EQ(IniStore::Open(t.rig.context.settings.ini_path).ReadString("BTS", "0A1B/3C4D", "-"),
            "-");
  EXPECT_TRUE(log.StoreDescription(std::string(59, 'x'), kMarch5));
  EXPECT_FALSE(DescriptionAcceptable("x;"));
}

// One failed connection used to stop the log for good: every later tick gave up at Connect.
TEST(BtsLog, ReconnectsAtMostOnceAMinuteWhileThePhoneIsAway) {
  BtsRig t;
  auto port_opens = [&] {
    int n = 0;
    for (const auto& b : t.rig.ui.busy)
      n += b.shown && b.box == UserInterface::BusyBox::kOpeningPort;
    return n;
  };
  t.rig.port.FailOpen(kPortUnavailable);
  BtsLog log(t.rig.context);
  EXPECT_EQ(log.Poll(kMarch5), BtsLog::PollResult::kDisconnected);
  EXPECT_TRUE(log.link_down());
  EXPECT_EQ(port_opens(), 1);
  const std::size_t boxes = t.rig.ui.boxes.size();
  t.rig.clock.Advance(30000);
  EXPECT_EQ(log.Poll(kMarch5), BtsLog::PollResult::kDisconnected);
  EXPECT_EQ(port_opens(), 1);
  t.rig.clock.Advance(31000);
  EXPECT_EQ(log.Poll(kMarch5), BtsLog::PollResult::kLogged);
  EXPECT_EQ(port_opens(), 2);
  EXPECT_FALSE(log.link_down());
  EXPECT_EQ(t.rig.ui.boxes.size(), boxes);  // the later tries show no box
  EXPECT_EQ(LogLines(log.LogPath()).size(), 1u);
}

// The probe of a phone that does not answer takes over a minute; Esc during it ends it, and
// the poll reports the link down without logging anything.
TEST(BtsLog, EscAbandonsTheProbeOfASilentPhone) {
  phonesim::Scenario scenario = phonesim::DefaultScenario();
  scenario.faults.silent_after = 0;
  testing::TempDir dir;
  testing::SimulatedPhoneRig rig(std::move(scenario));
  SetDataDir(rig.context.settings, dir.path());
  rig.EscAfter("ATZ", 1);
  BtsLog log(rig.context);
  EXPECT_EQ(log.Poll(kMarch5), BtsLog::PollResult::kDisconnected);
  EXPECT_EQ(rig.Count("ATZ"), 1) << "no further tries after Esc";
  EXPECT_TRUE(log.link_down());
  EXPECT_FALSE(std::filesystem::exists(log.LogPath()));
}

// A tick during another command's wait starts nothing: the next period tries again.
TEST(BtsLog, TickWhileACommandIsInFlightWaits) {
  BtsRig t;
  ASSERT_TRUE(t.rig.Connect());
  BtsLog log(t.rig.context);
  t.rig.context.connection.ShowBusyBox();
  EXPECT_TRUE(PhoneCommandInFlight(t.rig.context));
  t.rig.Forget();
  EXPECT_EQ(log.Poll(kMarch5), BtsLog::PollResult::kBusy);
  EXPECT_TRUE(t.rig.Lines().empty());
  t.rig.context.connection.HideBusyBox();
  EXPECT_EQ(log.Poll(kMarch5), BtsLog::PollResult::kLogged);
}

// The link's own mark counts without any box: a tick inside an operation (between the
// commands of a read) starts nothing.
TEST(BtsLog, TickInsideAPhoneOperationWaits) {
  BtsRig t;
  ASSERT_TRUE(t.rig.Connect());
  BtsLog log(t.rig.context);
  {
    const PhoneLink::Operation reading(t.rig.context.link);
    EXPECT_TRUE(PhoneCommandInFlight(t.rig.context));
    t.rig.Forget();
    EXPECT_EQ(log.Poll(kMarch5), BtsLog::PollResult::kBusy);
    EXPECT_TRUE(t.rig.Lines().empty());
  }
  EXPECT_FALSE(PhoneCommandInFlight(t.rig.context));
  EXPECT_EQ(log.Poll(kMarch5), BtsLog::PollResult::kLogged);
}

}  // namespace
}  // namespace tavoli
