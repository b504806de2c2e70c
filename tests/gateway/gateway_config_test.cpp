#include "gateway/gateway_config.h"

#include <gtest/gtest.h>

#include "gateway_rig.h"

namespace tavoli::gateway {
namespace {

TEST(GatewayConfig, ReadsKeysAndSaysWhichLineIsWrong) {
  std::string error;
  const auto config = ParseGatewayConfig(
      "# modem\ndevice = /dev/ttyACM0\nspeed=115200\n  poll_interval = 3 # seconds\n"
      "keep_messages = yes\npostgres = host=db dbname=sms\n",
      "smsd.conf", &error);
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->device, "/dev/ttyACM0");
  EXPECT_EQ(config->speed, 115200);
  EXPECT_EQ(config->poll_interval, 3);
  EXPECT_TRUE(config->keep_messages);
  EXPECT_EQ(config->postgres, "host=db dbname=sms");

  const struct {
    const char* name;
    const char* text;
    const char* says;
  } bad[] = {
      {"unknown key", "devise = x\n", "smsd.conf:1: unknown key \"devise\""},
      {"no equals sign", "\n\ndevice\n", "smsd.conf:3: expected key = value"},
      {"speed not a number", "speed = fast\n", "smsd.conf:1: bad value for speed: \"fast\""},
      {"storage", "storage = MT\n", "bad value for storage"},
      {"the PIN stays out of the message", "pin = 12a4\n", "smsd.conf:1: bad value for pin"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ParseGatewayConfig(c.text, "smsd.conf", &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find("12a4"), std::string::npos) << error;
  }
}

TEST(GatewayConfig, APinInAFileOthersCanReadIsRefused) {
  testing::TempDir dir;
  const std::string path = dir.path() + "/smsd.conf";
  std::string error;
  testing::WriteFile(path, "pin = 1234\n", 0640);
  EXPECT_FALSE(LoadGatewayConfig(path, &error));
  EXPECT_NE(error.find("chmod 600"), std::string::npos) << error;
  EXPECT_EQ(error.find("1234"), std::string::npos) << error;
  testing::WriteFile(path, "pin = 1234\n", 0600);
  const auto config = LoadGatewayConfig(path, &error);
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->pin, "1234");
  // Without a PIN the file may be read by anyone.
  testing::WriteFile(path, "device = /dev/ttyUSB1\n", 0644);
  EXPECT_TRUE(LoadGatewayConfig(path, &error)) << error;
}

}  // namespace
}  // namespace tavoli::gateway
