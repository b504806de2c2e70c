#include "services/sms/sms_pdu_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "services/sms/sms_message.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

// A received message as the phone lists it: "+CMGL: 1,1,,24" and this line.
constexpr std::string_view kHello =
    "0791240100000020040C9124010000001000001060215171908005C8329BFD06";
constexpr int kHelloLength = 24;

SmsMessage Decode(std::string_view hex, int tpdu_octets, std::uint8_t status = kSmsReceivedRead) {
  return DecodeSmsPdu(status, 1, SmsStorage::kSm, hex, tpdu_octets * 2);
}

// A DELIVER from +421000000001 on 12.6.2001 15:17:09 with the given first octet, coding and
// user data; the listed length is computed from the text.
std::string Deliver(std::uint8_t first, std::uint8_t dcs, std::string_view user_data_hex) {
  char head[8];
  std::snprintf(head, sizeof head, "%02X", first);
  std::string pdu = "0791240100000020";
  pdu += head;
  pdu += "0C9124010000001000";
  std::snprintf(head, sizeof head, "%02X", dcs);
  pdu += head;
  pdu += "10602151719080";
  pdu += user_data_hex;
  return pdu;
}
int ListedLength(const std::string& pdu) { return static_cast<int>(pdu.size() - 16) / 2; }

TEST(DecodeSmsPdu, ReceivedMessageOfTheExample) {
  const SmsMessage m = Decode(kHello, kHelloLength);
  EXPECT_FALSE(m.malformed);
  EXPECT_EQ(m.message_type, kSmsDeliver);
  EXPECT_EQ(m.service_centre, "421000000002");
  EXPECT_EQ(m.centre_number_type, 1);
  EXPECT_EQ(m.centre_numbering_plan, 1);
  EXPECT_EQ(m.address, "+421000000001");
  EXPECT_EQ(m.origin_number_type, 1);
  EXPECT_EQ(m.part_text, "Hello");
  EXPECT_EQ(m.joined_text, "Hello");
  EXPECT_EQ(m.user_data_length, 5);
  EXPECT_EQ(m.display_time, "12.6.2001 15:17:09");
  EXPECT_EQ(m.sort_key, "2001/06/12 15:17:09");
  EXPECT_TRUE(m.no_more_messages);  // first octet 04: TP-MMS set, no more messages wait
  EXPECT_FALSE(m.concatenated);
  EXPECT_TRUE(m.parts.empty());
  EXPECT_EQ(m.status, kSmsReceivedRead);
  EXPECT_EQ(m.index, 1);
}

TEST(DecodeSmsPdu, EmptyServiceCentreHasNoTypeOctet) {
  const SmsMessage m = Decode("00040C9124010000001000001060215171908005C8329BFD06", kHelloLength);
  EXPECT_FALSE(m.malformed);
  EXPECT_EQ(m.service_centre, "");
  EXPECT_EQ(m.address, "+421000000001");
  EXPECT_EQ(m.part_text, "Hello");
}

TEST(DecodeSmsPdu, TimeStampForms) {
  struct Case {
    const char* name;
    const char* stamp;  // seven octets as on the wire
    const char* display;
    const char* sort;
  } cases[] = {
      {"hour 09 shows as 9 and sorts as blank 9", "10602190507080", "12.6.2001 9:05:07",
       "2001/06/12  9:05:07"},
      {"month and day lose their zero", "10305090000000", "5.3.2001 9:00:00",
       "2001/03/05  9:00:00"},
      {"midnight", "99211300000000", "31.12.2099 0:00:00", "2099/12/31  0:00:00"},
  };
  for (const auto& c : cases) {
    std::string pdu = kHello.data();
    pdu.replace(38, 14, c.stamp);
    const SmsMessage m = Decode(pdu, kHelloLength);
    EXPECT_EQ(m.display_time, c.display) << "row: " << c.name;
    EXPECT_EQ(m.sort_key, c.sort) << "row: " << c.name;
  }
  // The blank pad sorts a morning before ten o'clock.
  EXPECT_LT(std::string("2001/06/12  9:05:07"), std::string("2001/06/12 10:00:00"));
}

