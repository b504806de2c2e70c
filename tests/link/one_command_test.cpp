// One phone command at a time: a command started from inside the wait of another (a timer
// that fires while the engine yields, code run by the event loop of the box that ends a
// failed command) is refused before a byte goes out, and the command in flight ends as if
// nothing had happened.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "link/connection.h"
#include "link/phone_link.h"
#include "support/fake_clock.h"
#include "support/scripted_port.h"
#include "texts/user_interface.h"

namespace tavoli {
namespace {

// A user interface whose wait or box runs a piece of code once, as a window's timer would.
class IntrudingUserInterface final : public UserInterface {
 public:
  explicit IntrudingUserInterface(testing::Waiter& waiter) : waiter_(waiter) {}

  Button Box(BoxKind, std::string_view, std::string_view text) override {
    boxes.emplace_back(text);
    RunOnce(in_box);
    return Button::kOk;
  }
  void ShowBusy(BusyBox) override {}
  void HideBusy(BusyBox) override {}
  void ShowProgress(std::string_view) override {}
  std::optional<std::string> AskAccessCode(std::string_view) override {
    RunOnce(in_prompt);
    return std::nullopt;
  }
  std::optional<PukAnswer> AskPuk(std::string_view, std::string_view) override {
    RunOnce(in_prompt);
    return std::nullopt;
  }
  void Yield(int fd, int timeout_ms) override {
    RunOnce(in_yield);
    waiter_.Wait(fd, timeout_ms);
  }
  bool EscPressed() override { return false; }

  std::function<void()> in_yield;
  std::function<void()> in_box;
  std::function<void()> in_prompt;  // inside a PIN or PUK prompt
  std::vector<std::string> boxes;

 private:
  static void RunOnce(std::function<void()>& code) {
    if (!code) return;
    const std::function<void()> run = std::move(code);
    code = nullptr;
    run();
  }
  testing::Waiter& waiter_;
};

class OneCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(link.Open("/dev/ttyS0", 19200));
    link.SetPhoneFound(true);
    link.SetStopOnRefusal(false);  // the refusals below are provoked on purpose
  }

  testing::FakeClock clock;
  testing::ScriptedPort port{clock};
  IntrudingUserInterface ui{port};
  PhoneLink link{port, clock, ui};
};

struct EntryPoint {
  const char* name;
  // Starts the intruding command; returns whether it reported success (a write, which reports
  // nothing, unless it was refused).
  std::function<bool(PhoneLink&)> start;
};

const std::vector<EntryPoint>& EntryPoints() {
  static const std::vector<EntryPoint> points = {
      {"Query",
       [](PhoneLink& link) {
         const Reply reply = link.Query("AT+CPBW=1,\"1\",129,\"X\"");
         return reply.ok() || !reply.line.empty();
       }},
      {"Execute", [](PhoneLink& link) { return link.Execute("AT+CPBW=1,\"1\",129,\"X\"").ok(); }},
      {"ExecuteRaw",
       [](PhoneLink& link) {
         const std::string raw = "AT+CPBW=2\r";
         std::copy(raw.begin(), raw.end(), link.OutBuffer().begin());
         return link.ExecuteRaw(static_cast<int>(raw.size())).ok();
       }},
      {"WriteText",
       [](PhoneLink& link) {
         const int refused = link.RefusedCommands();
         link.WriteText("0011000C91\x1A");
         return link.RefusedCommands() == refused;
       }},
      {"SendBytes",
       [](PhoneLink& link) {
         const std::string raw = "AT+CPBW=3\r";
         std::copy(raw.begin(), raw.end(), link.OutBuffer().begin());
         const int refused = link.RefusedCommands();
         link.SendBytes(static_cast<int>(raw.size()));
         return link.RefusedCommands() == refused;
       }},
  };
  return points;
}

