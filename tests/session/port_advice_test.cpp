/*
 * Checks which port results lead to advice on setting up: a missing, unsuitable or forbidden
 * device gives a text, the other results tried give no value.
 */
#include "session/port_advice.h"

#include <gtest/gtest.h>

#include "link/port_error.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

TEST(PortSetupAdvice, NamesTheDeviceTheReasonAndTheWaysOut) {
  struct Row {
    const char* name;
    int result;
    const char* must_hold;
  } rows[] = {
      {"missing", kPortUnavailable, "/dev/ttyACM0"},
      {"not a serial port", kPortInvalidDevice, "nie je sériový port"},
      {"not permitted", kPortAccessDenied, "dialout"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto advice = PortSetupAdvice(row.result, "/dev/ttyUSB3");
    ASSERT_TRUE(advice.has_value());
    // The advice is in CP1250 and the expected words are UTF-8 literals, so accented ones would
    // not match unconverted.
    const std::string text = Cp1250ToUtf8(*advice);
    EXPECT_NE(text.find("/dev/ttyUSB3"), std::string::npos) << text;
    // The device asked about is ttyUSB3, so finding ttyACM0 proves the advice names it on its own.
    EXPECT_NE(text.find(row.must_hold), std::string::npos) << text;
    EXPECT_NE(text.find("Komunikácie"), std::string::npos) << text;
    EXPECT_NE(text.find("--device"), std::string::npos) << text;
  }
}

TEST(PortSetupAdvice, NoneWhereSettingUpCannotHelp) {
  for (int result : {0, 3, kPortBusy, kPortBadSpeed, kPortAlreadyOpen}) {
    SCOPED_TRACE(result);
    EXPECT_FALSE(PortSetupAdvice(result, "/dev/ttyS0").has_value());
  }
}

}  // namespace
}  // namespace tavoli