TEST(DecodeSmsPdu, DataCodingChoosesAlphabetAndFlash) {
  // "Hi" in each alphabet: only the alphabet the scheme names reads back as "Hi".
  constexpr const char* k7Bit = "02C834";
  constexpr const char* k8Bit = "024869";
  constexpr const char* kUcs2 = "0400480069";
  struct Case {
    std::uint8_t dcs;
    const char* user_data;
    bool ucs2, eight_bit, flash;
  } cases[] = {
      {0x00, k7Bit, false, false, false}, {0xF0, k7Bit, false, false, true},
      {0xF1, k7Bit, false, false, false}, {0xF2, k7Bit, false, false, false},  // class 2
      {0xF3, k7Bit, false, false, false}, {0xF4, k8Bit, false, true, true},
      {0xF5, k8Bit, false, true, false},  {0x18, kUcs2, true, false, true},
      {0x19, kUcs2, true, false, false},  {0x08, kUcs2, true, false, false},  // Slovak phones
      {0x04, k8Bit, false, true, false},  {0x10, k7Bit, false, false, true},
      {0x11, k7Bit, false, false, false}, {0x14, k8Bit, false, true, true},
      {0x01, k7Bit, false, false, false},  // no class meaning without bit 4
      {0x0C, k7Bit, false, false, false},  // reserved alphabet
      {0x48, kUcs2, true, false, false},   // marked for automatic deletion
      {0x50, k7Bit, false, false, true},  {0xC0, k7Bit, false, false, false},
      {0xD8, k7Bit, false, false, false}, {0xE0, kUcs2, true, false, false},
      {0x80, k7Bit, false, false, false}, {0xB4, k7Bit, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.dcs});
    const std::string pdu = Deliver(0x04, c.dcs, c.user_data);
    const SmsMessage m = Decode(pdu, ListedLength(pdu));
    EXPECT_EQ(m.part_text, "Hi") << "row: dcs " << std::hex << int{c.dcs};
    EXPECT_EQ(m.data_coding, c.dcs);
    EXPECT_EQ(m.ucs2, c.ucs2) << "row: dcs " << std::hex << int{c.dcs};
    EXPECT_EQ(m.eight_bit, c.eight_bit) << "row: dcs " << std::hex << int{c.dcs};
    EXPECT_EQ(m.flash, c.flash) << "row: dcs " << std::hex << int{c.dcs};
  }
}

TEST(DecodeSmsPdu, Ucs2LettersComeFromTheCodeUnits) {
  // "Ďaťľň_[€" with DCS 08, as phones send any text with Slovak letters.
  const SmsMessage m = Decode(
      "0791240100000020040C9124100000001000081060215171908010010E00610165013E0148005F005B20AC", 35);
  EXPECT_FALSE(m.malformed);
  EXPECT_TRUE(m.ucs2);
  EXPECT_EQ(m.part_text, "Ďaťľň_[€"_cp);
}

TEST(DecodeSmsPdu, Ucs2DropsAnOddLastOctet) {
  const std::string pdu = Deliver(0x04, 0x08, "03004841");
  EXPECT_EQ(Decode(pdu, ListedLength(pdu)).part_text, "H");
}

TEST(DecodeSmsPdu, ExtensionTableOnReceipt) {
  // "5€ [x]": the escape and its code make one character.
  const SmsMessage m =
      Decode("0791240100000020040C9124100000001000001060215171908009B54D19B4E1E1373E", 27);
  EXPECT_EQ(m.part_text, "5€ [x]"_cp);
}

TEST(DecodeSmsPdu, AlphanumericSenderIsText) {
  const SmsMessage m = Decode("07912401000000200407D049A7F10900001060215171908002C834", 19);
  EXPECT_FALSE(m.malformed);
  EXPECT_EQ(m.origin_number_type, 5);
  EXPECT_EQ(m.address, "INFO");
  EXPECT_EQ(m.part_text, "Hi");
}

TEST(DecodeSmsPdu, SemiOctetDigitsAndNationalNumber) {
  // 9 digits "0*#abc123" of an unknown type: no "+", filler F dropped.
  const std::string pdu =
      "0791240100000020040981A0CBED21F3000010602151719080"
      "02C834";
  const SmsMessage m = Decode(pdu, ListedLength(pdu));
  EXPECT_EQ(m.address, "0*#abc123");
  EXPECT_EQ(m.origin_number_type, 0);
  EXPECT_EQ(m.origin_numbering_plan, 1);
  EXPECT_EQ(m.part_text, "Hi");
}

