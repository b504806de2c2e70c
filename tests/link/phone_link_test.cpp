#include "link/phone_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/port_error.h"
#include "support/fake_clock.h"
#include "support/recording_user_interface.h"
#include "support/scripted_port.h"
#include "texts/cp1250.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

using Strings = std::vector<std::string>;

const std::string kLostText("Spojenie s telefónom sa prerušilo (zariadenie odpojené)"_cp);

class PhoneLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(link.Open("/dev/ttyS0", 19200));
    link.SetPhoneFound(true);
  }
  int64_t Elapsed() { return clock.NowMs() - start; }
  std::string Message(int n) { return std::string(MessageText(n)); }

  testing::FakeClock clock;
  const int64_t start = clock.NowMs();
  testing::ScriptedPort port{clock};
  testing::RecordingUserInterface ui{port};
  PhoneLink link{port, clock, ui};
};

TEST_F(PhoneLinkTest, QueryWritesOneLineWithCrAndReturnsTheFirstReplyLine) {
  port.AnswerOk("AT+CSQ", "+CSQ: 17,99");
  const Reply reply = link.Query("AT+CSQ");
  EXPECT_EQ(reply.line, "17,99");
  EXPECT_TRUE(reply.ok());
  EXPECT_EQ(port.written, "AT+CSQ\r");
  EXPECT_EQ(link.Tail(), "\r\n+CSQ: 17,99\r\n\r\nOK\r\n");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(Elapsed(), 0) << "the end of the reply is seen as its last byte arrives";
  EXPECT_EQ(port.speed, 19200);
}

TEST_F(PhoneLinkTest, ALongCommandLineStillEndsInCr) {
  link.SendLine(std::string(300, 'A'));
  ASSERT_EQ(port.written.size(), 255u);
  EXPECT_EQ(port.written.back(), '\r');
}