TEST_F(OneCommandTest, ACommandFromInsideTheWaitOfAnotherIsRefused) {
  for (const EntryPoint& point : EntryPoints()) {
    SCOPED_TRACE(point.name);
    port.written.clear();
    port.Answer("AT+CSQ", {{300, "\r\n+CSQ: 17,99\r\n"}, {300, "\r\nOK\r\n"}}, 1);
    port.AnswerOk("AT+CPBW=1,\"1\",129,\"X\"");
    const int refused_before = link.RefusedCommands();
    bool intruder_ok = true;
    bool busy_inside = false;
    ui.in_yield = [&] {
      busy_inside = link.Busy();
      intruder_ok = point.start(link);
    };

    const Reply csq = link.Query("AT+CSQ");
    EXPECT_EQ(csq.line, "17,99");
    EXPECT_TRUE(csq.ok());
    EXPECT_FALSE(intruder_ok) << "the refused command reports failure";
    EXPECT_TRUE(busy_inside);
    EXPECT_FALSE(link.Busy());
    EXPECT_EQ(port.written, "AT+CSQ\r") << "not a byte of the intruder went out";
    EXPECT_EQ(link.RefusedCommands(), refused_before + 1);
    EXPECT_TRUE(ui.boxes.empty());
  }
}

TEST_F(OneCommandTest, ACommandFromInsideTheBoxOfAFailedCommandIsRefused) {
  for (const EntryPoint& point : EntryPoints()) {
    SCOPED_TRACE(point.name);
    port.written.clear();
    ui.boxes.clear();
    port.Answer("AT+CPBW=9", {{0, "\r\n+CME ERROR: 21\r\n"}}, 1);
    port.AnswerOk("AT+CPBW=1,\"1\",129,\"X\"");
    bool intruder_ok = true;
    ui.in_box = [&] { intruder_ok = point.start(link); };

    EXPECT_FALSE(link.Execute("AT+CPBW=9").ok())
        << "the refused command never came back as a success";
    EXPECT_FALSE(intruder_ok);
    EXPECT_EQ(link.Store(), "\r\n+CME ERROR: 21\r\n") << "the failed reply stays as it came";
    EXPECT_EQ(link.ErrorText(), "\r\n+CME ERROR: 21\r\n");
    EXPECT_EQ(port.written, "AT+CPBW=9\r");
    ASSERT_EQ(ui.boxes.size(), 1u);
    // The failure costs the one re-initialisation it always did, before the next command.
    EXPECT_TRUE(link.ReinitPending());
    link.SetReinitPending(false);
  }
}

TEST_F(OneCommandTest, ACommandFromInsideACodePromptOfARefusedWriteIsRefused) {
  struct Prompt {
    const char* name;
    const char* pin_state;  // what AT+CPIN? names after the refused write
  };
  const Prompt prompts[] = {{"PIN2 prompt", "+CPIN: SIM PIN2"}, {"PUK2 prompt", "+CPIN: SIM PUK2"}};
  Connection connection(link, {});
  for (const Prompt& prompt : prompts) {
    for (const EntryPoint& point : EntryPoints()) {
      SCOPED_TRACE(std::string(prompt.name) + ", " + point.name);
      port.written.clear();
      port.Answer("AT+CACM", {{0, "\r\n+CME ERROR: 17\r\n"}}, 1);
      port.AnswerOk("AT+CPIN?", prompt.pin_state);
      port.AnswerOk("AT+CPBW=1,\"1\",129,\"X\"");
      const int refused_before = link.RefusedCommands();
      bool intruder_ok = true;
      bool busy_inside = false;
      ui.in_prompt = [&] {
        busy_inside = link.Busy();
        intruder_ok = point.start(link);
      };

      EXPECT_FALSE(WriteWithAccessCodes(connection, [this] {
        return link.Execute("AT+CACM").ok();
      })) << "the prompt was cancelled";
      EXPECT_TRUE(busy_inside) << "the prompt is part of the write's operation";
      EXPECT_FALSE(intruder_ok);
      EXPECT_EQ(port.written, "AT+CACM\rAT+CPIN?\r") << "not a byte of the intruder went out";
      EXPECT_EQ(link.RefusedCommands(), refused_before + 1);
      EXPECT_FALSE(link.Busy());
      ui.in_prompt = nullptr;
      link.SetReinitPending(false);
    }
  }
}

