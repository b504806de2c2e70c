#include "sim/scenario.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace phonesim {
namespace {

TEST(ParseScenario, OverlaysOnlyWhatTheFileNames) {
  std::string error;
  const auto s = ParseScenario(R"({
      "identity": {"model": "S35i"},
      "sim": {"pin_enabled": true, "pin_tries": 1},
      "faults": {"baud": 9600,
                 "errors": [{"command": "+CSQ", "cme": 100}],
                 "unsolicited": [{"after_command": 3, "every": 5, "text": "RING"},
                                 {"at_ms": 10, "hex": "ff00"}],
                 "hangup": {"command": "+CPBR", "after_bytes": 10}},
      "network": {"moves": [{"after_command": 2, "lac": "0a1c", "ci": "4D21"}]}
    })",
                               &error);
  ASSERT_TRUE(s) << error;
  const Scenario d = DefaultScenario();
  EXPECT_EQ(s->phone.identity.model, "S35i");
  EXPECT_EQ(s->phone.identity.maker, d.phone.identity.maker);
  EXPECT_EQ(s->phone.identity.imei, d.phone.identity.imei);
  EXPECT_TRUE(s->phone.sim.pin_enabled);
  EXPECT_EQ(s->phone.sim.pin_tries, 1);
  EXPECT_EQ(s->phone.sim.pin, d.phone.sim.pin);
  EXPECT_EQ(s->faults.baud, 9600);
  EXPECT_EQ(s->faults.chunk_bytes, 0);
  ASSERT_EQ(s->faults.errors.size(), 1u);
  EXPECT_EQ(s->faults.errors[0].cme, 100);
  ASSERT_EQ(s->faults.unsolicited.size(), 2u);
  EXPECT_EQ(s->faults.unsolicited[0].when.every, 5);
  EXPECT_EQ(s->faults.unsolicited[1].bytes, std::string("\xFF\x00", 2));
  EXPECT_EQ(s->faults.hangup.command, "+CPBR");
  ASSERT_EQ(s->phone.network.moves.size(), 1u);
  EXPECT_EQ(s->phone.network.moves[0].lac, "0a1c");
  EXPECT_EQ(s->phone.network.lac, d.phone.network.lac);
}

TEST(ParseScenario, BaseScenario) {
  std::string error;
  const auto s = ParseScenario(R"({"base": "slow", "faults": {"chunk_gap_ms": 5}})", &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->name, "slow");
  EXPECT_EQ(s->faults.baud, NamedScenario("slow")->faults.baud);
  EXPECT_EQ(s->faults.chunk_gap_ms, 5);
}

TEST(ParseScenario, ErrorsSayWhereAndWhat) {
  struct Case {
    const char* name;
    const char* json;
    const char* message;
  } cases[] = {
      {"unknown top key", R"({"identiy": {}})", "unknown key \"identiy\""},
      {"unknown nested key", R"({"sim": {"pin": "1", "pun": "2"}})", "unknown key \"sim.pun\""},
      {"unknown key in list", R"({"faults": {"errors": [{"nth": 1, "cmee": 3}]}})",
       "unknown key \"faults.errors[0].cmee\""},
      {"wrong type", R"({"sim": {"pin": 1234}})", "sim.pin: expected a string"},
      {"not a bool", R"({"sim": {"pin_enabled": 1}})", "sim.pin_enabled: expected true or false"},
      {"not a list", R"({"faults": {"errors": {}}})", "faults.errors: expected a list"},
      {"too big", R"({"faults": {"baud": 99999999999}})", "faults.baud: expected a whole number"},
      {"odd hex", R"({"faults": {"unsolicited": [{"at_ms": 1, "hex": "F"}]}})",
       "faults.unsolicited[0].hex: expected an even number of hex digits"},
      {"no trigger", R"({"faults": {"unsolicited": [{"text": "RING"}]}})",
       "faults.unsolicited[0]: needs exactly one of after_command, before_reply, at_ms, at_byte"},
      {"two triggers", R"({"network": {"moves": [{"at_ms": 1, "after_command": 1}]}})",
       "network.moves[0]: needs exactly one of after_command, before_reply, at_ms, at_byte"},
      {"command zero", R"({"faults": {"unsolicited": [{"after_command": 0, "text": "A"}]}})",
       "faults.unsolicited[0]: commands count from 1"},
      {"text and hex", R"({"faults": {"unsolicited": [{"at_ms": 1, "text": "A", "hex": "41"}]}})",
       "faults.unsolicited[0]: needs either text or hex"},
      {"error without target", R"({"faults": {"errors": [{"reply": "ERROR"}]}})",
       "faults.errors[0]: needs either command or nth (>= 1)"},
      {"two answers", R"({"faults": {"errors": [{"nth": 2, "cme": 1, "cms": 300}]}})",
       "faults.errors[0]: give at most one of reply, cme, cms"},
      {"bad lac", R"({"network": {"lac": "XYZ"}})", "network.lac: expected 1 to 8 hex digits"},
      {"unknown base", R"({"base": "nokia"})", "base: no built-in scenario \"nokia\""},
      {"not an object", "[1]", "the scenario must be a JSON object"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseScenario(c.json, &error)) << "row: " << c.name;
    EXPECT_EQ(error, c.message) << "row: " << c.name;
  }
  std::string error;
  EXPECT_FALSE(ParseScenario("{\"sim\": ", &error));
  EXPECT_EQ(error.rfind("not valid JSON", 0), 0u) << error;
}

TEST(ScenarioToJson, ReadsBackAsTheSameScenario) {
  for (const ScenarioInfo& info : ScenarioList()) {
    const Scenario s = *NamedScenario(info.name);
    const std::string json = ScenarioToJson(s);
    std::string error;
    const auto back = ParseScenario(json, &error);
    ASSERT_TRUE(back) << "row: " << info.name << ": " << error;
    EXPECT_EQ(ScenarioToJson(*back), json) << "row: " << info.name;
    EXPECT_EQ(ValidateScenario(s), "") << "row: " << info.name;
  }
}

TEST(LoadScenario, NameOrFile) {
  std::string error;
  EXPECT_TRUE(LoadScenario("pin", &error)->phone.sim.pin_enabled);
  EXPECT_FALSE(LoadScenario("/no/such/file.json", &error));
  EXPECT_NE(error.find("/no/such/file.json"), std::string::npos) << error;

  const std::string path =
      std::string(TAVOLI_BINARY_DIR) + "/scenario_test_" + std::to_string(::getpid()) + ".json";
  std::ofstream(path) << R"({"identity": {"firmware": "55.01"}, "sim": {"puk": 5}})";
  EXPECT_FALSE(LoadScenario(path, &error));
  EXPECT_EQ(error, path + ": sim.puk: expected a string");
  std::ofstream(path) << R"({"identity": {"firmware": "55.01"}})";
  const auto s = LoadScenario(path, &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->phone.identity.firmware, "55.01");
  std::remove(path.c_str());
}

}  // namespace
}  // namespace phonesim
