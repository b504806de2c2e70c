// The faults a scenario asks for, seen on the phone's line with the test's own clock.
#include <gtest/gtest.h>

#include "phone_bench.h"

namespace phonesim {
namespace {

std::string Take(Phone& phone, int64_t now) { return Drain(phone, now); }

TEST(Pacing, EveryByteTakesTenBitTimes) {
  Scenario s = DefaultScenario();
  s.faults.baud = 1000;  // 10 ms a byte
  Phone phone(s);
  phone.Receive("AT\r", 0);
  EXPECT_EQ(phone.NextOutputAt(), 10);
  EXPECT_EQ(Take(phone, 9), "");
  EXPECT_EQ(Take(phone, 10), "A");
  EXPECT_EQ(Take(phone, 55), "T\r\r\n");
  EXPECT_EQ(phone.NextOutputAt(), 60);
  EXPECT_EQ(Take(phone, 89), "OK\r");
  EXPECT_EQ(Take(phone, 90), "\n");
  EXPECT_EQ(phone.NextOutputAt(), std::nullopt);
  // The line fell idle: the next reply starts when its command comes, not where the last
  // one stopped.
  phone.Receive("ATE0\r", 1000);
  EXPECT_EQ(phone.NextOutputAt(), 1010);
}

TEST(Pacing, RoundsUpToTheMillisecondAByteIsComplete) {
  Scenario s = DefaultScenario();
  s.faults.baud = 9600;  // 1.0417 ms a byte
  Phone phone(s);
  phone.Receive(std::string(96, 'x'), 0);  // echoed: 96 bytes, 100 ms on the wire
  EXPECT_EQ(phone.NextOutputAt(), 2);
  EXPECT_EQ(Take(phone, 99).size(), 95u);
  EXPECT_EQ(Take(phone, 100).size(), 1u);
}

// On the nanosecond clock of a real line a byte is out when its ten bit times are over, and
// a reply starts when its command came, not at the start of that millisecond.
TEST(Pacing, OnTheNanosecondClockABytesWireTimeIsExact) {
  Scenario s = DefaultScenario();
  s.faults.baud = 9600;  // 1041666 ns a byte
  Phone phone(s);
  constexpr int64_t kArrived = 5'300'000;  // 5.3 ms
  phone.ReceiveNs("x", kArrived);          // echoed
  EXPECT_EQ(phone.NextOutputAtNs(), kArrived + 1'041'666);
  char out[4];
  EXPECT_EQ(phone.TransmitNs(out, sizeof out, kArrived + 1'041'665), 0u);
  EXPECT_EQ(phone.TransmitNs(out, sizeof out, kArrived + 1'041'666), 1u);
  EXPECT_EQ(phone.NextOutputAtNs(), std::nullopt);
}

TEST(Chunks, GapsBetweenChunksOfAReply) {
  Scenario s = DefaultScenario();
  s.faults.chunk_bytes = 4;
  s.faults.chunk_gap_ms = 100;
  Phone phone(s);
  EXPECT_EQ(Say(phone, "ATE0\r", 0), "ATE0");
  EXPECT_EQ(Take(phone, 100), "\r\r\nO");
  EXPECT_EQ(Take(phone, 250), "K\r\n");
  phone.Receive("AT+CGMI\r", 1000);  // "\r\nSIEMENS\r\n\r\nOK\r\n": 17 bytes
  std::string got;
  for (int64_t t : {1000, 1100, 1200, 1300}) {
    EXPECT_EQ(phone.NextOutputAt(), t);
    const std::string chunk = Take(phone, t);
    EXPECT_EQ(chunk.size(), 4u) << t;
    got += chunk;
  }
  EXPECT_EQ(Take(phone, 1399), "");
  got += Take(phone, 1400);
  EXPECT_EQ(got, "\r\nSIEMENS\r\n\r\nOK\r\n");
}

TEST(Silence, AfterNCommandsNothingComesBack) {
  Scenario s = DefaultScenario();
  s.faults.silent_after = 2;
  Phone phone(s);
  EXPECT_EQ(Say(phone, "ATE0\r"), "ATE0\r\r\nOK\r\n");
  EXPECT_EQ(Say(phone, "AT\r"), "\r\nOK\r\n");
  EXPECT_EQ(Say(phone, "ATE1\r"), "");
  EXPECT_EQ(Say(phone, "AT\r"), "") << "not even an echo";
  EXPECT_EQ(phone.NextOutputAt(), std::nullopt);
}

TEST(Silence, FromTheStartAndForTheFirstLines) {
  Phone silent(*NamedScenario("silent"));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Say(silent, "ATZ\r", i * 7500), "") << i;

