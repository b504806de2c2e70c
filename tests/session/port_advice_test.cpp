/*
 * Checks the advice texts for a serial port that fails to open, and the search for processes that
 * hold a file open. The advice comes back in CP1250 and is converted to UTF-8 first, so that it
 * can be compared with the literals here. The holder search runs on an ordinary temporary file
 * against the real /proc, so no serial device is needed.
 */
#include "session/port_advice.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "link/port_error.h"
#include "support/temp_dir.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

TEST(PortSetupAdvice, NamesTheDeviceTheReasonAndTheWaysOut) {
  struct Row {
    const char* name;
    int result;
    // Text that only this row's reason has to bring; the path, the menu word and the option are
    // checked for each row alike.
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
    const std::string text = Cp1250ToUtf8(*advice);
    EXPECT_NE(text.find("/dev/ttyUSB3"), std::string::npos) << text;
    EXPECT_NE(text.find(row.must_hold), std::string::npos) << text;
    EXPECT_NE(text.find("Komunikácie"), std::string::npos) << text;
    EXPECT_NE(text.find("--device"), std::string::npos) << text;
  }
}

TEST(PortSetupAdvice, NoneWhereSettingUpCannotHelp) {
  // Not only success gives no advice: a busy port, a bad speed and a port already open are
  // failures too, yet they yield an empty optional.
  for (int result : {0, 3, kPortBusy, kPortBadSpeed, kPortAlreadyOpen}) {
    SCOPED_TRACE(result);
    EXPECT_FALSE(PortSetupAdvice(result, "/dev/ttyS0").has_value());
  }
}

TEST(PortSetupAdvice, TheCommandLineIsToldItsOwnOption) {
  const auto advice = PortSetupAdvice(kPortAccessDenied, "/dev/ttyUSB3", AdviceFor::kCommandLine);
  ASSERT_TRUE(advice.has_value());
  const std::string text = Cp1250ToUtf8(*advice);
  EXPECT_NE(text.find("tavolictl --device"), std::string::npos) << text;
  EXPECT_EQ(text.find("Komunikácie"), std::string::npos) << text;
}

TEST(FindPortHolders, FindsTheProcessThatHasTheFileOpen) {
  testing::TempDir dir;
  const std::string file = dir.File("device");
  testing::WriteFileBytes(file, "");
  EXPECT_TRUE(FindPortHolders(file).empty()) << "this process is never its own holder";
  // The descriptor has to stay open across the search below, because an open descriptor is what
  // makes this process a holder.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // Counted as someone else's, this process is the holder.
  const std::vector<PortHolder> holders = FindPortHolders(file, "/proc", /*own_pid=*/0);
  ::close(fd);
  ASSERT_EQ(holders.size(), 1u);
  EXPECT_EQ(holders[0].pid, ::getpid());
  EXPECT_FALSE(holders[0].name.empty());
  // An own_pid of 0 matches no process, so the empty result comes from the close and not from
  // leaving this process out.
  EXPECT_TRUE(FindPortHolders(file, "/proc", 0).empty()) << "closed again";
  EXPECT_EQ(Cp1250ToUtf8(PortBusyAdvice("/dev/ttyUSB0", {{4242, "minicom"}})),
            "Zariadenie /dev/ttyUSB0 používa iný program: minicom (PID 4242).");
  EXPECT_EQ(Cp1250ToUtf8(PortBusyAdvice("/dev/ttyUSB0", {})),
            "Zariadenie /dev/ttyUSB0 používa iný program.");
}

}  // namespace
}  // namespace tavoli