TEST(DecodeSmsPdu, SeptetTextAfterHeaderStartsAtSeptetBoundary) {
  struct Case {
    const char* name;
    const char* pdu;
    int length;
    std::uint16_t reference, total, sequence;
  } cases[] = {
      // Header length 6 (16-bit reference): 7 octets are 8 septets, no fill bit.
      {"16-bit reference",
       "0791240100000020440C912410000000100000106021517190800C06080412340302D0B09C0E", 30, 0x1234,
       3, 2},
      // Header length 5 (8-bit reference): one fill bit, text after 7 septets.
      {"8-bit reference",
       "0791240100000020440C912410000000100000106021517190800B0500032A0201A061391D", 29, 0x2A, 2,
       1},
  };
  for (const auto& c : cases) {
    const SmsMessage m = Decode(c.pdu, c.length);
    EXPECT_FALSE(m.malformed) << "row: " << c.name;
    EXPECT_TRUE(m.has_header) << "row: " << c.name;
    EXPECT_EQ(m.part_text, "Part") << "row: " << c.name;
    EXPECT_TRUE(m.concatenated) << "row: " << c.name;
    EXPECT_EQ(m.concat_reference, c.reference) << "row: " << c.name;
    EXPECT_EQ(m.concat_total, c.total) << "row: " << c.name;
    EXPECT_EQ(m.concat_sequence, c.sequence) << "row: " << c.name;
    EXPECT_EQ(m.joined_text, "") << "row: " << c.name << " (joining fills it)";
  }
}

TEST(DecodeSmsPdu, HeaderElements) {
  struct Case {
    const char* name;
    const char* header;  // header length octet and elements
    bool concatenated;
    bool malformed;
  } cases[] = {
      {"concatenation after another element", "0A0A030000000003550201", true, false},
      {"part 0 means nothing", "050003550200", false, false},
      {"part beyond its total means nothing", "050003550203", false, false},
      {"total 0 means nothing", "050003550000", false, false},
      {"element longer than the header", "0400050355", false, true},
      {"other element only", "03240100", false, false},
  };
  for (const auto& c : cases) {
    // 8-bit data, so the text is simply the octets after the header: "Hi".
    const std::string header = c.header;
    const int udl = static_cast<int>(header.size() / 2) + 2;
    char udl_hex[4];
    std::snprintf(udl_hex, sizeof udl_hex, "%02X", udl);
    const std::string pdu = Deliver(0x44, 0xF5, std::string(udl_hex) + header + "4869");
    const SmsMessage m = Decode(pdu, ListedLength(pdu));
    EXPECT_EQ(m.concatenated, c.concatenated) << "row: " << c.name;
    EXPECT_EQ(m.malformed, c.malformed) << "row: " << c.name;
    EXPECT_EQ(m.user_data_header.size(), header.size() / 2 - 1) << "row: " << c.name;
    if (!c.malformed) {
      EXPECT_EQ(m.part_text, "Hi") << "row: " << c.name;
    }
  }
}

TEST(DecodeSmsPdu, SubmitValidityForms) {
  struct Case {
    const char* name;
    const char* pdu;
    std::uint16_t minutes, days, weeks;
    const char* display;
  } cases[] = {
      {"relative 3 days",
       "07912491000000201191"
       "0C912491000000100000A905C8329BFD06",
       0, 3, 0, ""},
      {"relative 1 hour",
       "07912491000000201191"
       "0C9124910000001000000B05C8329BFD06",
       60, 0, 0, ""},
      {"none",
       "07912491000000200191"
       "0C91249100000010000005C8329BFD06",
       0, 0, 0, ""},
      {"enhanced: seven octets skipped",
       "07912491000000200991"
       "0C91249100000010000001020304050607"
       "05C8329BFD06",
       0, 0, 0, ""},
      {"absolute: a time stamp",
       "07912491000000201991"
       "0C9124910000001000001060215171908005C8329BFD06",
       0, 0, 0, "12.6.2001 15:17:09"},
  };
  for (const auto& c : cases) {
    const std::string pdu = c.pdu;
    const SmsMessage m = Decode(pdu, ListedLength(pdu), kSmsStoredUnsent);
    EXPECT_FALSE(m.malformed) << "row: " << c.name;
    EXPECT_EQ(m.message_type, kSmsSubmit) << "row: " << c.name;
    EXPECT_EQ(m.message_reference, 0x91) << "row: " << c.name;
    EXPECT_EQ(m.address, "+421900000001") << "row: " << c.name;
    EXPECT_EQ(m.destination_number_type, 1) << "row: " << c.name;
    EXPECT_EQ(m.part_text, "Hello") << "row: " << c.name;
    EXPECT_EQ(m.validity_minutes, c.minutes) << "row: " << c.name;
    EXPECT_EQ(m.validity_days, c.days) << "row: " << c.name;
    EXPECT_EQ(m.validity_weeks, c.weeks) << "row: " << c.name;
    EXPECT_EQ(m.display_time, c.display) << "row: " << c.name;
  }
}