TEST_F(OneCommandTest, AQueryIsTakenApartBeforeItsBoxRunsAnything) {
  port.Answer("AT+CPIN?", {{0, "\r\n+CPIN: SIM PIN\r\n\r\n+CME ERROR: 10\r\n"}}, 1);
  std::string store_in_box;
  ui.in_box = [&] {
    store_in_box = std::string(link.Store());
    link.Query("AT+CSQ");  // refused
  };
  EXPECT_EQ(link.Query("AT+CPIN?").line, "SIM PIN");
  EXPECT_EQ(store_in_box, link.Store());
  EXPECT_EQ(link.RefusedCommands(), 1);
}

TEST_F(OneCommandTest, AnOperationHoldsThePhoneBetweenItsCommands) {
  port.AnswerOk("AT+CPBS=\"SM\"");
  port.Answer("AT+CPBR=1", {{200, "\r\n+CPBR: 1,\"0905\",129,\"Jano\"\r\n\r\nOK\r\n"}});
  port.AnswerOk("AT+CSQ", "+CSQ: 17,99");
  bool timer_saw_busy = false;
  bool timer_operation_refused = false;
  {
    PhoneLink::Operation reading(link);
    EXPECT_FALSE(reading.Refused());
    EXPECT_TRUE(link.Busy());
    EXPECT_TRUE(link.Execute("AT+CPBS=\"SM\"").ok());
    ui.in_yield = [&] {
      // A timer that respects Busy() waits; one that does not is refused all the same.
      timer_saw_busy = link.Busy();
      PhoneLink::Operation poll(link);
      timer_operation_refused = poll.Refused();
      link.Query("AT+CSQ");
    };
    {
      // The operation's own helpers open operations of their own: they join it.
      PhoneLink::Operation inner(link);
      EXPECT_FALSE(inner.Refused());
      EXPECT_TRUE(link.Execute("AT+CPBR=1").ok());
    }
    EXPECT_TRUE(link.Busy());
  }
  EXPECT_FALSE(link.Busy());
  EXPECT_TRUE(timer_saw_busy);
  EXPECT_TRUE(timer_operation_refused);
  const std::vector<std::string> expected = {"AT+CPBS=\"SM\"", "AT+CPBR=1"};
  EXPECT_EQ(port.lines, expected);
  // Once the operation is over the timer's command goes through.
  EXPECT_EQ(link.Query("AT+CSQ").line, "17,99");
}

TEST_F(OneCommandTest, ABoxShownByAnOperationHoldsThePhone) {
  port.AnswerOk("AT+CSQ", "+CSQ: 17,99");
  PhoneLink::Operation sending(link);
  bool intruder_ok = true;
  ui.in_box = [&] { intruder_ok = !link.Query("AT+CSQ").line.empty(); };
  {
    PhoneLink::UserWait asking(link);
    ui.ShowNotice("?");
  }
  EXPECT_FALSE(intruder_ok);
  EXPECT_TRUE(port.lines.empty());
  // The operation's own command after its box goes out.
  EXPECT_EQ(link.Query("AT+CSQ").line, "17,99");
}

TEST_F(OneCommandTest, ADelayInsideAnOperationKeepsThePreviousOutcome) {
  port.AnswerOk("AT+CSQ", "+CSQ: 17,99");
  PhoneLink::Operation op(link);
  ASSERT_TRUE(link.Execute("AT+CSQ").ok());
  const std::string reply(link.Store());
  ui.in_yield = [&] { link.Execute("AT+CSQ"); };
  link.Delay(250);
  EXPECT_EQ(link.Store(), reply) << "a refused intruder leaves the operation's reply alone";
  EXPECT_FALSE(link.TimedOut());
  EXPECT_EQ(port.lines.size(), 1u);
}

}  // namespace
}  // namespace tavoli

namespace tavoli {
namespace {

TEST_F(OneCommandTest, ACommandFromInsideAWaitComesBackRefusedWithNothingWritten) {
  port.Answer("AT+CPBR=1", {{300, "\r\nOK\r\n"}}, 1);
  Reply intruder;
  ui.in_yield = [&] { intruder = link.Query("AT+CSQ"); };
  EXPECT_EQ(link.Execute("AT+CPBR=1").status, ReplyStatus::kOk);
  EXPECT_EQ(intruder.status, ReplyStatus::kRefused);
  EXPECT_TRUE(intruder.lines.empty());
  EXPECT_EQ(port.lines, std::vector<std::string>{"AT+CPBR=1"});
}

}  // namespace
}  // namespace tavoli