TEST_F(PhoneLinkTest, SilenceNotTotalTimeEndsTheWait) {
  struct Case {
    const char* name;
    int reply_timeout;
    std::vector<testing::ScriptedPort::Chunk> chunks;
    bool timed_out;
    int64_t elapsed;
  };
  const Case cases[] = {
      {"five gaps of 7 s under the default",
       750,
       {{7000, "\r\n+CPBR: 1,"},
        {7000, "\"0905\",129,"},
        {7000, "\"Jano\"\r\n"},
        {7000, "\r\n"},
        {7000, "OK\r\n"}},
       false,
       35000},
      {"a gap just over the limit",
       750,
       {{2000, "\r\n+CSQ: 1"}, {7600, ",2\r\n\r\nOK\r\n"}},
       true,
       2000 + 7501},
      {"silent phone", 750, {}, true, 7501},
      {"network search waits longer than a minute", 3000, {{29000, "\r\nOK\r\n"}}, false, 29000},
      {"the longest setting, past the old minute wrap", 32767, {}, true, 327671},
  };
  int row = 0;
  for (const Case& c : cases) {
    link.Delay(30'000);  // what a row left on the line arrives and is discarded
    ui.boxes.clear();
    link.SetReplyTimeout(c.reply_timeout);
    link.SetReinitPending(false);
    const std::string command = "AT+ROW" + std::to_string(++row);
    port.Answer(command, c.chunks);
    const int64_t row_start = clock.NowMs();
    const Reply reply = link.Execute(command);
    EXPECT_EQ(link.TimedOut(), c.timed_out) << "row: " << c.name;
    EXPECT_EQ(reply.ok(), !c.timed_out) << "row: " << c.name;
    EXPECT_EQ(clock.NowMs() - row_start, c.elapsed) << "row: " << c.name;
    EXPECT_EQ(ui.ErrorTexts(), c.timed_out ? Strings{Message(2)} : Strings{}) << "row: " << c.name;
    EXPECT_EQ(link.ReinitPending(), c.timed_out) << "row: " << c.name;
  }
}

TEST_F(PhoneLinkTest, ATimeOutSetsTheFlagsAndBlocksInsteadOfSpinning) {
  link.Execute("AT+CGMI");
  EXPECT_TRUE(link.TimedOut());
  EXPECT_TRUE(link.TimeoutSeen());
  EXPECT_TRUE(link.ReinitPending());
  EXPECT_LE(ui.yields, 2) << "a silent phone is one blocking wait, not a loop of polls";
}

TEST_F(PhoneLinkTest, ErrorRepliesEndAtOnceWhateverTheirLength) {
  const char* replies[] = {
      "\r\nERROR\r\n",
      "\r\n+CME ERROR: SIM PIN required\r\n",
      "\r\n+CME ERROR: operation not supported\r\n",
      "\r\n+CMS ERROR: invalid PDU mode parameter\r\n",
  };
  for (const char* reply : replies) {
    const int64_t row_start = clock.NowMs();
    ui.boxes.clear();
    link.SetReinitPending(false);
    port.Answer("AT+CPBW=1", {{0, reply}}, 1);
    const bool ok = link.Execute("AT+CPBW=1").ok();
    const std::string store(reply);
    EXPECT_FALSE(ok) << "row: " << reply;
    EXPECT_FALSE(link.TimedOut()) << "row: " << reply;
    EXPECT_EQ(clock.NowMs(), row_start) << "row: " << reply;
    EXPECT_EQ(link.ErrorText(), store.substr(store.size() - std::min<size_t>(30, store.size())))
        << "row: " << reply;
    EXPECT_TRUE(link.ReinitPending()) << "row: " << reply;
    EXPECT_EQ(ui.ErrorHeadlines(), Strings{Message(4)}) << "row: " << reply;
  }
}

// Under our words, the phone's: its text, or the meaning of its number.
TEST_F(PhoneLinkTest, AFailedCommandsBoxAddsThePhonesReason) {
  const struct {
    const char* reply;
    const char* reason;  // "" : nothing under our words
  } cases[] = {
      {"\r\nERROR\r\n", ""},
      {"\r\n+CME ERROR: no network service\r\n", "no network service"},
      {"\r\n+CME ERROR: 30\r\n", "no network service (30)"},
      {"\r\n+CMS ERROR: 322\r\n", "memory full (322)"},
      {"\r\n+CME ERROR: 777\r\n", "777"},
      {"\r\n+CME ERROR: operation not supported by this phone at all\r\n",
       "operation not supported by this phone at all"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    ui.boxes.clear();
    link.SetReinitPending(false);
    port.Answer("AT+CPBW=1", {{0, c.reply}}, 1);
    link.Execute("AT+CPBW=1");
    std::string expected = Message(4);
    if (*c.reason != '\0') expected += "\n" + std::string("Telefón hlási: "_cp) + c.reason;
    EXPECT_EQ(ui.ErrorTexts(), Strings{expected});
  }
}

TEST_F(PhoneLinkTest, ErrorInsideALineOfDataDoesNotEndTheReply) {
  // The entry's line comes first and its final OK 20 ms later, as a phone at line speed
  // sends them.
  port.Answer("AT+CPBR=5",
              {{0, "\r\n+CPBR: 5,\"0905111222\",129,\"MY ERROR\"\r\n"}, {20, "\r\nOK\r\n"}});
  port.AnswerOk("AT+CPBR=6", "+CPBR: 6,\"0905333444\",129,\"Jano\"");
  const Reply fifth = link.Query("AT+CPBR=5");
  EXPECT_EQ(fifth.line, "5,\"0905111222\",129,\"MY ERROR\"");
  EXPECT_TRUE(fifth.ok());
  EXPECT_EQ(Elapsed(), 20);
  EXPECT_FALSE(link.ReinitPending());
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(link.Query("AT+CPBR=6").line, "6,\"0905333444\",129,\"Jano\"");
}

TEST_F(PhoneLinkTest, NoiseReadTogetherWithTheFinalOkDoesNotHoldTheReplyBack) {
  port.Answer("AT+CSQ", {{0, "\r\n+CSQ: 17,99\r\n\r\nOK\r\n\xFF\x00\x7F"}});
  const Reply reply = link.Query("AT+CSQ");
  EXPECT_EQ(reply.line, "17,99");
  EXPECT_TRUE(reply.ok());
  EXPECT_EQ(Elapsed(), 0);
  EXPECT_EQ(link.Store(), "\r\n+CSQ: 17,99\r\n\r\nOK\r\n");
}

TEST_F(PhoneLinkTest, AQuietCallHidesTheBoxButStillAsksForReinitialisation) {
  port.Answer("AT^SMGL=?", {{0, "\r\nERROR\r\n"}});
  EXPECT_FALSE(link.Execute("AT^SMGL=?", Boxes::kQuiet).ok());
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(link.ReinitPending());
  EXPECT_EQ(link.ErrorText(), "\r\nERROR\r\n");
}

TEST_F(PhoneLinkTest, UnsolicitedCodesDoNotDisturbReplies) {
  struct Case {
    const char* name;
    const char* command;
    std::vector<testing::ScriptedPort::Chunk> before;  // sent before the command goes out
    std::vector<testing::ScriptedPort::Chunk> reply;
    std::string first_line;
    Strings lines;
  };
  const Case cases[] = {
      {"ring pending before the command",
       "AT+CSQ",
       {{0, "\r\nRING\r\n"}},
       {{0, "\r\n+CSQ: 17,99\r\n\r\nOK\r\n"}},
       "17,99",
       {"17,99", "OK"}},
      {"cell change while waiting",
       "AT+CSQ",
       {},
       {{100, "\r\n+CREG: 1,\"0A1B\",\"3C4D\"\r\n"}, {100, "\r\n+CSQ: 17,99\r\n\r\nOK\r\n"}},
       "17,99",
       {"17,99", "OK"}},
      {"cell change inside a phonebook entry's reply",
       "AT+CPBR=7",
       {},
       {{0, "\r\n+CPBR: 7,\"0905\",129,\"Jano\"\r\n"},
        {50, "\r\n+CREG: 1,\"0FA3\",\"1B2C\"\r\n"},
        {50, "\r\nOK\r\n"}},
       "7,\"0905\",129,\"Jano\"",
       {"7,\"0905\",129,\"Jano\"", "OK"}},
      {"new message right after OK",
       "AT+CBC",
       {},
       {{0, "\r\n+CBC: 0,80\r\n\r\nOK\r\n\r\n+CMTI: \"SM\",4\r\n"}},
       "0,80",
       {"0,80", "OK"}},
      {"AT+CREG? keeps its own +CREG line",
       "AT+CREG?",
       {},
       {{0, "\r\n+CREG: 2,1,\"0A1B\",\"3C4D\"\r\n\r\nOK\r\n"}},
       "2,1,\"0A1B\",\"3C4D\"",
       {"2,1,\"0A1B\",\"3C4D\"", "OK"}},
      {"AT+CREG? with cell reports before its answer",
       "AT+CREG?",
       {},
       {{0, "\r\n+CREG: 1,\"0A1C\",\"4D21\"\r\n\r\n+CREG: 5\r\n"},
        {10, "\r\n+CREG: 2,1,\"0A1B\",\"3C4D\"\r\n\r\nOK\r\n"}},
       "2,1,\"0A1B\",\"3C4D\"",
       {"2,1,\"0A1B\",\"3C4D\"", "OK"}},
      {"line noise in front of the reply",
       "AT+CSQ",
       {},
       {{0, std::string("\xFF\x00\x7F", 3)}, {5, "\r\n+CSQ: 17,99\r\n\r\nOK\r\n"}},
       "17,99",
       {"17,99", "OK"}},
      {"line noise between the lines of a reply",
       "AT+CPBR=7",
       {},
       {{0, std::string("\r\n+CPBR: 7,\"0905\",129,\"Jano\"\r\n\x13\xFE\r\n\r\nOK\r\n")}},
       "7,\"0905\",129,\"Jano\"",
       {"7,\"0905\",129,\"Jano\"", "OK"}},
  };
  for (const Case& c : cases) {
    for (const auto& chunk : c.before) port.SendAt(clock.NowMs() + chunk.gap_ms, chunk.bytes);
    port.Answer(c.command, c.reply, 1);
    const Reply reply = link.Query(c.command);
    EXPECT_EQ(reply.line, c.first_line) << "row: " << c.name;
    EXPECT_TRUE(reply.ok()) << "row: " << c.name;
    Strings lines;
    for (int pos = 0;;) {
      const std::string_view line = link.NextLine(pos);
      if (line.empty()) break;
      lines.emplace_back(line);
    }
    EXPECT_EQ(lines, c.lines) << "row: " << c.name;
  }
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PhoneLinkTest, NoiseInsideALineOfDataFailsTheCommand) {
  static constexpr char kReply[] =
      "\r\n+CSQ: 1\x00"
      "7,99\r\n\r\nOK\r\n";
  port.Answer("AT+CSQ", {{0, std::string(kReply, sizeof kReply - 1)}});
  port.AnswerOk("AT+CGMI", "SIEMENS");
  const Reply doubtful = link.Query("AT+CSQ");
  EXPECT_EQ(doubtful.line, "17,99") << "the noise is out, but the line is in doubt";
  EXPECT_FALSE(doubtful.ok());
  EXPECT_TRUE(link.ReinitPending());
  EXPECT_EQ(ui.ErrorTexts(), Strings{Message(4)});
  link.SetReinitPending(false);
  const Reply next = link.Query("AT+CGMI");
  EXPECT_EQ(next.line, "SIEMENS");
  EXPECT_TRUE(next.ok()) << "the next reply starts clean";
}

TEST_F(PhoneLinkTest, ALateReplyAfterATimeOutIsNotTheNextReply) {
  port.Answer("AT+CGMI", {{9000, "\r\nSIEMENS\r\n\r\nOK\r\n"}});
  port.AnswerOk("AT+CGMM", "C35i");
  EXPECT_EQ(link.Query("AT+CGMI").line, "");
  EXPECT_TRUE(link.TimedOut());
  link.Delay(2000);  // the late answer arrives meanwhile
  const Reply model = link.Query("AT+CGMM");
  EXPECT_EQ(model.line, "C35i");
  EXPECT_TRUE(model.ok());
  EXPECT_EQ(link.Store().find("SIEMENS"), std::string_view::npos);
}

TEST_F(PhoneLinkTest, OverflowDropsTheChunkAndTheRestOfTheReply) {
  std::string huge = "\r\n";
  for (int i = 0; i < 1200; ++i) huge += "+CPBR: 1,\"0905\",129,\"Jano\"\r\n";  // 28 bytes each
  huge += "\r\nOK\r\n";
  port.Answer("AT+CPBR=1,1200", {{0, huge}});
  port.AnswerOk("AT+CSQ", "+CSQ: 17,99");
  EXPECT_FALSE(link.Execute("AT+CPBR=1,1200").ok());
  EXPECT_TRUE(link.Overflow());
  EXPECT_LE(link.StoreLength(), PhoneLink::kStoreSize - PhoneLink::kStoreMargin);
  EXPECT_GT(link.StoreLength(), PhoneLink::kStoreSize - PhoneLink::kStoreMargin - 400);
  EXPECT_TRUE(link.ReinitPending());
  EXPECT_EQ(ui.ErrorTexts(), Strings{Message(3)});
  EXPECT_EQ(link.Query("AT+CSQ").line, "17,99") << "the rest of the long reply is discarded";
}

TEST_F(PhoneLinkTest, AnOverflowingReplyIsReadToItsEndButNoFurther) {
  // 80 chunks of 400 bytes, 20 ms apart: the store is full after some 77 of them.
  const std::string line = std::string(398, '0') + "\r\n";
  struct Case {
    const char* name;
    std::string end;  // after the 80 chunks; empty: the phone goes on for ever
    int64_t min_ms, max_ms;
  } cases[] = {
      {"ends in OK", "\r\nOK\r\n", 80 * 20, 80 * 20 + 20},
      {"ends in an error", "\r\n+CME ERROR: memory failure\r\n", 80 * 20, 80 * 20 + 20},
      {"ends in an error longer than the tail", "\r\n+CME ERROR: operation not supported\r\n",
       80 * 20, 80 * 20 + 20},
      {"breaks off", "", 80 * 20 + 7500, 80 * 20 + 7520},
  };
  for (const Case& c : cases) {
    std::vector<testing::ScriptedPort::Chunk> chunks(80, {20, line});
    if (!c.end.empty()) chunks.push_back({0, c.end});
    port.Answer("AT^SBNR=\"MID\",9", chunks, 1);
    port.AnswerOk("AT+CSQ", "+CSQ: 17,99");
    ui.boxes.clear();
    const int64_t started = clock.NowMs();
    link.Execute("AT^SBNR=\"MID\",9");
    EXPECT_GE(clock.NowMs() - started, c.min_ms) << "row: " << c.name;
    EXPECT_LE(clock.NowMs() - started, c.max_ms) << "row: " << c.name;
    EXPECT_TRUE(link.Overflow()) << "row: " << c.name;
    EXPECT_FALSE(link.TimedOut()) << "row: " << c.name;
    EXPECT_EQ(ui.ErrorTexts(), Strings{Message(3)}) << "row: " << c.name;
    link.SetReinitPending(false);
    EXPECT_EQ(link.Query("AT+CSQ").line, "17,99") << "row: " << c.name;
  }

  // A phone that never stops talking holds the wait no longer than the bytes of four stores.
  port.Answer("AT+CPBR=1,9999", std::vector<testing::ScriptedPort::Chunk>(1000, {1, line}), 1);
  const int64_t started = clock.NowMs();
  link.Execute("AT+CPBR=1,9999");
  EXPECT_TRUE(link.Overflow());
  EXPECT_LE(clock.NowMs() - started, (PhoneLink::kStoreSize + PhoneLink::kMaxDrained) / 400 + 10);
}

TEST_F(PhoneLinkTest, OneFailureCostsExactlyOneReinitialisation) {
  Strings during;  // what the initialiser saw
  int runs = 0;
  link.SetInitializer([&](bool with_reset) {
    ++runs;
    during.push_back(with_reset ? "reset" : "no reset");
    during.push_back(ui.error_boxes_enabled() ? "boxes on" : "boxes off");
    during.push_back(link.ReinitRunning() ? "running" : "not running");
    during.push_back(link.ErrorText().empty() ? "error text cleared" : "error text kept");
    link.SendLine("ATZ");  // times out: its box stays silent, and no second run starts
    link.WaitReply();
    link.SendLine("ATE0");
    link.WaitReply();
    link.SetReinitPending(false);
  });
  port.AnswerOk("ATE0");
  port.Answer("AT+CPBW=1", {{0, "\r\n+CME ERROR: SIM PIN2 required\r\n"}});
  port.AnswerOk("AT+CSQ", "+CSQ: 17,99");

  link.Execute("AT+CPBW=1");
  ASSERT_TRUE(link.ReinitPending());
  ui.boxes.clear();
  EXPECT_EQ(link.Query("AT+CSQ").line, "17,99");
  EXPECT_EQ(link.Query("AT+CSQ").line, "17,99");
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(during, (Strings{"reset", "boxes off", "running", "error text cleared"}));
  EXPECT_EQ(port.lines, (Strings{"AT+CPBW=1", "ATZ", "ATE0", "AT+CSQ", "AT+CSQ"}));
  EXPECT_TRUE(ui.error_boxes_enabled());
  EXPECT_TRUE(ui.boxes.empty()) << "the init's time-out shows nothing";
  EXPECT_FALSE(link.ReinitRunning());
}

TEST_F(PhoneLinkTest, ReinitialisationKeepsTheRawBlockInOutBuffer) {
  link.SetInitializer([&](bool) {
    link.SendLine("ATZ");
    link.WaitReply();
  });
  port.AnswerOk("ATZ");
  port.AnswerOk("0102");
  const std::string block = "0102\x1A";
  std::copy(block.begin(), block.end(), link.OutBuffer().begin());
  link.SetReinitPending(true);
  const Reply reply = link.ExecuteRaw(static_cast<int>(block.size()));
  EXPECT_EQ(port.written, "ATZ\r0102\x1A");
  EXPECT_TRUE(reply.ok());
}

TEST_F(PhoneLinkTest, APromptEndsTheWaitAndTheBodyFollowsWithoutCr) {
  port.Answer("AT+CMGS=20", {{0, "\r\n> "}});
  port.Answer("0011000C9124", {{500, "\r\n+CMGS: 5\r\n\r\nOK\r\n"}});
  link.SetPrompt("> ");
  const Reply prompt = link.Execute("AT+CMGS=20");
  link.SetPrompt({});  // a view without a pointer clears it too
  EXPECT_TRUE(prompt.ok());
  EXPECT_FALSE(link.TimedOut());
  link.WriteText("0011000C9124\x1A");
  EXPECT_TRUE(link.WaitReply().ok());
  int pos = 0;
  EXPECT_EQ(link.NextLine(pos), "5");
  EXPECT_EQ(port.written, "AT+CMGS=20\r0011000C9124\x1A");
}

TEST_F(PhoneLinkTest, AClosedLinkSendsNothingAndAnswersAtOnce) {
  port.AnswerOk("AT+CSQ", "+CSQ: 17,99");
  ASSERT_EQ(link.Query("AT+CSQ").line, "17,99");
  link.Close();
  EXPECT_FALSE(link.PortOpen());
  EXPECT_FALSE(link.PhoneFound());
  port.written.clear();
  const int64_t before = clock.NowMs();

  const Reply unsent = link.Query("AT+CSQ");
  EXPECT_EQ(unsent.line, "");
  EXPECT_FALSE(unsent.ok()) << "a stale success must not answer for a command never sent";
  const Reply also_unsent = link.Execute("AT^SDLD");
  EXPECT_EQ(link.StoreLength(), 0);
  EXPECT_FALSE(also_unsent.ok());
  link.ExecuteRaw(3);
  link.SendLine("AT");
  link.SendBytes(3);
  link.WriteText("hello");
  link.WaitReply();
  EXPECT_EQ(port.written, "");
  EXPECT_EQ(clock.NowMs(), before);
  EXPECT_TRUE(ui.boxes.empty());
  link.Close();  // closing twice is harmless
}

TEST_F(PhoneLinkTest, OpenErrorsShowTheirTextAndAllocateNothing) {
  link.Close();
  port.FailOpen(kPortBusy);
  EXPECT_FALSE(link.Open("/dev/ttyUSB0", 9600));
  EXPECT_FALSE(link.PortOpen());
  EXPECT_EQ(link.PortId(), kPortBusy);
  EXPECT_TRUE(link.Store().empty());
  EXPECT_EQ(ui.ErrorTexts(), Strings{std::string("Port používa iný program"_cp)});

  ui.boxes.clear();
  ASSERT_TRUE(link.Open("/dev/ttyUSB0", 9600));
  EXPECT_FALSE(link.Open("/dev/ttyUSB0", 9600));
  EXPECT_TRUE(link.PortOpen()) << "a second Open leaves the open link alone";
  EXPECT_EQ(ui.ErrorTexts(), Strings{std::string("Port je už otvorený"_cp)});
}

TEST_F(PhoneLinkTest, ALostDeviceEndsTheWaitAtOnceAndALaterOpenWorks) {
  int lost_calls = 0;
  link.SetOnDeviceLost([&] { ++lost_calls; });
  port.Answer("AT+CPBR=1", {{0, "\r\n+CPBR: 1,"}});
  port.HangUpAt(start + 2000);
  const Reply cut = link.Execute("AT+CPBR=1");
  EXPECT_EQ(Elapsed(), 2000) << "no waiting out the time-out";
  EXPECT_FALSE(cut.ok());
  EXPECT_FALSE(link.TimedOut());
  EXPECT_FALSE(link.PortOpen());
  EXPECT_FALSE(link.PhoneFound());
  EXPECT_TRUE(link.DeviceLost());
  EXPECT_FALSE(link.ReinitPending());
  EXPECT_EQ(lost_calls, 1);
  EXPECT_EQ(ui.ErrorTexts(), Strings{kLostText});

  EXPECT_FALSE(link.Open("/dev/ttyS0", 19200)) << "still unplugged";
  port.PlugIn();
  ui.boxes.clear();
  ASSERT_TRUE(link.Open("/dev/ttyS0", 19200));
  EXPECT_FALSE(link.DeviceLost());
  link.SetPhoneFound(true);
  port.AnswerOk("AT+CSQ", "+CSQ: 17,99");
  EXPECT_EQ(link.Query("AT+CSQ").line, "17,99");
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PhoneLinkTest, ADeviceLostDuringReinitialisationIsToldOnceAfterIt) {
  link.SetInitializer([&](bool) {
    link.SendLine("ATZ");
    link.WaitReply();
    link.SendLine("ATE0");
    link.WaitReply();
  });
  link.SetReinitPending(true);
  port.HangUpAt(start);
  const Reply lost = link.Execute("AT+CSQ");
  EXPECT_EQ(Elapsed(), 0);
  EXPECT_FALSE(lost.ok());
  EXPECT_EQ(ui.ErrorTexts(), Strings{kLostText});
  EXPECT_EQ(port.written, "");
}

TEST_F(PhoneLinkTest, DelayWaitsOnTheClockEvenWithInputPending) {
  clock.Set(59'900);  // a minute boundary of the old hundredths clock lies inside
  port.SendAt(59'900, "\r\nRING\r\n");
  link.Delay(250);
  EXPECT_GE(clock.NowMs() - 59'900, 250);
  EXPECT_LE(clock.NowMs() - 59'900, 251);
}

TEST_F(PhoneLinkTest, BreakPressedShowsBreakOnce) {
  ui.esc_presses = 2;
  link.ClearBreak();  // an Esc from before the loop does not count
  EXPECT_TRUE(link.BreakPressed());
  EXPECT_FALSE(link.BreakPressed());
  EXPECT_EQ(ui.ErrorTexts(), Strings{"Break!"});
  link.ShowProgress("Čítam 3/250"_cp);
  EXPECT_EQ(ui.progress, Strings{std::string("Čítam 3/250"_cp)});
}

TEST_F(PhoneLinkTest, ScopedReplyTimeoutHoldsForOneCommand) {
  {
    ScopedReplyTimeout patience(link, 1000);
    EXPECT_EQ(link.ReplyTimeout(), 1000);
    link.Execute("AT^SBNR=\"vcs\",1");
    EXPECT_EQ(Elapsed(), 10001);
  }
  EXPECT_EQ(link.ReplyTimeout(), PhoneLink::kDefaultReplyTimeout);
}

}  // namespace
}  // namespace tavoli

namespace tavoli {
namespace {

class ReplyValueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(link.Open("/dev/ttyS0", 19200));
    link.SetPhoneFound(true);
  }
  testing::FakeClock clock;
  testing::ScriptedPort port{clock};
  testing::RecordingUserInterface ui{port};
  PhoneLink link{port, clock, ui};
};

TEST_F(ReplyValueTest, EachOutcomeIsItsOwnStatusWithItsLines) {
  std::string huge = "\r\n";
  for (int i = 0; i < 1200; ++i) huge += "+CPBR: 1,\"0905\",129,\"Jano\"\r\n";
  huge += "\r\nOK\r\n";
  const struct Case {
    const char* name;
    std::vector<testing::ScriptedPort::Chunk> chunks;  // empty: a silent phone
    int esc_presses;
    ReplyStatus status;
    const char* line;  // the first line, as Query hands it on whatever the outcome
    const char* error_line;
  } cases[] = {
      {"ok",
       {{0, "\r\n+CPBR: 1,\"0905\",129,\"Jano\"\r\n\r\nOK\r\n"}},
       0,
       ReplyStatus::kOk,
       "1,\"0905\",129,\"Jano\"",
       ""},
      {"plain error", {{0, "\r\nERROR\r\n"}}, 0, ReplyStatus::kError, "ERROR", "ERROR"},
      {"error with its text",
       {{0, "\r\n+CME ERROR: not found\r\n"}},
       0,
       ReplyStatus::kError,
       "+CME ERROR: not found",
       "+CME ERROR: not found"},
      {"error with its number",
       {{0, "\r\n+CME ERROR: 22\r\n"}},
       0,
       ReplyStatus::kError,
       "+CME ERROR: 22",
       "+CME ERROR: 22"},
      {"time-out", {{0, "\r\n+CPBR: 1,"}}, 0, ReplyStatus::kTimeout, "1,", ""},
      {"overflow", {{0, huge}}, 0, ReplyStatus::kOverflow, "1,\"0905\",129,\"Jano\"", ""},
      {"cancelled by Esc", {}, 1, ReplyStatus::kCancelled, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    link.SetReinitPending(false);
    ui.boxes.clear();
    ui.esc_presses = c.esc_presses;
    port.Answer("AT+CPBR=1", c.chunks, 1);
    const Reply reply = link.Execute("AT+CPBR=1");
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.ok(), c.status == ReplyStatus::kOk);
    EXPECT_EQ(reply.line, c.line);
    EXPECT_EQ(reply.error_line, c.error_line);
    EXPECT_EQ(reply.lines, link.Store()) << "the lines are the store's, not a copy";
    EXPECT_EQ(ui.boxes.size(), c.status == ReplyStatus::kOk || c.esc_presses > 0 ? 0u : 1u)
        << "the engine's box, as callers that do not ask for quiet get it";
    link.ClearBreak();
  }
}

TEST_F(ReplyValueTest, AQuietCallLeavesThePhonesRefusalToTheCallerButTellsATimeOut) {
  port.Answer("AT+CLCK=\"SC\",2", {{0, "\r\n+CME ERROR: SIM PIN required\r\n"}}, 1);
  const Reply refused = link.Query("AT+CLCK=\"SC\",2", Boxes::kQuiet);
  EXPECT_EQ(refused.status, ReplyStatus::kError);
  EXPECT_EQ(refused.error_line, "+CME ERROR: SIM PIN required");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(link.ReinitPending()) << "the phone is put back into its known state all the same";

  link.SetReinitPending(false);
  const Reply silent = link.Execute("AT+CLCK=\"SC\",2", Boxes::kQuiet);
  EXPECT_EQ(silent.status, ReplyStatus::kTimeout);
  EXPECT_EQ(ui.ErrorTexts(), Strings{std::string(MessageText(2))});
}

TEST_F(ReplyValueTest, AGivenUpOperationOrALostDeviceComesBackAtOnce) {
  {
    PhoneLink::Operation op(link);
    link.AbandonOperation();
    EXPECT_EQ(link.Execute("AT+CSQ").status, ReplyStatus::kCancelled);
  }

  port.Answer("AT+CPBR=2", {{0, "\r\n+CPBR: 2,"}}, 1);
  port.HangUpAt(clock.NowMs() + 1000);
  EXPECT_EQ(link.Execute("AT+CPBR=2").status, ReplyStatus::kDeviceLost);
  EXPECT_EQ(link.Execute("AT+CSQ").status, ReplyStatus::kDeviceLost) << "the link is closed";
  EXPECT_EQ(port.lines, Strings{"AT+CPBR=2"});
}

}  // namespace
}  // namespace tavoli