TEST(DecodeSmsPdu, StatusReportShowsRecipientTimeAndOutcome) {
  struct Case {
    const char* status;
    std::string_view text;
  } cases[] = {
      {"00", "Správa bola doručená"_cp},
      {"1F", "Správa bola doručená"_cp},         // the last of the delivered outcomes
      {"20", "Správa ešte nebola doručená"_cp},  // the first the centre still tries
      {"21", "Správa ešte nebola doručená"_cp},
      {"3F", "Správa ešte nebola doručená"_cp},
      {"40", "Správa nebola doručená"_cp},  // the first it gave up on
      {"41", "Správa nebola doručená"_cp},
      {"63", "Správa nebola doručená"_cp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    const std::string pdu = std::string("079124010000002006910C91249100000010") +
                            "10602151719080"
                            "10602161020380" +
                            c.status;
    const SmsMessage m = Decode(pdu, ListedLength(pdu), kSmsReceivedUnread);
    EXPECT_FALSE(m.malformed) << "row: " << c.status;
    EXPECT_EQ(m.message_type, kSmsStatusReport);
    EXPECT_EQ(m.message_reference, 0x91);
    EXPECT_EQ(m.address, "+421900000001");
    EXPECT_EQ(m.display_time, "12.6.2001 16:20:30") << "the delivery, not the sending";
    EXPECT_EQ(m.delivery_status, std::stoi(c.status, nullptr, 16));
    EXPECT_EQ(m.joined_text, c.text) << "row: " << c.status;
  }
}

TEST(DecodeSmsPdu, OtherTypesKeepAnEmptyText) {
  const SmsMessage m = Decode("0791240100000020030C91240100000010", 8);
  EXPECT_EQ(m.message_type, 3);
  EXPECT_EQ(m.joined_text, "");
  EXPECT_EQ(m.address, "");
}

TEST(DecodeSmsPdu, EveryShorterTextIsMarkedAndStaysInBounds) {
  const std::string pdus[] = {
      std::string(kHello),
      "0791240100000020040C9124100000001000081060215171908010010E00610165013E0148005F005B20AC",
      "0791240100000020440C912410000000100000106021517190800B0500032A0201A061391D",
      "079124010000002006910C91249100000010106021517190801060216102038000",
      "07912491000000201991"
      "0C9124910000001000001060215171908005C8329BFD06",
  };
  for (const std::string& full : pdus) {
    const int listed = ListedLength(full);
    EXPECT_FALSE(Decode(full, listed).malformed) << full;
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
      // Only the prefix is passed; ASan sees any read past it.
      const std::string prefix = full.substr(0, cut);
      EXPECT_TRUE(Decode(prefix, listed).malformed) << full << " cut at " << cut;
    }
    // The listing may also claim less than the PDU holds: what lies beyond is not read.
    EXPECT_TRUE(Decode(full, listed - 1).malformed) << full;
  }
}

TEST(DecodeSmsPdu, LyingLengthsAndBadDigits) {
  struct Case {
    const char* name;
    std::string pdu;
    int listed;
  } cases[] = {
      {"user data longer than the PDU", Deliver(0x04, 0x00, "A0C8329BFD06"), 0},
      {"header longer than the user data", Deliver(0x44, 0x00, "02FF00"), 0},
      {"8-bit header longer than the user data", Deliver(0x44, 0xF4, "0103240100"), 0},
      {"not hex", Deliver(0x04, 0x00, "05C8329BFDZZ"), 0},
      {"centre length of 255", "FF" + std::string(kHello.substr(2)), 24},
      {"address of 255 digits",
       "0791240100000020"
       "04FF91",
       3},
  };
  for (auto& c : cases) {
    const int listed = c.listed ? c.listed : ListedLength(c.pdu);
    const SmsMessage m = Decode(c.pdu, listed);
    EXPECT_TRUE(m.malformed) << "row: " << c.name;
    EXPECT_LE(m.address.size(), 32u) << "row: " << c.name;
    EXPECT_LE(m.part_text.size(), 255u) << "row: " << c.name;
  }
}

TEST(DecodeSmsPdu, RandomTextNeverReadsOutOfBounds) {
  std::mt19937 random(6);
  constexpr char kHex[] = "0123456789ABCDEFabcdefXZ";
  for (int round = 0; round < 3000; ++round) {
    std::string pdu(random() % 400, '0');
    for (char& c : pdu) c = kHex[random() % (sizeof kHex - 1)];
    const int listed = static_cast<int>(random() % 300) - 10;
    const SmsMessage m = Decode(pdu, listed);
    EXPECT_LE(m.address.size(), 32u);
    EXPECT_LE(m.service_centre.size(), 32u);
    EXPECT_LE(m.part_text.size(), 255u);
  }
}

}  // namespace
}  // namespace tavoli
