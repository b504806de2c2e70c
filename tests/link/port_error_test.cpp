#include "link/port_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "link/port_path.h"
#include "link/posix_serial_port.h"
#include "support/fake_clock.h"
#include "support/recording_user_interface.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

TEST(PortErrorMessage, Table) {
  struct Case {
    int code;
    std::string text;
  };
  const Case cases[] = {
      {0, ""},
      {5, ""},
      {-1, "The device identifier is invalid or unsupported."},
      {-2, std::string("Port je už otvorený"_cp)},
      {-3, std::string("Port používa iný program"_cp)},
      {-4, "The function cannot allocate the queues."},
      {-5, "The default parameters are in error."},
      {-10, std::string("Port nie je k dispozícii"_cp)},
      {-11, "The specified byte size is invalid."},
      {-12, "The device's baud rate is unsupported."},
      {-7, "Unknown error:FFFFFFF9"},
      {-22, "Unknown error:FFFFFFEA"},
      {-13, std::string("Prístup k zariadeniu /dev/ttyUSB0 zamietnutý (pridajte sa do skupiny "
                        "dialout)"_cp)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PortErrorMessage(c.code, "/dev/ttyUSB0"), c.text) << "row: " << c.code;
  }
  // An error of the system that the table lacks reads as the system says it, not as hex.
  EXPECT_EQ(PortErrorMessage(PortSystemErrorCode(EISDIR), "/tmp"),
            "/tmp: " + Utf8ToCp1250(std::strerror(EISDIR)));
}

TEST(PosixSerialPort, OpeningAFolderSaysWhatTheSystemSays) {
  PosixSerialPort port;
  const int result = port.Open("/tmp", 19200);
  EXPECT_EQ(result, PortSystemErrorCode(EISDIR));
  EXPECT_EQ(PortErrorMessage(result, "/tmp").find("Unknown error"), std::string::npos);
}

TEST(PortErrorText, ShowsOnlyErrorsAndOnlyWhileBoxesAreOn) {
  testing::FakeClock clock;
  testing::ClockWaiter waiter(clock);
  testing::RecordingUserInterface ui(waiter);
  EXPECT_FALSE(PortErrorText(0, "/dev/ttyS0", ui));
  EXPECT_TRUE(PortErrorText(kPortBusy, "/dev/ttyS0", ui));
  ui.set_error_boxes_enabled(false);
  EXPECT_TRUE(PortErrorText(kPortUnavailable, "/dev/ttyS0", ui));
  EXPECT_EQ(ui.ErrorTexts(), std::vector<std::string>{std::string("Port používa iný program"_cp)});
}

TEST(PortErrorForErrno, MapsOntoTheTable) {
  struct Case {
    int err;
    int code;
  };
  const Case cases[] = {
      {ENOENT, kPortUnavailable},
      {ENODEV, kPortUnavailable},
      {ENXIO, kPortUnavailable},
      {EIO, kPortUnavailable},
      {EBUSY, kPortBusy},
      {EWOULDBLOCK, kPortBusy},
      {EACCES, kPortAccessDenied},
      {EPERM, kPortAccessDenied},
      {ENOTTY, kPortInvalidDevice},
      {ENOMEM, kPortNoQueues},
      // the others keep their errno, out of the table's way
      {EINVAL, PortSystemErrorCode(EINVAL)},
      {ESRCH, PortSystemErrorCode(ESRCH)},
      {EISDIR, PortSystemErrorCode(EISDIR)},
  };
  for (const Case& c : cases) EXPECT_EQ(PortErrorForErrno(c.err), c.code) << "row: " << c.err;
}

TEST(DevicePathForPort, DefaultsAndOverrides) {
  const char* defaults[] = {"/dev/ttyS0",   "/dev/ttyS1",   "/dev/ttyUSB0", "/dev/ttyUSB1",
                            "/dev/ttyACM0", "/dev/ttyACM1", "/dev/rfcomm0", "/dev/ircomm0"};
  for (int port = 1; port <= 8; ++port) {
    EXPECT_EQ(DevicePathForPort(port), defaults[port - 1]) << "row: COM" << port;
  }
  const std::map<std::string, std::string, std::less<>> ports = {{"COM2", "/dev/ttyUSB7"},
                                                                 {"COM3", ""}};
  const PortPathLookup lookup = [&](std::string_view key) -> std::optional<std::string> {
    auto it = ports.find(key);
    if (it == ports.end()) return std::nullopt;
    return it->second;
  };
  EXPECT_EQ(DevicePathForPort(2, lookup), "/dev/ttyUSB7");
  EXPECT_EQ(DevicePathForPort(3, lookup), "/dev/ttyUSB0") << "an empty override is no override";
  EXPECT_EQ(DevicePathForPort(8, lookup), "/dev/ircomm0");
  EXPECT_EQ(DevicePathForPort(0), "");
  EXPECT_EQ(DevicePathForPort(9), "");
}

TEST(SpeedRule, BelowSixtyFourThousandOrElse9600) {
  struct Case {
    int32_t configured;
    int32_t effective;
    speed_t baud;
  };
  const Case cases[] = {
      {9600, 9600, B9600},    {19200, 19200, B19200},
      {38400, 38400, B38400}, {57600, 57600, B57600},
      {63999, 63999, B57600}, {64000, 9600, B9600},
      {115200, 9600, B9600},  {56000, 56000, B57600},
      {14000, 14000, B9600},  {0, 0, B50},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EffectiveSpeed(c.configured), c.effective) << "row: " << c.configured;
    EXPECT_EQ(BaudForSpeed(c.configured), c.baud) << "row: " << c.configured;
  }
}

}  // namespace
}  // namespace tavoli
