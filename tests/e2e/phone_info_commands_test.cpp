// tavolictl info, networks and phone over a real pty, with tavoli-phonesim as the phone: the
// JSON that scripts read, the texts in UTF-8, the exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/ctl_over_simulated_phone.h"
#include "support/run_program.h"
#include "support/simulated_phone_process.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

using Json = nlohmann::json;
using testing::BuiltProgram;
using testing::RunProgram;
using testing::RunResult;
using testing::SimulatedPhoneProcess;

// A phone whose network search takes a fifth of a second instead of seconds.
constexpr const char* kQuickSearch = R"({"operators": {"search_ms": 200}})";

struct Ctl {
  testing::TempDir dir;
  RunResult Run(const std::string& device, std::vector<std::string> args) {
    std::vector<std::string> argv = {BuiltProgram("src/cli/tavolictl"), "--data-dir", dir.path(),
                                     "--device", device};
    argv.insert(argv.end(), args.begin(), args.end());
    testing::RunResult run = RunProgram(argv);
    run.err = testing::CtlOverSimulatedPhone::WithoutProbeProgress(run.err);
    return run;
  }
};

std::vector<Json> JsonLines(const std::string& out) {
  std::vector<Json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  return lines;
}

class PhoneInfoCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteFileBytes(scenario_.File("quick.json"), kQuickSearch);
    phone_.emplace(std::vector<std::string>{"--scenario", scenario_.File("quick.json")});
    ASSERT_EQ(phone_->path().rfind("/dev/", 0), 0u) << phone_->path();
  }
  void TearDown() override { EXPECT_EQ(phone_->Stop(), 0); }
  RunResult Run(std::vector<std::string> args) { return ctl_.Run(phone_->path(), args); }

  testing::TempDir scenario_;
  std::optional<SimulatedPhoneProcess> phone_;
  Ctl ctl_;
};

