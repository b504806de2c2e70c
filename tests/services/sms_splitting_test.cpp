#include "services/sms/sms_splitting.h"

#include <gtest/gtest.h>

#include <string>

#include "texts/cp1250.h"

namespace tavoli {
namespace {

std::vector<std::size_t> Lengths(const std::vector<std::string>& parts) {
  std::vector<std::size_t> lengths;
  for (const auto& p : parts) lengths.push_back(p.size());
  return lengths;
}

TEST(SplitSmsText, PartSizes) {
  using L = std::vector<std::size_t>;
  struct Case {
    const char* name;
    std::string text;
    L lengths;
  } cases[] = {
      {"empty text is one empty message", "", L{0}},
      {"160 characters are one message", std::string(160, 'a'), L{160}},
      {"161 characters give 152 and 9", std::string(161, 'a'), L{152, 9}},
      {"304 characters give two full parts", std::string(304, 'a'), L{152, 152}},
      {"760 characters give five parts", std::string(760, 'a'), L{152, 152, 152, 152, 152}},
      // Each "€" takes two septets: 80 of them are 160 septets, one message.
      {"80 escaped characters fit one message", std::string(80, '\x80'), L{80}},
      {"81 escaped characters need two parts", std::string(81, '\x80'), L{76, 5}},
      // 151 plain characters and an escaped one would be 153 septets: the "[" moves on.
      {"an escaped character is never cut", std::string(151, 'a') + "[" + std::string(9, 'b'),
       L{151, 10}},
  };
  for (const auto& c : cases) {
    const auto parts = SplitSmsText(c.text);
    EXPECT_EQ(Lengths(parts), c.lengths) << "row: " << c.name;
    std::string rejoined;
    for (const auto& p : parts) rejoined += p;
    EXPECT_EQ(rejoined, c.text) << "row: " << c.name;
  }
}

TEST(SplitSmsText, AtMost255Parts) {
  EXPECT_EQ(SplitSmsText(std::string(255 * 152, 'a')).size(), 255u);
  EXPECT_TRUE(SplitSmsText(std::string(255 * 152 + 1, 'a')).empty());
}

TEST(SplitSmsText, Ucs2PartSizes) {
  using L = std::vector<std::size_t>;
  struct Case {
    const char* name;
    std::string text;
    L lengths;
  } cases[] = {
      {"70 characters are one message", std::string(70, 'a'), L{70}},
      {"71 characters give 66 and 5", std::string(71, 'a'), L{66, 5}},
      {"a euro sign takes one character, not two", std::string(70, '\x80'), L{70}},
      {"760 characters give twelve parts", std::string(760, 'a'),
       L{66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 66, 34}},
  };
  for (const auto& c : cases) {
    const auto parts = SplitSmsText(c.text, /*ucs2=*/true);
    EXPECT_EQ(Lengths(parts), c.lengths) << "row: " << c.name;
  }
}

TEST(SmsGoesAsUcs2, TheOptionAndTheLettersLeft) {
  struct Case {
    const char* name;
    std::string text;
    bool unicode;
    bool diacritics_removed;
    bool ucs2;
  } cases[] = {
      {"without the option never", std::string("čaj"_cp), false, false, false},
      {"with the option always", "plain", true, false, true},
      {"both options, only GSM letters left", std::string("caj a € [x] ä?"_cp), true, true, false},
      {"í is not in the alphabet (it would arrive as ì)", std::string("í"_cp), true, true, true},
      {"both options, a letter the alphabet lacks left", std::string("Ł"_cp), true, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SmsGoesAsUcs2(c.text, c.unicode, c.diacritics_removed), c.ucs2) << "row: " << c.name;
  }
  EXPECT_TRUE(FitsGsmAlphabet("Who? € ÄÖ"_cp));
  EXPECT_FALSE(FitsGsmAlphabet("ť"_cp));
  EXPECT_FALSE(FitsGsmAlphabet("`")) << "the grave accent is not in the alphabet";
}

TEST(PrepareSmsParts, OneReferenceNumberedParts) {
  SmsReferences references(42);
  SmsSendRequest request;
  request.text = std::string(161, 'x');
  request.recipient = "  +421900000001 ";
  request.service_centre = " +421900000002";
  request.flash = true;
  request.status_report = true;
  request.validity_minutes = 90;
  const auto parts = PrepareSmsParts(request, references);
  ASSERT_EQ(parts.size(), 2u);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_TRUE(parts[i].concatenated);
    EXPECT_EQ(parts[i].reference, parts[0].reference);
    EXPECT_EQ(parts[i].total, 2);
    EXPECT_EQ(parts[i].sequence, i + 1);
    EXPECT_EQ(parts[i].recipient, "+421900000001");
    EXPECT_EQ(parts[i].service_centre, "+421900000002");
    EXPECT_TRUE(parts[i].flash);
    EXPECT_TRUE(parts[i].status_report);
    EXPECT_EQ(parts[i].validity_minutes, 90);
  }
  EXPECT_LE(parts[0].reference, 65534);

  // Every long message draws its own reference; a short one has no header at all.
  request.text = "short";
  const auto single = PrepareSmsParts(request, references);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_FALSE(single[0].concatenated);
  EXPECT_EQ(single[0].text, "short");
}

TEST(PrepareSmsParts, EachPartEncodes) {
  SmsReferences references(7);
  SmsSendRequest request;
  request.text = std::string(700, 'y') + std::string(60, '~');
  request.recipient = "0900000001";
  request.service_centre = "+421900000002";
  const auto parts = PrepareSmsParts(request, references);
  ASSERT_EQ(parts.size(), 6u);  // 700 + 120 septets
  for (const auto& part : parts) {
    const EncodedSmsSubmit pdu = EncodeSmsSubmit(part, references);
    EXPECT_TRUE(pdu.ok) << part.sequence;
    // First octet, reference, 7 octets of recipient, identifier, coding, validity, length.
    EXPECT_LE(pdu.tpdu_length - 13, 140) << part.sequence;
  }
}

}  // namespace
}  // namespace tavoli