  Scenario waking = DefaultScenario();
  waking.faults.ignore_lines = 1;
  Phone phone(waking);
  EXPECT_EQ(Say(phone, "ATZ\r", 0), "");
  EXPECT_EQ(Say(phone, "ATZ\r", 7750), "ATZ\r\r\nOK\r\n") << "the second ATZ is answered";
}

TEST(Errors, ByNameInTheFormAtCmeeAsks) {
  Scenario s = DefaultScenario();
  s.faults.errors.push_back({.command = "AT+csq", .cme = 100});
  s.faults.errors.push_back({.command = "+CBC", .reply = "+CME ERROR: SIM busy"});
  Phone phone(s);
  Say(phone, "ATE0\r");
  EXPECT_EQ(Say(phone, "AT+CSQ\r"), "\r\nERROR\r\n");
  Say(phone, "AT+CMEE=1\r");
  EXPECT_EQ(Say(phone, "AT+CSQ\r"), "\r\n+CME ERROR: 100\r\n");
  Say(phone, "AT+CMEE=2\r");
  EXPECT_EQ(Say(phone, "AT+CSQ\r"), "\r\n+CME ERROR: unknown\r\n");
  EXPECT_EQ(Say(phone, "AT+CBC\r"), "\r\n+CME ERROR: SIM busy\r\n") << "written as it stands";
  EXPECT_EQ(Say(phone, "AT+CGMI;+CBC;+CGMM\r"), "\r\nSIEMENS\r\n\r\n+CME ERROR: SIM busy\r\n");
}

TEST(Errors, ByPositionAndOnlySoManyTimes) {
  Scenario s = DefaultScenario();
  s.faults.errors.push_back({.nth = 3});
  s.faults.errors.push_back({.command = "+CGMM", .times = 2, .cms = 500});
  Phone phone(s);
  Say(phone, "ATE0\r");                                             // 1
  EXPECT_EQ(Say(phone, "AT+CGMI\r"), "\r\nSIEMENS\r\n\r\nOK\r\n");  // 2
  EXPECT_EQ(Say(phone, "AT+CGMI\r"), "\r\nERROR\r\n");              // 3
  EXPECT_EQ(Say(phone, "AT+CGMM\r"), "\r\n+CMS ERROR: 500\r\n");    // 4
  EXPECT_EQ(Say(phone, "AT+CGMM\r"), "\r\n+CMS ERROR: 500\r\n");    // 5
  EXPECT_EQ(Say(phone, "AT+CGMM\r"), "\r\nC35i\r\n\r\nOK\r\n");     // 6
}

TEST(Unsolicited, BetweenCommandsBeforeRepliesAndRepeating) {
  Scenario s = DefaultScenario();
  s.faults.unsolicited.push_back({{.after_command = 2, .every = 2}, "RING", ""});
  s.faults.unsolicited.push_back({{.before_reply = 3}, "+CREG: 1,\"0A1B\",\"3C4D\"", ""});
  s.faults.unsolicited.push_back({{.after_command = 5}, "", std::string("\xFF\x00", 2)});
  Phone phone(s);
  EXPECT_EQ(Say(phone, "ATE0\r"), "ATE0\r\r\nOK\r\n");      // 1
  EXPECT_EQ(Say(phone, "AT\r"), "\r\nOK\r\n\r\nRING\r\n");  // 2
  EXPECT_EQ(Say(phone, "AT+CSQ\r"),
            "\r\n+CREG: 1,\"0A1B\",\"3C4D\"\r\n\r\n+CSQ: 17,99\r\n\r\nOK\r\n");  // 3
  EXPECT_EQ(Say(phone, "AT\r"), "\r\nOK\r\n\r\nRING\r\n");                       // 4
  EXPECT_EQ(Say(phone, "ATV0\r"), std::string("0\r\xFF\x00", 4));                // 5
  EXPECT_EQ(Say(phone, "AT\r"), "0\r2\r") << "RING in numeric form";             // 6
}

TEST(Unsolicited, AtATimeEvenWhileThePhoneWaits) {
  Scenario s = DefaultScenario();
  s.faults.unsolicited.push_back({{.at_ms = 5000, .every = 60000}, "RING", ""});
  Phone phone(s);
  EXPECT_EQ(Say(phone, "ATE0\r", 1000), "ATE0\r\r\nOK\r\n");  // power-on at 1000
  EXPECT_EQ(phone.NextOutputAt(), 6000);
  EXPECT_EQ(Take(phone, 5999), "");
  EXPECT_EQ(Take(phone, 6000), "\r\nRING\r\n");
  EXPECT_EQ(phone.NextOutputAt(), 66000);
  // A command that comes after the due time finds the code ahead of its own reply.
  EXPECT_EQ(Say(phone, "AT\r", 70000), "\r\nRING\r\n\r\nOK\r\n");
  EXPECT_EQ(phone.NextOutputAt(), 126000);
}

TEST(Unsolicited, CellMoveInTimeShowsOnlyWithReportsOn) {
  Scenario s = DefaultScenario();
  s.phone.network.moves.push_back({{.at_ms = 1000}, 1, "0B00", "0C00"});
  s.phone.network.moves.push_back({{.at_ms = 2000}, 1, "0D00", "0E00"});
  Phone phone(s);
  Say(phone, "ATE0\r", 0);
  EXPECT_EQ(phone.NextOutputAt(), std::nullopt) << "AT+CREG=0: a move sends nothing";
  EXPECT_EQ(Say(phone, "AT+CREG?\r", 1500), "\r\n+CREG: 0,1,\"0B00\",\"0C00\"\r\n\r\nOK\r\n");
  Say(phone, "AT+CREG=2\r", 1600);
  EXPECT_EQ(phone.NextOutputAt(), 2000);
  EXPECT_EQ(Take(phone, 2000), "\r\n+CREG: 1,\"0D00\",\"0E00\"\r\n");
}

TEST(Echo, EachModeGivesBackTheLineItsOwnWay) {
  struct Case {
    const char* name;
    EchoMode mode;
    const char* after_esc;   // what the phone says to ESC, then "ATZ" + CR
    const char* after_ate0;  // and to "ATE0" + CR
  };
  const Case cases[] = {
      {"byte by byte, ESC dropped", EchoMode::kByte, "ATZ\r\r\nOK\r\n", "ATE0\r\r\nOK\r\n"},
      {"whole line with the ESC in front", EchoMode::kLine,
       "\x1b"
       "ATZ\r\r\nOK\r\n",
       "ATE0\r\r\nOK\r\n"},
      {"only the CR", EchoMode::kCrOnly, "\r\r\nOK\r\n", "\r\r\nOK\r\n"},
      {"never", EchoMode::kOff, "\r\nOK\r\n", "\r\nOK\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s = DefaultScenario();
    s.faults.echo = c.mode;
    Phone phone(s);
    EXPECT_EQ(Say(phone, "\x1b"), "");
    EXPECT_EQ(Say(phone, "ATZ\r"), c.after_esc);
    EXPECT_EQ(Say(phone, "ATE0\r"), c.after_ate0);
    EXPECT_EQ(Say(phone, "AT\r"), "\r\nOK\r\n") << "no echo after ATE0";
  }
}

TEST(Unsolicited, AtAByteOffsetAtTheNextLineEnd) {
  Scenario s = DefaultScenario();
  // "ATE0\r\r\nOK\r\n": bytes 0-10; the code due at byte 3 waits for the LF at byte 6.
  s.faults.unsolicited.push_back({{.at_byte = 3}, "RING", ""});
  s.faults.unsolicited.push_back({{.at_byte = 20, .every = 100}, "+CMTI: \"SM\",3", ""});
  Phone phone(s);
  EXPECT_EQ(Say(phone, "ATE0\r"), "ATE0\r\r\n\r\nRING\r\nOK\r\n");
  // Bytes 0-18 are out (the code's own count too); the second is due at byte 20.
  EXPECT_EQ(Say(phone, "AT\r"), "\r\n\r\n+CMTI: \"SM\",3\r\nOK\r\n");
}

TEST(Unsolicited, SplitTheRestComesWhenTheProgramWritesNext) {
  Scenario s = DefaultScenario();
  s.faults.unsolicited.push_back({{.after_command = 1}, "+CREG: 1,\"0A1B\",\"3C4D\"", "", 7});
  Phone phone(s);
  EXPECT_EQ(Say(phone, "ATE0\r"), "ATE0\r\r\nOK\r\n\r\n+CREG");
  EXPECT_EQ(Say(phone, "AT+CSQ\r"), ": 1,\"0A1B\",\"3C4D\"\r\n\r\n+CSQ: 17,99\r\n\r\nOK\r\n");
}

TEST(HangUp, InTheMiddleOfAChosenReply) {
  Scenario s = DefaultScenario();
  s.faults.hangup = {.command = "+CGMI", .occurrence = 2, .after_bytes = 5};
  Phone phone(s);
  Say(phone, "ATE0\r");
  EXPECT_EQ(Say(phone, "AT+CGMI\r"), "\r\nSIEMENS\r\n\r\nOK\r\n");
  EXPECT_FALSE(phone.HungUp());
  EXPECT_EQ(Say(phone, "AT+CGMI\r"), "\r\nSIE");
  EXPECT_TRUE(phone.HungUp());
  EXPECT_EQ(phone.NextOutputAt(), std::nullopt);
  EXPECT_EQ(Say(phone, "AT\r"), "") << "a dead line stays dead";
}

TEST(HangUp, HalfwayByDefaultAndPacedUpToIt) {
  Scenario s = DefaultScenario();
  s.faults.hangup = {.nth = 2};
  s.faults.baud = 1000;
  Phone phone(s);
  Say(phone, "ATE0\r", 0);
  Take(phone, 1000);
  phone.Receive("AT+CGMM\r", 2000);  // "\r\nC35i\r\n\r\nOK\r\n": 14 bytes, 7 get out
  EXPECT_EQ(Take(phone, 2069), "\r\nC35i");
  EXPECT_FALSE(phone.HungUp());
  EXPECT_EQ(Take(phone, 2070), "\r");
  EXPECT_TRUE(phone.HungUp());
}

TEST(NamedScenarios, EachRunsTheConnectionSequence) {
  for (const ScenarioInfo& info : ScenarioList()) {
    Phone phone(*NamedScenario(info.name));
    std::string all;
    int64_t t = 0;
    for (const char* line : {"ATZ\r", "ATE0\r", "ATV1\r", "ATQ0\r", "AT+CREG=2\r", "AT+CMEE=2\r",
                             "AT^SMGL=?\r", "AT+CPIN?\r", "AT+CSQ\r"}) {
      phone.Receive(line, t);
      t += 500;
      all += Drain(phone, t);
    }
    all += Drain(phone, 1'000'000);
    if (info.name == "silent") {
      EXPECT_EQ(all, "") << "row: " << info.name;
    } else {
      EXPECT_NE(all.find("\r\n+CPIN: "), std::string::npos) << "row: " << info.name;
    }
  }
}

}  // namespace
}  // namespace phonesim
