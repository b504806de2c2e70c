#include "services/sms/sms_submit_encoder.h"

#include <gtest/gtest.h>

#include <string>

#include "texts/cp1250.h"

namespace tavoli {
namespace {

// The message of the example: "Hello" to +421900000001 through +421900000002, 3 days.
SmsSubmitEncoder Hello() {
  SmsSubmitEncoder e;
  e.text = "Hello";
  e.recipient = "+421900000001";
  e.service_centre = "+421900000002";
  e.validity_minutes = 3 * 24 * 60;
  return e;
}

TEST(EncodeSmsSubmit, FirstMessageAfterStartUp) {
  SmsReferences references(1);
  const EncodedSmsSubmit pdu = EncodeSmsSubmit(Hello(), references);
  ASSERT_TRUE(pdu.ok);
  EXPECT_EQ(pdu.centre_octets, 8);
  EXPECT_EQ(pdu.tpdu_length, 19);
  EXPECT_EQ(PduHex(pdu.octets),
            "0791249100000020"
            "11910C912491000000100000A905C8329BFD06");
}

TEST(EncodeSmsSubmit, Ucs2TextAndItsCoding) {
  struct Case {
    const char* name;
    bool flash;
    bool concatenated;
    const char* dcs_udl_and_data;  // from the data coding scheme on
  } cases[] = {
      {"UCS-2 is coding 08, the length counts octets", false, false, "08A904010D0165"},
      {"a flash message is class 0 of UCS-2", true, false, "18A904010D0165"},
      {"the header takes seven octets", false, true, "08A90B06080412340201010D0165"},
  };
  for (const auto& c : cases) {
    SmsReferences references(1);
    SmsSubmitEncoder e = Hello();
    e.text = "čť"_cp;
    e.ucs2 = true;
    e.flash = c.flash;
    if (c.concatenated) {
      e.concatenated = true;
      e.reference = 0x1234;
      e.total = 2;
      e.sequence = 1;
    }
    const EncodedSmsSubmit pdu = EncodeSmsSubmit(e, references);
    ASSERT_TRUE(pdu.ok) << "row: " << c.name;
    const std::string hex = PduHex(pdu.octets);
    // Service centre (8), first octet, reference, recipient (8), protocol: 19 octets.
    EXPECT_EQ(hex.substr(38), c.dcs_udl_and_data) << "row: " << c.name;
    EXPECT_EQ(pdu.tpdu_length, static_cast<int>(hex.size() / 2) - 8) << "row: " << c.name;
  }
}

TEST(EncodeSmsSubmit, Ucs2FillsAtMost140Octets) {
  SmsReferences references(1);
  SmsSubmitEncoder e = Hello();
  e.ucs2 = true;
  e.text = std::string(70, 'a');
  EXPECT_TRUE(EncodeSmsSubmit(e, references).ok);
  e.text = std::string(71, 'a');
  EXPECT_FALSE(EncodeSmsSubmit(e, references).ok);
  e.concatenated = true;
  e.text = std::string(66, 'a');
  EXPECT_TRUE(EncodeSmsSubmit(e, references).ok);
  e.text = std::string(67, 'a');
  EXPECT_FALSE(EncodeSmsSubmit(e, references).ok);
}

TEST(EncodeSmsSubmit, MessageReferenceCountsFrom145AndWraps) {
  SmsReferences references(1);
  for (int expected = 145; expected < 256 + 145 + 1; ++expected) {
    const EncodedSmsSubmit pdu = EncodeSmsSubmit(Hello(), references);
    EXPECT_EQ(pdu.octets.at(9), expected % 256);
  }
}

TEST(EncodeSmsSubmit, NumberForms) {
  struct Case {
    const char* number;
    const char* recipient_hex;
  } cases[] = {
      {"+421900000001", "0C91249100000010"},
      {"00421900000001", "0C91249100000010"},
      {"0900000001", "0A819000000010"},
      {"+42190000001", "0B912491000000F1"},  // odd: filler in the last high nibble
      {"*#abc", "0581BADCFE"},
      {"12A", "038121FF"},  // anything else is a filler nibble
  };
  for (const auto& c : cases) {
    SmsSubmitEncoder e = Hello();
    e.recipient = c.number;
    SmsReferences references(1);
    const std::string hex = PduHex(EncodeSmsSubmit(e, references).octets);
    // After the centre (16 characters), the first octet and the message reference.
    EXPECT_EQ(hex.substr(20, std::string(c.recipient_hex).size()), c.recipient_hex)
        << "row: " << c.number;
  }
}

TEST(EncodeSmsSubmit, ServiceCentreLengthCountsTheTypeOctet) {
  struct Case {
    const char* centre;
    const char* hex;
  } cases[] = {
      {"+421900000002", "0791249100000020"}, {"00421900000002", "0791249100000020"},
      {"+42190000002", "07912491000000F2"},  // odd: filler in the last high nibble
      {"0903333000", "06819030330300"},      {"123", "038121F3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex);
    SmsSubmitEncoder e = Hello();
    e.service_centre = c.centre;
    SmsReferences references(1);
    const EncodedSmsSubmit pdu = EncodeSmsSubmit(e, references);
    const std::string hex = PduHex(pdu.octets);
    EXPECT_EQ(hex.substr(0, std::string(c.hex).size()), c.hex) << "row: " << c.centre;
    EXPECT_EQ(pdu.centre_octets * 2, static_cast<int>(std::string(c.hex).size()))
        << "row: " << c.centre;
    EXPECT_EQ(pdu.tpdu_length + pdu.centre_octets, static_cast<int>(pdu.octets.size()));
  }
}

TEST(EncodeSmsSubmit, FirstOctetAndCoding) {
  struct Case {
    bool flash, report, header;
    int first, dcs;
  } cases[] = {
      {false, false, false, 0x11, 0x00}, {true, false, false, 0x11, 0xF0},
      {false, true, false, 0x31, 0x00},  {true, true, false, 0x31, 0xF0},
      {true, true, true, 0x71, 0xF0},    {false, false, true, 0x51, 0x00},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "flash " << c.flash << " report " << c.report << " header " << c.header);
    SmsSubmitEncoder e = Hello();
    e.flash = c.flash;
    e.status_report = c.report;
    e.concatenated = c.header;
    e.reference = 0xABCD;
    e.total = 2;
    e.sequence = 1;
    SmsReferences references(1);
    const EncodedSmsSubmit pdu = EncodeSmsSubmit(e, references);
    ASSERT_TRUE(pdu.ok);
    const std::string row = std::string("flash ") + (c.flash ? "1" : "0") + " report " +
                            (c.report ? "1" : "0") + " header " + (c.header ? "1" : "0");
    EXPECT_EQ(pdu.octets[8], c.first) << "row: " << row;
    EXPECT_EQ(pdu.octets[18], 0x00) << "row: " << row << " (protocol identifier)";
    EXPECT_EQ(pdu.octets[19], c.dcs) << "row: " << row;
  }
}

TEST(EncodeSmsSubmit, ConcatenationHeaderIsEightSeptets) {
  SmsSubmitEncoder e = Hello();
  e.concatenated = true;
  e.reference = 0x1234;
  e.total = 3;
  e.sequence = 2;
  SmsReferences references(1);
  const EncodedSmsSubmit pdu = EncodeSmsSubmit(e, references);
  ASSERT_TRUE(pdu.ok);
  // Length 5 + 8, the header, then "Hello" packed from the next octet without fill bits.
  EXPECT_EQ(PduHex(pdu.octets).substr(42), "0D06080412340302C8329BFD06");
  EXPECT_EQ(pdu.tpdu_length, 19 + 7);
}

TEST(EncodeSmsSubmit, TextInTheDefaultAlphabet) {
  SmsSubmitEncoder e = Hello();
  e.text = "€[Ä"_cp;  // two escapes and a letter of the main table: five septets
  SmsReferences references(1);
  const std::string hex = PduHex(EncodeSmsSubmit(e, references).octets);
  EXPECT_EQ(hex.substr(42), "059BF286B705");
}

TEST(EncodeSmsSubmit, RefusedInputs) {
  struct Case {
    const char* name;
    const char* recipient;
    const char* centre;
    std::size_t plain_chars;
    bool concatenated;
  } cases[] = {
      {"recipient of 2 characters", "12", "+421900000002", 5, false},
      {"recipient empty", "", "+421900000002", 5, false},
      {"recipient \"+1\"", "+1", "+421900000002", 5, false},
      {"centre of 2 characters", "+421900000001", "12", 5, false},
      {"centre empty", "+421900000001", "", 5, false},
      {"recipient of 31 characters", "+123456789012345678901234567890", "+421900000002", 5, false},
      {"161 septets", "+421900000001", "+421900000002", 161, false},
      {"153 septets in a part", "+421900000001", "+421900000002", 153, true},
  };
  for (const auto& c : cases) {
    SmsSubmitEncoder e = Hello();
    e.recipient = c.recipient;
    e.service_centre = c.centre;
    e.text.assign(c.plain_chars, 'x');
    e.concatenated = c.concatenated;
    SmsReferences references(1);
    EXPECT_FALSE(EncodeSmsSubmit(e, references).ok) << "row: " << c.name;
  }
  // The limits themselves are fine.
  SmsSubmitEncoder e = Hello();
  e.recipient = "123";
  e.text.assign(160, 'x');
  SmsReferences references(1);
  EXPECT_TRUE(EncodeSmsSubmit(e, references).ok);
  e.recipient = "+12345678901234567890123456789";
  e.text.assign(152, 'x');
  e.concatenated = true;
  EXPECT_TRUE(EncodeSmsSubmit(e, references).ok);
}

}  // namespace
}  // namespace tavoli
