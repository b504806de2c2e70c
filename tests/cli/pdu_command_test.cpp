// tavolictl pdu decode | pdu encode, run as a script runs them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

using nlohmann::json;
using testing::BuiltProgram;
using testing::RunProgram;
using testing::RunResult;

struct Ctl {
  testing::TempDir dir;
  RunResult Run(std::vector<std::string> args) {
    std::vector<std::string> argv = {BuiltProgram("src/cli/tavolictl"), "--data-dir", dir.path()};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv);
  }
  json Decode(std::vector<std::string> args) {
    args.insert(args.begin(), {"pdu", "decode"});
    const RunResult run = Run(args);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.status == 0 ? json::parse(run.out) : json();
  }
};

constexpr const char* kHello = "0791240100000020040C9124010000001000001060215171908005C8329BFD06";

TEST(PduDecode, PrintsEveryFieldOfTheListedExample) {
  Ctl ctl;
  const json expected = {
      {"type", "deliver"},
      {"smsc", "421000000002"},
      {"smsc_ton", 1},
      {"smsc_npi", 1},
      {"address", "+421000000001"},
      {"address_ton", 1},
      {"address_npi", 1},
      {"message_reference", 0},
      {"no_more_messages", true},  // TP-MMS set: no more messages wait
      {"reply_path", false},
      {"validity_format", 0},
      {"pid", 0},
      {"dcs", 0},
      {"ucs2", false},
      {"eight_bit", false},
      {"flash", false},
      {"status_report", false},
      {"udl", 5},
      {"udhi", false},
      {"udh", ""},
      {"concat", nullptr},
      {"time", "2001-06-12T15:17:09"},
      {"display_time", "12.6.2001 15:17:09"},
      {"sort_key", "2001/06/12 15:17:09"},
      {"validity_minutes", 0},
      {"delivery_status", nullptr},
      {"text", "Hello"},
  };
  EXPECT_EQ(ctl.Decode({kHello, "--length", "24"}), expected);
  // Without the listed length the whole text after the centre's address is the TPDU.
  EXPECT_EQ(ctl.Decode({kHello}), expected);
}

TEST(PduDecode, KindsOfMessage) {
  struct Case {
    const char* name;
    const char* hex;
    json fields;  // the ones that matter for the row
  } cases[] = {
      {"UCS-2 with Slovak letters (DCS 08)",
       "0791240100000020040C912401000000100008106021517190801"
       "0017D006C007400FD0020006B00F40148",
       {{"ucs2", true}, {"eight_bit", false}, {"text", "Žltý kôň"}}},
      {"8-bit class 0 data",
       "0791240100000020040C9124010000001000F4106021517190800241"
       "42",
       {{"eight_bit", true}, {"flash", true}, {"dcs", 244}, {"text", "AB"}}},
      {"a part of a long message",
       "0791240100000020440C912410000000100000106021517190800C060804123403014F771904",
       {{"udhi", true},
        {"udl", 12},
        {"udh", "080412340301"},
        {"concat", {{"reference", 0x1234}, {"total", 3}, {"sequence", 1}}},
        {"text", "One "}}},
      {"an alphanumeric sender",
       "079124010000002004"
       "07D049A7F109"
       "000010602151719080"
       "02C834",
       {{"address", "INFO"}, {"address_ton", 5}, {"address_npi", 0}, {"text", "Hi"}}},
      {"a status report",
       "079124010000002006910C91249100000010106021517190801060215181008000",
       {{"type", "status-report"},
        {"message_reference", 145},
        {"address", "+421900000001"},
        {"delivery_status", 0},
        {"display_time", "12.6.2001 15:18:00"},
        {"text", "Správa bola doručená"}}},
  };
  for (const auto& c : cases) {
    Ctl ctl;
    const json out = ctl.Decode({c.hex});
    for (const auto& [key, value] : c.fields.items()) {
      EXPECT_EQ(out[key], value) << "row: " << c.name << ", field " << key;
    }
  }
}

