// tavolictl sms and pdu over a real pty, with the simulated phone as a separate program.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ctl_over_simulated_phone.h"
#include "support/run_program.h"
#include "support/simulated_phone_process.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

using testing::BuiltProgram;
using testing::RunProgram;
using testing::RunResult;
using testing::SimulatedPhoneProcess;

// tavolictl with an empty data directory of its own, on the simulated phone's pty.
struct Ctl {
  testing::TempDir dir;
  std::string device;
  RunResult Run(std::vector<std::string> args) {
    std::vector<std::string> argv = {BuiltProgram("src/cli/tavolictl"), "--data-dir", dir.path(),
                                     "--device", device};
    argv.insert(argv.end(), args.begin(), args.end());
    testing::RunResult run = RunProgram(argv);
    run.err = testing::CtlOverSimulatedPhone::WithoutProbeProgress(run.err);
    return run;
  }
};

std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(out.substr(at, end - at));
  }
  return lines;
}

// The line of `lines` that ends with `tail`, or "".
std::string LineEndingWith(const std::vector<std::string>& lines, const std::string& tail) {
  for (const std::string& line : lines) {
    if (line.size() >= tail.size() &&
        line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
      return line;
  }
  return {};
}

TEST(SmsCommand, ListPrintsTheExportLineOfEveryMessage) {
  SimulatedPhoneProcess phone({});
  Ctl ctl{{}, phone.path()};
  const RunResult run = ctl.Run({"sms", "list"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 14u) << run.out;
  // The SIM first, unread first; a name found nowhere is the number itself.
  EXPECT_EQ(lines[0],
            "\"REC_UNREAD\",2,\"+421907654321\",\"2.3.2004 12:30:45\",\"'+421907654321\",\"\","
            "\"Ďakujem, príď o šiestej – Ľuboš\"");
  EXPECT_EQ(lines[4],
            "\"REC_READ\",5,\"+421904000222\",\"3.3.2004 9:05:07\",\"'+421904000222\",\" 8b\","
            "\"8-bit: ABC 123\"");
  EXPECT_EQ(lines[9],
            "\"REC_UNREAD\",8,\"+421907654321\",\"4.3.2004 20:00:05\",\"'+421907654321\",\"\","
            "\"Správa bola doručená\"");
  EXPECT_EQ(phone.Stop(), 0);
}

// --json says where each message and each of its parts lies, as sms delete wants it.
TEST(SmsCommand, ListJsonGivesEveryMessageWithItsStorageAndParts) {
  SimulatedPhoneProcess phone({});
  Ctl ctl{{}, phone.path()};
  const RunResult lines_run = ctl.Run({"sms", "list"});
  const RunResult run = ctl.Run({"sms", "list", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), Lines(lines_run.out).size()) << "one object per message";
  const nlohmann::json first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first, nlohmann::json::parse(R"({"storage":"SM","index":2,
      "parts":[{"storage":"SM","index":2}],"status":"REC_UNREAD","address":"+421907654321",
      "name":"+421907654321","time":"2004-03-02T12:30:45","time_text":"2.3.2004 12:30:45",
      "text":"Ďakujem, príď o šiestej – Ľuboš"})"));
  bool long_message = false;
  for (const std::string& line : lines) {
    const nlohmann::json message = nlohmann::json::parse(line);
    SCOPED_TRACE(line);
    for (const char* key :
         {"storage", "index", "parts", "status", "address", "name", "time", "text"}) {
      EXPECT_TRUE(message.contains(key)) << key;
    }
    if (message["parts"].size() > 1) long_message = true;
  }
  EXPECT_TRUE(long_message) << "the default phone holds long messages";

  const RunResult zero = ctl.Run({"sms", "delete", "--storage", "SM", "0"});
  EXPECT_EQ(zero.status, 2);
  EXPECT_NE(zero.err.find("INDEX 0: číslo správy je celé číslo od 1 do 65535"), std::string::npos)
      << zero.err;
  EXPECT_EQ(zero.err.find("float"), std::string::npos) << zero.err;
  EXPECT_EQ(phone.Stop(), 0);
}

TEST(SmsCommand, ListNamesTheNumbersTheLocalListKnows) {
  SimulatedPhoneProcess phone({});
  Ctl ctl{{}, phone.path()};
  // The default profile's local list, in its own bytes (cp1250, CR LF).
  testing::WriteFileBytes(ctl.dir.File("TAVOLI.csv"),
                          "\"SM\",3,\"\xBCubo\x9A\",\"'+421907654321\",\" \",145\r\n"
                          "\"SM\",4,\"Peter\",\"'903987654\",\" \",129\r\n");
  const RunResult run = ctl.Run({"sms", "list"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 14u) << run.out;
  EXPECT_EQ(lines[0].substr(0, lines[0].find("\",\"'")),
            "\"REC_UNREAD\",2,\"Ľuboš\",\"2.3.2004 12:30:45");
  // A number without its prefix finds the one that ends the same way: the long message.
  const auto peter = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("\"REC_READ\",8,\"Peter\",\"4.3.2004 21:10:00\",\"'+421903987654\",", 0) == 0;
  });
  EXPECT_NE(peter, lines.end()) << run.out;
  EXPECT_EQ(phone.Stop(), 0);
}

