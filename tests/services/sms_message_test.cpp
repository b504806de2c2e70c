#include "services/sms/sms_message.h"

#include <gtest/gtest.h>

#include "texts/cp1250.h"

namespace tavoli {
namespace {

SmsMessage ReadHello() {
  SmsMessage m;
  m.status = kSmsReceivedRead;
  m.index = 3;
  m.display_time = "12.6.2001 15:17:09";
  m.address = "+421000000001";
  m.joined_text = "Hello";
  return m;
}

TEST(SmsExportLine, ReadReceivedMessage) {
  EXPECT_EQ(SmsExportLine(ReadHello(), "Jano"),
            "\"REC_READ\",3,\"Jano\",\"12.6.2001 15:17:09\",\"'+421000000001\",\"\",\"Hello\"\r\n");
}

TEST(SmsExportLine, FlagsAndQuotes) {
  SmsMessage m = ReadHello();
  m.status = kSmsStoredSent;
  m.eight_bit = m.flash = m.status_report = true;
  m.concatenated = true;  // the export has no word for it
  m.joined_text = "Povedal \"áno\""_cp;
  EXPECT_EQ(SmsExportLine(m, "\"Big\" Jim"),
            "\"STO_SENT\",3,\"\"\"Big\"\" Jim\",\"12.6.2001 15:17:09\",\"'+421000000001\","
            "\" 8b disp potv\",\"Povedal \"\"áno\"\"\"\r\n"_cp);
}

TEST(SmsStatusWord, Table) {
  EXPECT_EQ(SmsStatusWord(0), "REC_UNREAD");
  EXPECT_EQ(SmsStatusWord(1), "REC_READ");
  EXPECT_EQ(SmsStatusWord(2), "STO_UNSENT");
  EXPECT_EQ(SmsStatusWord(3), "STO_SENT");
  EXPECT_EQ(SmsStatusWord(4), "");
}

TEST(SmsInfoText, Table) {
  struct Case {
    const char* name;
    SmsStorage storage;
    bool eight_bit, flash, report, concatenated, partial;
    std::size_t parts;
    const char* text;
  } cases[] = {
      {"plain", SmsStorage::kSm, false, false, false, false, false, 0, " SM "},
      {"phone memory", SmsStorage::kMe, false, false, false, false, false, 0, " ME "},
      {"all flags", SmsStorage::kSm, true, true, true, false, false, 0, " SM  8b disp potv"},
      {"joined", SmsStorage::kMe, false, true, false, true, false, 3, " ME  disp EMS"},
      {"partial", SmsStorage::kSm, false, false, false, true, true, 2, " SM  EMS 2/3"},
      {"part never joined", SmsStorage::kSm, false, false, false, true, true, 0, " SM  EMS 1/3"},
  };
  for (const auto& c : cases) {
    SmsMessage m;
    m.storage = c.storage;
    m.eight_bit = c.eight_bit;
    m.flash = c.flash;
    m.status_report = c.report;
    m.concatenated = c.concatenated;
    m.partial = c.partial;
    m.concat_total = 3;
    m.parts.resize(c.parts);
    EXPECT_EQ(SmsInfoText(m), c.text) << "row: " << c.name;
  }
}

TEST(SmsDeletionTargets, OwnPlaceOrEveryPart) {
  SmsMessage m = ReadHello();
  m.storage = SmsStorage::kMe;
  EXPECT_EQ(SmsDeletionTargets(m), (std::vector<SmsPartLocation>{{SmsStorage::kMe, 3}}));
  m.parts = {{SmsStorage::kMe, 3}, {SmsStorage::kSm, 7}, {SmsStorage::kMe, 1}};
  EXPECT_EQ(SmsDeletionTargets(m), m.parts);
}

TEST(SmsValidityInMinutes, Units) {
  SmsMessage m;
  m.validity_minutes = 90;
  EXPECT_EQ(SmsValidityInMinutes(m), 90);
  m = {};
  m.validity_days = 3;
  EXPECT_EQ(SmsValidityInMinutes(m), 4320);
  m = {};
  m.validity_weeks = 63;
  EXPECT_EQ(SmsValidityInMinutes(m), 635040);
}

}  // namespace
}  // namespace tavoli