TEST(PduDecode, WhatItCannotReadExitsWithOneAndPrintsNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"not hex", {"07912401000000200G"}},
      {"an odd digit count", {"0791240100000020040"}},
      {"empty", {""}},
      {"only the centre's address", {"0791240100000020"}},
      {"shorter than its fields", {"0791240100000020040C91240100000010000010602151"}},
      {"shorter than the listed length", {kHello, "--length", "30"}},
      {"the reserved message type", {"079124010000002003"}},
  };
  for (const auto& c : cases) {
    Ctl ctl;
    std::vector<std::string> args = {"pdu", "decode"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult run = ctl.Run(args);
    EXPECT_EQ(run.status, 1) << "row: " << c.name;
    EXPECT_EQ(run.out, "") << "row: " << c.name;
    EXPECT_NE(run.err.find("PDU"), std::string::npos) << "row: " << c.name << ": " << run.err;
  }
}

std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(out.substr(at, end - at));
  }
  return lines;
}

TEST(PduEncode, TheFirstMessageOfARunByteForByte) {
  Ctl ctl;
  const RunResult run = ctl.Run({"pdu", "encode", "--to", "+421900000001", "--smsc",
                                 "+421900000002", "--text", "Hello", "--validity-minutes", "4320"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "19 0791249100000020"
            "11910C912491000000100000A905C8329BFD06\n");
}

TEST(PduEncode, ValidityComesFromTheDialogsOptionsUnlessGiven) {
  Ctl ctl;
  auto validity_octet = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {"pdu",    "encode",        "--to",   "0900000001",
                                     "--smsc", "+421900000002", "--text", "a"};
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult run = ctl.Run(args);
    EXPECT_EQ(run.status, 0) << run.err;
    // Centre 8 octets, then first octet, reference, 7 octets of recipient, PID, DCS.
    return run.out.substr(run.out.find(' ') + 1 + 2 * (8 + 2 + 7 + 2), 2);
  };
  EXPECT_EQ(validity_octet({}), "A9");  // the dialog's default: 3 days
  EXPECT_EQ(validity_octet({"--validity-minutes", "120"}), "17");
  ASSERT_EQ(ctl.Run({"settings", "set", "SmsFlags", "2"}).status, 0);  // hours
  ASSERT_EQ(ctl.Run({"settings", "set", "SmsValNum", "5"}).status, 0);
  EXPECT_EQ(validity_octet({}), "3B");  // 300 minutes
  EXPECT_EQ(validity_octet({"--validity-minutes", "0"}), "00");
  // --validity takes a unit, or the longest there is.
  EXPECT_EQ(validity_octet({"--validity", "90"}), "11");
  EXPECT_EQ(validity_octet({"--validity", "1h"}), "0B");
  EXPECT_EQ(validity_octet({"--validity", "1d"}), "A7");
  EXPECT_EQ(validity_octet({"--validity", "1w"}), "AD");
  EXPECT_EQ(validity_octet({"--validity", "max"}), "FF");
  for (const char* wrong : {"1y", "h", "-1d", "64w", "1.5h"}) {
    SCOPED_TRACE(wrong);
    const RunResult run = ctl.Run({"pdu", "encode", "--to", "0900000001", "--smsc", "+421900000002",
                                   "--text", "a", "--validity", wrong});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("doba platnosti"), std::string::npos) << run.err;
  }
}

TEST(PduEncode, TheTextDashIsReadFromStandardInput) {
  Ctl ctl;
  const RunResult run = RunProgram(
      {BuiltProgram("src/cli/tavolictl"), "--data-dir", ctl.dir.path(), "pdu", "encode", "--to",
       "+421900000001", "--smsc", "+421900000002", "--text", "-", "--validity-minutes", "4320"},
      "Hello\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "19 0791249100000020"
            "11910C912491000000100000A905C8329BFD06\n")
      << "the same message as --text Hello";
}

