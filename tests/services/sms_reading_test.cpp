#include "services/sms_reading.h"

#include <gtest/gtest.h>

namespace tavoli {
namespace {

TEST(SmsStoragesToList, PhoneMemoryFirst) {
  using S = std::vector<SmsStorage>;
  struct Case {
    const char* line;
    S storages;
  } cases[] = {
      {"(\"SM\",\"ME\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")", S{SmsStorage::kMe, SmsStorage::kSm}},
      {"(\"ME\",\"SM\",\"MT\"),(\"ME\",\"SM\"),(\"ME\",\"SM\")",
       S{SmsStorage::kMe, SmsStorage::kSm}},
      {"(\"SM\"),(\"SM\"),(\"SM\")", S{SmsStorage::kSm}},
      {"(\"MT\"),(\"MT\"),(\"MT\")", S{}},
      {"", S{}},
  };
  for (const auto& c : cases) EXPECT_EQ(SmsStoragesToList(c.line), c.storages) << "row: " << c.line;
}

TEST(SmsCommands, Texts) {
  EXPECT_EQ(SmsSelectStorageCommand(SmsStorage::kSm), "AT+CPMS=SM");
  EXPECT_EQ(SmsSelectStorageCommand(SmsStorage::kMe), "AT+CPMS=ME");
  EXPECT_EQ(SmsListCommand(true), "AT^SMGL=4");
  EXPECT_EQ(SmsListCommand(false), "AT+CMGL=4");
  EXPECT_EQ(SmsDeleteCommand(3), "AT+CMGD=3");
}

}  // namespace
}  // namespace tavoli
