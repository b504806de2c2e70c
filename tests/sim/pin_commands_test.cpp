#include "sim/pin_commands.h"

#include <gtest/gtest.h>

#include "phone_bench.h"

namespace phonesim {
namespace {

constexpr char kOk[] = "\r\nOK\r\n";
constexpr char kWrong[] = "\r\n+CME ERROR: incorrect password\r\n";
constexpr char kNotAllowed[] = "\r\n+CME ERROR: operation not allowed\r\n";

std::string CpinIs(const char* state) {
  return std::string("\r\n+CPIN: ") + state + "\r\n\r\nOK\r\n";
}

// A command that needs PIN2, as writing the fixed dialling numbers will.
void AddPin2Command(CommandTable& table) {
  table.Add("+TFD",
            [](const AtCommand&, PhoneState& state, ReplyWriter& reply) {
              if (RequirePin2(state, reply)) reply.Ok();
            },
            {.needs_sim = true});
}

// A phone set up as the program sets it up: no echo, texts in +CME ERROR.
class Pin : public ::testing::Test {
 protected:
  void Start(Scenario s) {
    bench_ = std::make_unique<PhoneBench>(s, AddPin2Command);
    Say("ATE0\r");
    Say("AT+CMEE=2\r");
  }
  std::string Say(const std::string& line, int64_t at = 0) { return bench_->Say(line, at); }
  SimCard& sim() { return bench_->state.data.sim; }

