// What an earlier run leaves on the line, over a real pty with the simulated phone as a
// separate program: the end of a reply still trickling in, and a phone left at the "> "
// prompt. Neither may pair a reply with the wrong command or wedge the phone for later runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ctl_over_simulated_phone.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

using testing::RunResult;

struct Ctl : testing::CtlOverSimulatedPhone {
  using CtlOverSimulatedPhone::CtlOverSimulatedPhone;
  // The identity fields `info` prints, checked against what the simulated phone holds.
  void ExpectTheRightIdentity(const RunResult& info) {
    ASSERT_EQ(info.status, 0) << info.err;
    const nlohmann::json json = nlohmann::json::parse(info.out);
    EXPECT_EQ(json["maker"], "SIEMENS");
    EXPECT_EQ(json["model"], "C35i");
    EXPECT_EQ(json["battery"], 80);
    EXPECT_EQ(json["sim_number"], "89421020012345678901");
  }
};

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 0x0F];
  }
  return hex;
}

// An interrupted transfer's reply goes on arriving, in 3-byte pieces 100 ms apart, after its
// run has ended (the eighth line is the `at` command's AT, after the probe and the six of the
// initialisation): the next run's ATZ must not take its "OK" for an answer.
TEST(LineLeftBehind, TheEndOfAnEarlierReplyAnswersNothing) {
  std::string rest;
  for (int index = 3; index <= 6; ++index) {
    rest += "\r\n+CPBR: " + std::to_string(index) + ",\"0905111222\",129,\"Zuzka\"";
  }
  rest += "\r\n\r\nOK\r\n";
  Ctl ctl({"--chunks", "3:100", "--garbage", "8=" + Hex(rest)});
  const RunResult first = ctl.Run({"at", "AT"});
  ASSERT_EQ(first.status, 0) << first.err;
  ctl.ExpectTheRightIdentity(ctl.Run({"info"}));
  ASSERT_EQ(ctl.phone.Stop(), 0);
}

TEST(LineLeftBehind, APhoneLeftAtThePromptIsFreedByTheNextCommand) {
  Ctl ctl;
  // Our own line that prompts: the run ends it with ESC once the wait is over.
  const RunResult ours = ctl.Run({"--reply-timeout", "100", "at", "AT+CMGS=10"});
  EXPECT_EQ(ours.status, 1);
  EXPECT_NE(ours.out.find("> "), std::string::npos) << ours.out;
  ctl.ExpectTheRightIdentity(ctl.Run({"info"}));

  // Another program leaves the phone at the prompt: the next run's probe frees it.
  {
    const int fd = ::open(ctl.phone.path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    const std::string line = "AT+CMGS=10\r";
    ASSERT_EQ(::write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    ::usleep(300 * 1000);  // the phone has answered with its prompt
    ::close(fd);
  }
  ctl.ExpectTheRightIdentity(ctl.Run({"info"}));
  ASSERT_EQ(ctl.phone.Stop(), 0);
}

// A phone that echoes whole command lines, the ESC before ATZ included, is found at once.
TEST(LineLeftBehind, APhoneThatEchoesTheWholeLineWithItsEscIsFound) {
  Ctl ctl({"--echo", "line"});
  ctl.ExpectTheRightIdentity(ctl.Run({"info"}));
  ASSERT_EQ(ctl.phone.Stop(), 0);
}

// Cell reports cut in two by the next command going out, over a line that delivers in packets
// of 16 bytes 20 ms apart (a USB adapter's latency timer): where a report begins right after
// a final OK, its first bytes come in the OK's own packet and the rest only after the next
// write. The reply still ends at its OK, and the read gives the phone's entries, not pieces
// of the reports.
TEST(LineLeftBehind, ACellReportCutInTwoByAWriteChangesNoEntry) {
  Ctl plain;
  const RunResult expected = plain.Run({"phonebook", "read", "SM"});
  ASSERT_EQ(expected.status, 0) << expected.err;
  ASSERT_EQ(plain.phone.Stop(), 0);
  std::vector<std::string> options = {"--chunks", "16:20"};
  for (int offset = 100; offset < 2000; offset += 60) {
    options.insert(options.end(),
                   {"--urc-offset", std::to_string(offset) + ":12=+CREG: 1,\"0A1B\",\"3C4D\""});
  }
  Ctl ctl(options);
  const RunResult read = ctl.Run({"phonebook", "read", "SM"});
  ASSERT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(read.out, expected.out);
  ASSERT_EQ(ctl.phone.Stop(), 0);
}

}  // namespace
}  // namespace tavoli