TEST(PduEncode, ALongTextGoesAsPartsThatDecodeBack) {
  Ctl ctl;
  const std::string text(161, 'x');
  const RunResult run = ctl.Run({"pdu", "encode", "--to", "+421900000001", "--smsc",
                                 "+421900000002", "--text", text, "--flash", "--report"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u);
  std::vector<json> parts;
  for (const std::string& line : lines) {
    const std::size_t blank = line.find(' ');
    ASSERT_NE(blank, std::string::npos);
    const std::string hex = line.substr(blank + 1);
    EXPECT_EQ(hex.substr(16, 2), "71") << "submit, validity, report, header";
    EXPECT_EQ(static_cast<std::size_t>(std::stoi(line.substr(0, blank))), hex.size() / 2 - 8);
    parts.push_back(ctl.Decode({hex, "--length", line.substr(0, blank)}));
  }
  EXPECT_EQ(parts[0]["text"].get<std::string>() + parts[1]["text"].get<std::string>(), text);
  EXPECT_EQ(parts[0]["concat"]["reference"], parts[1]["concat"]["reference"]);
  EXPECT_EQ(parts[0]["message_reference"], 145) << "the first PDU of a run";
  EXPECT_EQ(parts[1]["message_reference"], 146);
  EXPECT_EQ(parts[0]["concat"]["sequence"], 1);
  EXPECT_EQ(parts[1]["concat"]["sequence"], 2);
  for (const json& part : parts) {
    EXPECT_EQ(part["type"], "submit");
    EXPECT_EQ(part["address"], "+421900000001");
    EXPECT_EQ(part["validity_format"], 2) << "relative";
    EXPECT_EQ(part["udhi"], true);
    EXPECT_EQ(part["flash"], true);
    EXPECT_EQ(part["status_report"], true);
    EXPECT_EQ(part["dcs"], 0xF0);
    EXPECT_EQ(part["validity_minutes"], 4320);
  }
}

TEST(PduEncode, UnicodeKeepsTheSlovakLettersIn66CharacterParts) {
  Ctl ctl;
  std::string text;
  while (text.size() < 140) text += "Ďakujem, ťava! ";  // UTF-8 on the command line
  const RunResult run = ctl.Run({"pdu", "encode", "--to", "+421900000001", "--smsc",
                                 "+421900000002", "--text", text, "--unicode", "--flash"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u) << "150 characters in parts of 66";
  std::string received;
  for (const std::string& line : lines) {
    const std::size_t blank = line.find(' ');
    ASSERT_NE(blank, std::string::npos);
    const json part = ctl.Decode({line.substr(blank + 1), "--length", line.substr(0, blank)});
    EXPECT_EQ(part["ucs2"], true);
    EXPECT_EQ(part["flash"], true);
    EXPECT_EQ(part["dcs"], 0x18);
    received += part["text"].get<std::string>();
  }
  EXPECT_EQ(received, text);
}

TEST(PduEncode, Refusals) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {"a recipient of two characters",
       {"--to", "12", "--smsc", "+421900000002", "--text", "Hello"},
       1},
      {"a blank in the number",
       {"--to", "0900 000001", "--smsc", "+421900000002", "--text", "Hello"},
       2},
      {"no service centre", {"--to", "0900000001", "--text", "Hello"}, 2},
      {"a text longer than five parts",
       {"--to", "0900000001", "--smsc", "+421900000002", "--text", std::string(761, 'x')},
       1},
  };
  for (const auto& c : cases) {
    Ctl ctl;
    std::vector<std::string> args = {"pdu", "encode"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult run = ctl.Run(args);
    EXPECT_EQ(run.status, c.status) << "row: " << c.name;
    EXPECT_EQ(run.out, "") << "row: " << c.name;
    EXPECT_FALSE(run.err.empty()) << "row: " << c.name;
  }
}

}  // namespace
}  // namespace tavoli
