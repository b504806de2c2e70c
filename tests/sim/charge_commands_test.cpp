// AT+CACM: the call meter, whose reset waits for PIN2.
#include <gtest/gtest.h>

#include "phone_bench.h"

namespace phonesim {
namespace {

TEST(ChargeCommands, ResetOfTheCallMeterWaitsForPin2) {
  PhoneBench bench(DefaultScenario());
  bench.Say("ATE0\r");
  bench.Say("AT+CMEE=2\r");
  EXPECT_EQ(bench.Say("AT+CACM?\r"), "\r\n+CACM: \"000000\"\r\n\r\nOK\r\n");
  EXPECT_EQ(bench.Say("AT+CACM\r"), "\r\n+CME ERROR: SIM PIN2 required\r\n");
  EXPECT_EQ(bench.Say("AT+CPIN?\r"), "\r\n+CPIN: SIM PIN2\r\n\r\nOK\r\n");
  EXPECT_EQ(bench.Say("AT+CPIN=\"4321\"\r"), "\r\nOK\r\n");
  EXPECT_EQ(bench.Say("AT+CACM\r"), "\r\nOK\r\n");
  EXPECT_EQ(bench.Say("AT+CACM=\r"), "\r\nOK\r\n");
  EXPECT_EQ(bench.Say("AT+CACM=\"4321\"\r"), "\r\n+CME ERROR: operation not supported\r\n")
      << "PIN2 comes through AT+CPIN only";
}

}  // namespace
}  // namespace phonesim