  std::unique_ptr<PhoneBench> bench_;
};

Scenario WithPin() {
  Scenario s = DefaultScenario();
  s.phone.sim.pin_enabled = true;
  return s;
}

TEST_F(Pin, RightPinOpensTheSimAndWrongOnesCountDown) {
  Start(WithPin());
  EXPECT_EQ(Say("AT+CPIN?\r"), CpinIs("SIM PIN"));
  EXPECT_EQ(Say("AT+CIMI\r"), "\r\n+CME ERROR: SIM PIN required\r\n");
  EXPECT_EQ(Say("AT+CPIN=\"0000\"\r"), kWrong);
  EXPECT_EQ(Say("AT+CPIN=\"1111\"\r"), kWrong);
  EXPECT_EQ(sim().pin_tries, 1);
  EXPECT_EQ(Say("AT+CPIN?\r"), CpinIs("SIM PIN"));
  EXPECT_EQ(Say("AT+CPIN=\"1234\"\r"), kOk);
  EXPECT_EQ(sim().pin_tries, kPinTries) << "a right PIN gives the tries back";
  EXPECT_EQ(Say("AT+CPIN?\r"), CpinIs("READY"));
  EXPECT_EQ(Say("AT+CIMI\r"), "\r\n231021234567890\r\n\r\nOK\r\n");
  EXPECT_EQ(Say("AT+CPIN=\"1234\"\r"), kNotAllowed) << "no code is asked any more";
}

TEST_F(Pin, UnquotedPinIsTakenToo) {
  Start(WithPin());
  EXPECT_EQ(Say("AT+CPIN=1234\r"), kOk);
}

TEST_F(Pin, ThreeWrongPinsAskForThePukWhichReplacesThePin) {
  Start(WithPin());
  for (int i = 0; i < kPinTries; ++i) EXPECT_EQ(Say("AT+CPIN=\"9999\"\r"), kWrong) << i;
  EXPECT_EQ(Say("AT+CPIN?\r"), CpinIs("SIM PUK"));
  EXPECT_EQ(Say("AT+CIMI\r"), "\r\n+CME ERROR: SIM PUK required\r\n");
  EXPECT_EQ(Say("AT+CPIN=\"1234\"\r"), kNotAllowed) << "a PUK needs the new PIN";
  EXPECT_EQ(Say("AT+CPIN=\"12345678\",\"12\"\r"), kNotAllowed) << "a new PIN has 4-8 digits";
  EXPECT_EQ(sim().puk_tries, kPukTries) << "no try spent on a malformed entry";
  EXPECT_EQ(Say("AT+CPIN=\"11111111\",\"2468\"\r"), kWrong);
  EXPECT_EQ(sim().puk_tries, kPukTries - 1);
  EXPECT_EQ(Say("AT+CPIN=\"12345678\",\"2468\"\r"), kOk);
  EXPECT_EQ(Say("AT+CPIN?\r"), CpinIs("READY"));
  EXPECT_EQ(sim().pin, "2468");
  EXPECT_EQ(sim().pin_tries, kPinTries);
  EXPECT_EQ(sim().puk_tries, kPukTries);
}

TEST_F(Pin, TenWrongPuksBlockTheSim) {
  Start(*NamedScenario("puk"));
  for (int i = 0; i < kPukTries; ++i) {
    EXPECT_EQ(Say("AT+CPIN=\"00000000\",\"1111\"\r"), kWrong) << i;
  }
  EXPECT_EQ(Say("AT+CPIN?\r"), "\r\n+CME ERROR: SIM failure\r\n");
  EXPECT_EQ(Say("AT+CPIN=\"12345678\",\"1111\"\r"), "\r\n+CME ERROR: SIM failure\r\n");
  EXPECT_EQ(Say("AT+CIMI\r"), "\r\n+CME ERROR: SIM failure\r\n");
}

TEST_F(Pin, PhoneCodeComesAfterThePin) {
  Scenario s = WithPin();
  s.phone.sim.phone_code = "9876";
  Start(s);
  EXPECT_EQ(Say("AT+CPIN=\"1234\"\r"), kOk);
  EXPECT_EQ(Say("AT+CPIN?\r"), CpinIs("PH-SIM PIN"));
  EXPECT_EQ(Say("AT+CIMI\r"), "\r\n+CME ERROR: PH-SIM PIN required\r\n");
  EXPECT_EQ(Say("AT+CPIN=\"1234\"\r"), kWrong);
  EXPECT_EQ(Say("AT+CPIN=\"9876\"\r"), kOk);
  EXPECT_EQ(Say("AT+CPIN?\r"), CpinIs("READY"));
}

TEST_F(Pin, UnlockingRegistersAndReports) {
  Start(WithPin());
  Say("AT+CREG=2\r");
  EXPECT_EQ(Say("AT+CREG?\r"), "\r\n+CREG: 2,0\r\n\r\nOK\r\n");
  EXPECT_EQ(Say("AT+COPS?\r"), "\r\n+COPS: 0\r\n\r\nOK\r\n");
  EXPECT_EQ(Say("AT+CPIN=\"1234\"\r"), "\r\nOK\r\n\r\n+CREG: 1,\"0A1B\",\"3C4D\"\r\n");
  EXPECT_EQ(Say("AT+CREG?\r"), "\r\n+CREG: 2,1,\"0A1B\",\"3C4D\"\r\n\r\nOK\r\n");
}

TEST_F(Pin, Pin2IsAskedByTheCommandThatNeedsItAndHoldsForAWhile) {
  Start(DefaultScenario());
  EXPECT_EQ(Say("AT+TFD\r"), "\r\n+CME ERROR: SIM PIN2 required\r\n");
  EXPECT_EQ(Say("AT+CPIN?\r"), CpinIs("SIM PIN2"));
  EXPECT_EQ(Say("AT+CPIN=\"1234\"\r"), kWrong) << "the SIM PIN is not PIN2";
  EXPECT_EQ(sim().pin2_tries, kPinTries - 1);
  EXPECT_EQ(Say("AT+CPIN?\r"), CpinIs("SIM PIN2")) << "still asked after a wrong one";
  EXPECT_EQ(Say("AT+CPIN=\"4321\"\r", 1000), kOk);
  EXPECT_EQ(sim().pin2_tries, kPinTries);
  EXPECT_EQ(Say("AT+CPIN?\r", 1000), CpinIs("READY"));
  EXPECT_EQ(Say("AT+TFD\r", 2000), kOk);
  const int64_t valid_ms = int64_t{sim().pin2_valid_seconds} * 1000;
  EXPECT_EQ(Say("AT+TFD\r", 1000 + valid_ms - 1), kOk);
  EXPECT_EQ(Say("AT+TFD\r", 1000 + valid_ms), "\r\n+CME ERROR: SIM PIN2 required\r\n");
}

TEST_F(Pin, Pin2IsNamedOnlyRightAfterTheRefusal) {
  Start(DefaultScenario());
  Say("AT+TFD\r");
  Say("AT+CSQ\r");
  EXPECT_EQ(Say("AT+CPIN?\r"), CpinIs("READY"));
  EXPECT_EQ(Say("AT+CPIN=\"4321\"\r"), kNotAllowed);
  EXPECT_EQ(sim().pin2_tries, kPinTries) << "nothing was tried";
}

TEST_F(Pin, ThreeWrongPin2sAskForPuk2WithTwoQuotedCodes) {
  Start(DefaultScenario());
  Say("AT+TFD\r");
  for (int i = 0; i < kPinTries; ++i) EXPECT_EQ(Say("AT+CPIN=\"0000\"\r"), kWrong) << i;
  EXPECT_EQ(Say("AT+CPIN?\r"), CpinIs("SIM PUK2"));
  EXPECT_EQ(Say("AT+TFD\r"), "\r\n+CME ERROR: SIM PUK2 required\r\n");
  EXPECT_EQ(Say("AT+CPIN=\"87654321\"\r"), kNotAllowed) << "PUK2 needs the new PIN2";
  EXPECT_EQ(Say("AT+CPIN?\r"), CpinIs("SIM PUK2"));
  EXPECT_EQ(Say("AT+CPIN=\"11111111\",\"5555\"\r"), kWrong);
  EXPECT_EQ(sim().puk2_tries, kPukTries - 1);
  EXPECT_EQ(Say("AT+CPIN=\"87654321\",\"5555\"\r"), kOk);
  EXPECT_EQ(sim().pin2, "5555");
  EXPECT_EQ(Say("AT+TFD\r"), kOk) << "the new PIN2 is entered with the PUK2";
}

TEST_F(Pin, BlockedPin2AsksForPuk2FromTheStart) {
  Start(*NamedScenario("puk2"));
  EXPECT_EQ(Say("AT+CPIN?\r"), CpinIs("READY"));
  EXPECT_EQ(Say("AT+TFD\r"), "\r\n+CME ERROR: SIM PUK2 required\r\n");
  EXPECT_EQ(Say("AT+CPIN?\r"), CpinIs("SIM PUK2"));
  EXPECT_EQ(Say("AT+CPIN=\"87654321\",\"4321\"\r"), kOk);
  EXPECT_EQ(Say("AT+TFD\r"), kOk);
}

TEST_F(Pin, TenWrongPuk2sBlockPin2ForGood) {
  Start(*NamedScenario("puk2"));
  for (int i = 0; i < kPukTries; ++i) {
    Say("AT+TFD\r");
    EXPECT_EQ(Say("AT+CPIN=\"00000000\",\"1111\"\r"), kWrong) << i;
  }
  EXPECT_EQ(Say("AT+TFD\r"), kNotAllowed);
  EXPECT_EQ(Say("AT+CPIN?\r"), CpinIs("READY")) << "the SIM itself still works";
}

TEST_F(Pin, NumericErrorsForTheCodesNames) {
  Start(DefaultScenario());
  Say("AT+CMEE=1\r");
  EXPECT_EQ(Say("AT+TFD\r"), "\r\n+CME ERROR: 17\r\n");
  EXPECT_EQ(Say("AT+CPIN=\"0\"\r"), "\r\n+CME ERROR: 16\r\n");
}

}  // namespace
}  // namespace phonesim