TEST(SmsCommand, PduDecodeReadsWhatThePhoneLists) {
  SimulatedPhoneProcess phone({});
  Ctl ctl{{}, phone.path()};
  const RunResult listing = ctl.Run({"at", "AT+CPMS=SM", "AT^SMGL=4"});
  ASSERT_EQ(listing.status, 0) << listing.err;
  const std::vector<std::string> lines = Lines(listing.out);
  std::string length, hex;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].rfind("^SMGL: 2,", 0) == 0) {
      length = lines[i].substr(lines[i].rfind(',') + 1);
      hex = lines[i + 1];
    }
  }
  ASSERT_FALSE(hex.empty()) << listing.out;
  const RunResult run = ctl.Run({"pdu", "decode", hex, "--length", length});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["type"], "deliver");
  EXPECT_EQ(json["address"], "+421907654321");
  EXPECT_EQ(json["smsc"], "421903333000");
  EXPECT_EQ(json["dcs"], 8);
  EXPECT_EQ(json["ucs2"], true);
  EXPECT_EQ(json["text"], "Ďakujem, príď o šiestej – Ľuboš");
  EXPECT_EQ(phone.Stop(), 0);
}

TEST(SmsCommand, SendStoreListAndDelete) {
  SimulatedPhoneProcess phone({});
  Ctl ctl{{}, phone.path()};
  RunResult run =
      ctl.Run({"sms", "send", "--to", "+421900000001", "--text", "Ahoj € [x]", "--report"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Správa bola úspešne odeslaná\n");
  run = ctl.Run({"sms", "store", "--to", "0900000001", "--text", "Na neskôr {uložené}"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Správa bola úspešne uložená\n");

  run = ctl.Run({"sms", "list"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = Lines(run.out);
  // The network's report on the message sent, and the message stored; a letter the default
  // alphabet lacks travels as "?", as the SMS dialog sends it.
  EXPECT_NE(LineEndingWith(lines, "\"'+421900000001\",\"\",\"Správa bola doručená\""), "");
  const std::string stored = LineEndingWith(lines, "\"'0900000001\",\"\",\"Na neskôr {ulo?ené}\"");
  ASSERT_EQ(stored.rfind("\"STO_UNSENT\",", 0), 0u) << run.out;
  const std::string index = stored.substr(13, stored.find(',', 13) - 13);

  run = ctl.Run({"sms", "delete", "--storage", "SM", index, "99"});
  EXPECT_EQ(run.status, 1);  // 99 is not there
  EXPECT_EQ(run.out, "Správa SM " + index + " je vymazaná\n");
  EXPECT_EQ(run.err, "Správa SM 99 nie je v telefóne\n");
  run = ctl.Run({"sms", "list"});
  EXPECT_EQ(LineEndingWith(Lines(run.out), "{ulo?ené}\""), "");
  EXPECT_EQ(phone.Stop(), 0);
}

TEST(SmsCommand, ASendThatFailsSaysSoAndExitsWithOne) {
  struct Case {
    const char* name;
    std::vector<std::string> phone_options;
    std::string to;
    std::string err;  // part of stderr besides the failure text
  } cases[] = {
      {"no prompt", {"--error", "+CMGS"}, "+421900000001", "Chyba pri vykonávaní príkazu"},
      {"hang-up after the prompt",
       {"--hangup", "+CMGS"},
       "+421900000001",
       "Spojenie s telefónom sa prerušilo (zariadenie odpojené)"},
      {"a number too short", {}, "12", ""},
  };
  for (const Case& c : cases) {
    SimulatedPhoneProcess phone(c.phone_options);
    Ctl ctl{{}, phone.path()};
    const auto started = std::chrono::steady_clock::now();
    const RunResult run = ctl.Run({"sms", "send", "--to", c.to, "--text", "Hello"});
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5))
        << "row: " << c.name;
    EXPECT_EQ(run.status, 1) << "row: " << c.name;
    EXPECT_EQ(run.out, "") << "row: " << c.name;
    EXPECT_NE(run.err.find("Chyba pri odosielaní správy!"), std::string::npos)
        << "row: " << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << "row: " << c.name << ": " << run.err;
  }
}

}  // namespace
}  // namespace tavoli
