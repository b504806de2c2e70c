// The application context over the in-process simulated phone: the connection opens the
// device the settings (or the run's overrides) name at the moment it connects.
#include "session/app_context.h"

#include <gtest/gtest.h>

#include <string>

#include "sim/phone.h"
#include "sim/scenario.h"
#include "support/fake_clock.h"
#include "support/in_process_phone_port.h"
#include "support/recording_user_interface.h"

namespace tavoli {
namespace {

class AppContextOnSimulatedPhone : public ::testing::Test {
 protected:
  testing::FakeClock clock;
  phonesim::Scenario scenario = phonesim::DefaultScenario();
  phonesim::Phone phone{scenario};
  testing::InProcessPhonePort port{phone, clock};
  testing::RecordingUserInterface ui{port};
};

TEST_F(AppContextOnSimulatedPhone, ConnectsWhereTheSettingsOrTheOverridesSay) {
  struct Case {
    const char* name;
    int port;
    std::string ports_entry;  // section "Ports" for that slot; empty: the slot's default
    std::string device_override;
    int32_t speed_override;
    std::string device;
    int32_t speed;
  } cases[] = {
      {"default slot", 1, "", "", 0, "/dev/ttyS0", 19200},
      {"third slot", 3, "", "", 0, "/dev/ttyUSB0", 19200},
      {"slot named in Ports", 3, "/dev/serial/by-id/usb-cable", "", 0,
       "/dev/serial/by-id/usb-cable", 19200},
      {"--device and --speed", 3, "/dev/serial/by-id/usb-cable", "/dev/pts/7", 57600, "/dev/pts/7",
       57600},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.port = static_cast<int16_t>(c.port);
    if (!c.ports_entry.empty()) settings.port_devices[c.port - 1] = c.ports_entry;
    AppContext context(settings, port, clock, ui);
    context.device_override = c.device_override;
    context.speed_override = c.speed_override;
    EXPECT_TRUE(context.connection.Connect()) << "row: " << c.name;
    EXPECT_EQ(port.device, c.device) << "row: " << c.name;
    EXPECT_EQ(port.speed, c.speed) << "row: " << c.name;
    EXPECT_EQ(context.link.Query("AT+CGMM").line, "C35i") << "row: " << c.name;
  }
}

TEST_F(AppContextOnSimulatedPhone, ChangedSettingsTakeEffectAtTheNextConnection) {
  AppContext context(Settings{}, port, clock, ui);
  ASSERT_TRUE(context.connection.Connect());
  EXPECT_EQ(port.device, "/dev/ttyS0");
  // What the communication settings dialog does after a change.
  context.settings.port = 5;
  context.settings.speed = 9600;
  context.connection.Disconnect();
  ASSERT_TRUE(context.connection.Connect());
  EXPECT_EQ(port.device, "/dev/ttyACM0");
  EXPECT_EQ(port.speed, 9600);
}

}  // namespace
}  // namespace tavoli
