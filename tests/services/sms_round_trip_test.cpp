// Texts through the whole codec: split, encoded, decoded as the phone lists them, joined.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "services/sms/sms_joining.h"
#include "services/sms/sms_pdu_decoder.h"
#include "services/sms/sms_splitting.h"
#include "services/sms/sms_submit_encoder.h"
#include "support/gsm_characters.h"
#include "texts/cp1250.h"
#include "texts/gsm_alphabet.h"

namespace tavoli {
namespace {

using testing::GsmCarriedCharacters;

TEST(SmsRoundTrip, EveryGsmCharacterThroughALongStoredMessage) {
  const std::string alphabet = GsmCarriedCharacters();
  ASSERT_GT(alphabet.size(), 120u);
  SmsSendRequest request;
  for (int i = 0; i < 5; ++i) request.text += alphabet;
  request.recipient = "+421900000001";
  request.service_centre = "+421900000002";
  SmsReferences references(11);
  const auto parts = PrepareSmsParts(request, references);
  ASSERT_GT(parts.size(), 4u);

  SmsList list;
  int index = 1;
  for (const SmsSubmitEncoder& part : parts) {
    const EncodedSmsSubmit pdu = EncodeSmsSubmit(part, references);
    ASSERT_TRUE(pdu.ok);
    const SmsMessage m = DecodeSmsPdu(kSmsStoredUnsent, index++, SmsStorage::kMe,
                                      PduHex(pdu.octets), pdu.tpdu_length * 2);
    EXPECT_FALSE(m.malformed);
    EXPECT_EQ(m.part_text, part.text) << "part " << part.sequence;
    EXPECT_EQ(m.concat_sequence, part.sequence);
    list.Insert(m);
  }
  JoinSmsParts(list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].joined_text, request.text);
  EXPECT_FALSE(list[0].partial);
  EXPECT_EQ(list[0].parts.size(), parts.size());
}

TEST(SmsRoundTrip, SingleMessageKeepsItsOptions) {
  SmsSubmitEncoder e;
  e.text = GsmCarriedCharacters().substr(0, 100);
  e.recipient = "0900000001";
  e.service_centre = "+421900000002";
  e.flash = true;
  e.status_report = true;
  e.validity_minutes = 3 * 24 * 60;
  SmsReferences references(1);
  const EncodedSmsSubmit pdu = EncodeSmsSubmit(e, references);
  const SmsMessage m =
      DecodeSmsPdu(kSmsStoredUnsent, 4, SmsStorage::kSm, PduHex(pdu.octets), pdu.tpdu_length * 2);
  EXPECT_FALSE(m.malformed);
  EXPECT_EQ(m.joined_text, e.text);
  EXPECT_EQ(m.address, "0900000001");
  EXPECT_EQ(m.service_centre, "421900000002");
  EXPECT_EQ(m.message_reference, 145);
  EXPECT_TRUE(m.flash);
  EXPECT_TRUE(m.status_report);
  EXPECT_EQ(m.validity_days, 3);
}

// A received UCS-2 message (coding 08) of the given code units, as another phone sends it.
std::string Ucs2Deliver(std::u16string_view units) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string ud;
  for (char16_t u : units) {
    for (int shift : {12, 8, 4, 0}) ud += kHex[(u >> shift) & 0xF];
  }
  const std::size_t octets = units.size() * 2;
  std::string pdu =
      "0791240100000020040C912401000000100008"
      "10602151719080";
  pdu += kHex[octets >> 4];
  pdu += kHex[octets & 0xF];
  return pdu + ud;
}

SmsMessage DecodeDeliver(const std::string& pdu) {
  return DecodeSmsPdu(kSmsReceivedUnread, 1, SmsStorage::kSm, pdu,
                      static_cast<int>(pdu.size()) - 16);
}

TEST(SmsRoundTrip, EveryCp1250CharacterThroughUcs2) {
  std::string all;
  for (int b = 0x20; b < 0x100; ++b) {
    if (b == 0x7F || Cp1250ToCodePoint(static_cast<unsigned char>(b)) == 0) continue;
    all += static_cast<char>(b);
  }
  constexpr std::size_t kCharactersPerMessage = 70;  // 140 octets
  for (std::size_t at = 0; at < all.size(); at += kCharactersPerMessage) {
    const std::string text = all.substr(at, kCharactersPerMessage);
    const SmsMessage m = DecodeDeliver(Ucs2Deliver(Cp1250ToUtf16(text)));
    EXPECT_FALSE(m.malformed);
    EXPECT_TRUE(m.ucs2);
    EXPECT_EQ(m.part_text, text) << Cp1250ToUtf8(text);
  }
}

TEST(SmsRoundTrip, Ucs2BeyondCp1250) {
  struct Case {
    const char* name;
    std::u16string units;
    std::string_view text;
  } cases[] = {
      {"a letter cp1250 lacks shows without its mark", u"Peña", "Pena"},
      {"a sign cp1250 lacks is a question mark", u"5£", "5?"},
      {"an emoji is one question mark", u"a\U0001F600b", "a?b"},
      {"the GSM alphabet's letters are not taken for UCS-2's", u"_[@", "_[@"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeDeliver(Ucs2Deliver(c.units)).part_text, c.text) << "row: " << c.name;
  }
}

}  // namespace
}  // namespace tavoli