TEST_F(PhoneInfoCommands, InfoIsOneObjectWithEveryField) {
  const RunResult run = Run({"info"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const Json info = Json::parse(run.out);
  const std::vector<std::string> keys = {"maker",
                                         "model",
                                         "firmware",
                                         "imei",
                                         "battery",
                                         "battery_text",
                                         "signal",
                                         "signal_text",
                                         "registration_line",
                                         "location",
                                         "registration",
                                         "registration_key",
                                         "operator_line",
                                         "operator",
                                         "selection_mode",
                                         "selection_mode_key",
                                         "imsi",
                                         "sim_number"};
  std::vector<std::string> got;
  for (auto it = info.begin(); it != info.end(); ++it) got.push_back(it.key());
  std::vector<std::string> sorted_keys = keys;
  std::sort(sorted_keys.begin(), sorted_keys.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, sorted_keys);
  EXPECT_EQ(run.out.find("\"maker\""), run.out.find('"')) << "the fields in their order";
  EXPECT_LT(run.out.find("\"imsi\""), run.out.find("\"sim_number\""));
  EXPECT_EQ(info["maker"], "SIEMENS");
  // Numbers for scripts, the texts as the window shows them beside.
  EXPECT_EQ(info["battery"], 80);
  EXPECT_EQ(info["battery_text"], "80 %");
  EXPECT_EQ(info["signal"], -79);
  EXPECT_EQ(info["signal_text"], "-79dB (-113..-51dB)");
  EXPECT_EQ(info["location"], "LAC=0A1B, CI=3C4D");
  EXPECT_EQ(info["registration"], "Registrovaný") << "UTF-8 on the way out";
  EXPECT_EQ(info["registration_key"], "registered_home") << "a stable key beside it";
  EXPECT_EQ(info["selection_mode"], "Automatická");
  EXPECT_EQ(info["selection_mode_key"], "automatic");
  EXPECT_EQ(info["operator"], "EUROTEL - SK");
  EXPECT_EQ(info["sim_number"], "89421020012345678901");
}

TEST_F(PhoneInfoCommands, NetworkLists) {
  struct Case {
    const char* which;
    std::vector<int> codes;  // the first ones, in list order
    const char* progress;
  } cases[] = {
      {"available", {23002, 23101, 23102}, "Dostupné siete\n"},
      {"known", {23001, 23002, 23003, 21601}, "Známe siete\n"},
      {"preferred", {23002, 21630, 26002, 23201, 29340}, "Preferovaní operátori\n"},
  };
  for (const Case& c : cases) {
    const RunResult run = Run({"networks", c.which});
    ASSERT_EQ(run.status, 0) << "row: " << c.which << ": " << run.err;
    EXPECT_EQ(run.err, c.progress) << "row: " << c.which;
    const std::vector<Json> lines = JsonLines(run.out);
    ASSERT_GE(lines.size(), c.codes.size()) << "row: " << c.which;
    for (std::size_t i = 0; i < c.codes.size(); ++i) {
      EXPECT_EQ(lines[i]["code"], c.codes[i]) << "row: " << c.which << " line " << i;
    }
    EXPECT_EQ(lines[0]["country"], "Česká republika") << "row: " << c.which;
  }
  const std::vector<Json> preferred = JsonLines(Run({"networks", "preferred"}).out);
  ASSERT_EQ(preferred.size(), 5u);
  EXPECT_EQ(preferred[0]["status"], 1) << "the position";
  EXPECT_EQ(preferred[0]["name"], "CZ EUROTEL") << "named after the known list";
  EXPECT_EQ(preferred[4]["name"], "");
  EXPECT_EQ(preferred[4]["country"], "Slovinsko");
}

TEST_F(PhoneInfoCommands, PhoneLocksForwardingAndLanguage) {
  const std::vector<Json> locks = JsonLines(Run({"phone", "locks"}).out);
  ASSERT_EQ(locks.size(), 9u);
  EXPECT_EQ(locks[0], Json::parse(R"({"facility": "CS", "locked": false})"));
  EXPECT_EQ(locks[5], Json::parse(R"({"facility": "OI", "locked": true})"));
  const std::vector<Json> fax = JsonLines(Run({"phone", "locks", "--class", "fax"}).out);
  EXPECT_EQ(fax[5]["locked"], false) << "barred for voice only";

  const std::vector<Json> forwarding = JsonLines(Run({"phone", "forwarding"}).out);
  ASSERT_EQ(forwarding.size(), 4u);
  EXPECT_EQ(forwarding[1],
            Json::parse(R"({"reason": 1, "active": true, "number": "+421905000111", "time": 0})"));

  EXPECT_EQ(Json::parse(Run({"phone", "language"}).out),
            Json::parse(R"({"code": 107, "name": "Slovenčina"})"));
  const RunResult refused = Run({"phone", "language", "250"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("Jazyk nie je podporovaný"), std::string::npos) << refused.err;
  EXPECT_EQ(Run({"phone", "language", "32"}).status, 0);
  EXPECT_EQ(Json::parse(Run({"phone", "language"}).out)["name"], "Čeština");
}

TEST_F(PhoneInfoCommands, DialRefusesWhatIsNoNumber) {
  const RunResult refused = Run({"phone", "dial", "0905;+CPBW=1"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("Číslo môže obsahovať len číslice"), std::string::npos) << refused.err;
  EXPECT_EQ(Run({"phone", "dial", "0905 123 456"}).status, 0);
  EXPECT_EQ(Run({"phone", "hangup"}).status, 0);
  EXPECT_EQ(Run({"phone", "dial"}).status, 2) << "no number: a usage error";
}

TEST_F(PhoneInfoCommands, ClockAndSwitchingOff) {
  const RunResult clock = Run({"phone", "clock", "now"});
  ASSERT_EQ(clock.status, 0) << clock.err;
  const std::string set = Json::parse(clock.out)["clock"];
  ASSERT_EQ(set.size(), 17u) << set;  // yy/MM/dd,hh:mm:ss
  // Without a time the command reads the phone's clock.
  const RunResult asked = Run({"phone", "clock"});
  ASSERT_EQ(asked.status, 0) << asked.err;
  const std::string kept = Json::parse(asked.out)["clock"];
  // The phone's clock runs on from the time it was given: a few seconds later at most (also
  // when midnight falls in between).
  const auto seconds = [](const std::string& text) {
    std::tm tm{};
    std::istringstream in(text);
    in >> std::get_time(&tm, "%y/%m/%d,%H:%M:%S");
    return in.fail() ? -1.0 : static_cast<double>(timegm(&tm));
  };
  ASSERT_GE(seconds(set), 0) << set;
  const double ran_on = seconds(kept) - seconds(set);
  EXPECT_TRUE(ran_on >= 0 && ran_on < 60) << "set " << set << ", the phone says " << kept;

  ASSERT_EQ(Run({"phone", "clock", "27/01/04,12:00:00"}).status, 0);
  EXPECT_TRUE(Json::parse(Run({"phone", "clock"}).out)["clock"].get<std::string>().starts_with(
      "27/01/04,12:0"));
  EXPECT_EQ(Run({"phone", "clock", "zajtra"}).status, 2) << "no time: a usage error";

  EXPECT_EQ(Run({"phone", "off"}).status, 0);
  const RunResult after = Run({"--reply-timeout", "10", "at", "AT"});
  EXPECT_EQ(after.status, 1) << "the phone says nothing more";
  EXPECT_NE(after.err.find("Modem nebol nájdený"), std::string::npos) << after.err;
}

TEST_F(PhoneInfoCommands, MonitorPrintsOneJsonLinePerInterval) {
  const RunResult run = Run({"phone", "monitor", "--interval", "1", "--count", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    const Json sample = Json::parse(line);
    EXPECT_EQ(sample["signal"], -79) << line;
    EXPECT_EQ(sample["signal_text"], "-79dB (-113..-51dB)") << line;
    EXPECT_TRUE(sample["battery"].is_number()) << line;
    EXPECT_EQ(sample["registration"], "Registrovaný") << line;
    EXPECT_EQ(sample["registration_key"], "registered_home") << line;
    EXPECT_EQ(sample["time"].get<std::string>().size(), 19u) << "ISO 8601: " << line;
    ++count;
  }
  EXPECT_EQ(count, 2);
}

TEST_F(PhoneInfoCommands, ServiceCentreReadsAndSets) {
  const RunResult before = Run({"sms", "centre"});
  ASSERT_EQ(before.status, 0) << before.err;
  EXPECT_TRUE(Json::parse(before.out)["centre"].get<std::string>().starts_with("+421"))
      << before.out;
  ASSERT_EQ(Run({"sms", "centre", "+421905303303"}).status, 0);
  EXPECT_EQ(Json::parse(Run({"sms", "centre"}).out)["centre"], "+421905303303");
  EXPECT_EQ(Run({"sms", "centre", "12;+CPBW=1"}).status, 2) << "no number: a usage error";
}

}  // namespace
}  // namespace tavoli
