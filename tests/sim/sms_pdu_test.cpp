#include "sim/sms_pdu.h"

#include <gtest/gtest.h>

#include "sim/sms_alphabet.h"

namespace phonesim {
namespace {

std::string Octets(std::string_view hex) {
  auto octets = FromHex(hex);
  EXPECT_TRUE(octets) << hex;
  return octets.value_or("");
}

SmsPdu Deliver(std::string smsc, SmsAddress from, SmsTime time, std::string text, int dcs = 0) {
  SmsPdu p;
  p.smsc = std::move(smsc);
  p.address = std::move(from);
  p.time = time;
  p.dcs = dcs;
  p.text = std::move(text);
  return p;
}

// PDUs as phones and the published walk-throughs of the format have them, octet for octet.
TEST(EncodePdu, KnownDeliverPdus) {
  struct Case {
    const char* name;
    SmsPdu pdu;
    const char* hex;
  } cases[] = {
      {"hellohello, national sender type C8, zone +2h",
       Deliver("+27381000015", {"27838890001", 0xC8}, {99, 3, 29, 15, 16, 59, 8}, "hellohello"),
       "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37"},
      {"Hello from an international sender",
       Deliver("+421000000002", {"+421000000001"}, {1, 6, 12, 15, 17, 9, 8}, "Hello"),
       "0791240100000020040C9124010000001000001060215171908005C8329BFD06"},
      {"UCS-2 (Arabic letters)",
       Deliver("+20105996500", {"+20101014063"}, {2, 12, 19, 3, 25, 51, 8}, "\u0628\u062A", 0x08),
       "07910201956905F0040B910201014160F3000820219130521580040628062A"},
      {"default service centre, the escaped euro",
       Deliver("", {"+421905123456"}, {4, 3, 5, 9, 7, 3, 4}, "€"),
       "00040C91249150214365"
       "0000"
       "40305090703040"
       "02"
       "9B32"},
      {"Ahoj (the header's example)", Deliver("", {"+421905123456"}, {4, 3, 5, 9, 7, 3, 4}, "Ahoj"),
       "00040C91249150214365"
       "0000"
       "40305090703040"
       "04"
       "41F45B0D"},
      {"alphanumeric sender INFO, west of Greenwich",
       Deliver("", {"INFO"}, {4, 3, 5, 9, 7, 3, -20}, ""),
       "00"
       "04"
       "07D049A7F109"
       "0000"
       "403050907030"
       "0A"
       "00"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto octets = EncodePdu(c.pdu, &error);
    ASSERT_TRUE(octets) << "row: " << c.name << ": " << error;
    EXPECT_EQ(ToHex(*octets), c.hex) << "row: " << c.name;
  }
}

TEST(EncodePdu, ConcatenationHeadersAndFillBits) {
  SmsPdu p = Deliver("", {"+421905123456"}, {4, 3, 5, 9, 7, 3, 4}, "Hello");
  const std::string head =
      "00440C91249150214365"
      "0000"
      "40305090703040";
  std::string error;
  // The 8-bit reference element is six octets with its length: one fill bit, then the text.
  p.concat = SmsConcat{0xCC, 2, 1, false};
  EXPECT_EQ(ToHex(*EncodePdu(p, &error)), head +
                                              "0C"
                                              "050003CC0201"
                                              "906536FB0D");
  // The 16-bit one is seven octets, exactly eight septets: no fill.
  p.concat = SmsConcat{0x1A2B, 3, 1, true};
  EXPECT_EQ(ToHex(*EncodePdu(p, &error)), head +
                                              "0D"
                                              "0608041A2B0301"
                                              "C8329BFD06");
  // 8-bit data: the length counts octets, header included; other elements follow the concat.
  p.dcs = 0x04;
  p.text.clear();
  p.data = "AB";
  p.concat = SmsConcat{7, 2, 2, false};
  p.other_elements = Octets("0504158A0000");  // 16-bit port addressing
  EXPECT_EQ(ToHex(*EncodePdu(p, &error)),
            "00440C91249150214365"
            "0004"
            "40305090703040"
            "0E"
            "0B"
            "0003070202"
            "0504158A0000"
            "4142");
}

TEST(EncodePdu, StatusReport) {
  SmsPdu r;
  r.type = SmsType::kStatusReport;
  r.smsc = "+421903333000";
  r.reference = 145;
  r.address = {"+421907654321"};
  r.time = {4, 3, 4, 20, 0, 0, 4};
  r.discharge_time = {4, 3, 4, 20, 0, 5, 4};
  std::string error;
  const auto octets = EncodePdu(r, &error);
  ASSERT_TRUE(octets) << error;
  EXPECT_EQ(ToHex(*octets),
            "0791249130330300"
            "06"
            "91"
            "0C91249170563412"
            "40304002000040"
            "40304002005040"
            "00");
  EXPECT_EQ(TpduLength(*octets), 25);
}

TEST(EncodePdu, RefusesWhatDoesNotFit) {
  struct Case {
    const char* name;
    SmsPdu pdu;
  } cases[] = {
      {"a letter outside the GSM alphabet", Deliver("", {"+421905123456"}, {}, "č")},
      {"161 septets", Deliver("", {"+421905123456"}, {}, std::string(161, 'a'))},
      {"81 escaped characters", Deliver("", {"+421905123456"}, {}, "")},
      {"71 UCS-2 characters", Deliver("", {"1"}, {}, std::string(71, 'a'), 0x08)},
      {"text given as 8-bit", Deliver("", {"1"}, {}, "x", 0x04)},
      {"a service centre with letters", Deliver("+42x", {"1"}, {}, "")},
      {"21 digits", Deliver("", {std::string(21, '1')}, {}, "")},
      {"12 letters of a sender", Deliver("", {"ABCDEFGHIJKL"}, {}, "")},
      {"a time stamp of 100 minutes", Deliver("", {"1"}, {4, 3, 5, 9, 100, 3, 0}, "")},
  };
  // Each euro sign costs two septets: 81 of them are two more than the user data holds.
  std::string euros;
  for (int i = 0; i < 81; ++i) euros += "€";
  cases[2].pdu.text = euros;
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(EncodePdu(c.pdu, &error)) << "row: " << c.name;
    EXPECT_FALSE(error.empty()) << "row: " << c.name;
  }
  // Exactly full: 160 septets and 70 UCS-2 characters fit.
  std::string error;
  EXPECT_TRUE(EncodePdu(Deliver("", {"1"}, {}, std::string(160, 'a')), &error)) << error;
  EXPECT_TRUE(EncodePdu(Deliver("", {"1"}, {}, std::string(70, 'a'), 0x08), &error)) << error;
}

// What the program writes with AT+CMGW / AT+CMGS: the service centre (or 00), an SMS-SUBMIT.
TEST(DecodePdu, SubmitPdus) {
  std::string error;
  auto p = DecodePdu(Octets("0011000B916407281553F80000AA0AE8329BFD4697D9EC37"), &error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->type, SmsType::kSubmit);
  EXPECT_EQ(p->smsc, "");
  EXPECT_EQ(p->reference, 0);
  EXPECT_EQ(p->address.value, "+46708251358");
  EXPECT_EQ(p->address.type, 0x91);
  EXPECT_EQ(p->validity_format, ValidityFormat::kRelative);
  EXPECT_EQ(p->validity, "\xAA");
  EXPECT_EQ(p->user_data_length, 10);
  EXPECT_EQ(p->text, "hellohello");

  p = DecodePdu(Octets("079124910000002011910C912491000000100000A905C8329BFD06"), &error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->smsc, "+421900000002");
  EXPECT_EQ(p->reference, 145);
  EXPECT_EQ(p->address.value, "+421900000001");
  EXPECT_EQ(p->validity, "\xA9");
  EXPECT_EQ(p->text, "Hello");
  EXPECT_FALSE(p->concat);

  // Flash, status report requested, a concatenation header, a national number.
  p = DecodePdu(Octets("0071920A819000000010"
                       "00"
                       "F0"
                       "A9"
                       "0D"
                       "0608041A2B0201"
                       "C8329BFD06"),
                &error);
  ASSERT_TRUE(p) << error;
  EXPECT_TRUE(p->status_report);
  EXPECT_EQ(p->dcs, 0xF0);
  EXPECT_EQ(p->address.value, "0900000001");
  EXPECT_EQ(p->address.type, 0x81);
  ASSERT_TRUE(p->concat);
  EXPECT_EQ(p->concat->reference, 0x1A2B);
  EXPECT_EQ(p->concat->total, 2);
  EXPECT_EQ(p->concat->sequence, 1);
  EXPECT_TRUE(p->concat->wide);
  EXPECT_EQ(p->text, "Hello");
}

TEST(DecodePdu, ValidityFormats) {
  struct Case {
    const char* name;
    const char* hex;
    ValidityFormat format;
    std::size_t octets;
  } cases[] = {
      {"none", "0001000B916407281553F8000000", ValidityFormat::kNone, 0},
      {"relative", "0011000B916407281553F80000AA00", ValidityFormat::kRelative, 1},
      {"enhanced", "0009000B916407281553F800000100000000000000", ValidityFormat::kEnhanced, 7},
      {"absolute",
       "0019000B916407281553F8000040305090703040"
       "00",
       ValidityFormat::kAbsolute, 7},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto p = DecodePdu(Octets(c.hex), &error);
    ASSERT_TRUE(p) << "row: " << c.name << ": " << error;
    EXPECT_EQ(p->validity_format, c.format) << "row: " << c.name;
    EXPECT_EQ(p->validity.size(), c.octets) << "row: " << c.name;
    EXPECT_EQ(p->text, "") << "row: " << c.name;
    std::string again;
    EXPECT_EQ(ToHex(*EncodePdu(*p, &again)), c.hex) << "row: " << c.name << ": " << again;
  }
}

TEST(DecodePdu, DeliverWithAOddZoneAndAnAlphanumericSender) {
  std::string error;
  // A phone wrote the zone as "-0": it reads as zone 0.
  auto p = DecodePdu(
      Octets("07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07"),
      &error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->smsc, "+31624000000");
  EXPECT_EQ(p->address.value, "+31641600986");
  EXPECT_EQ(FormatSmsTime(p->time), "02/08/26,19:37:41+00");
  EXPECT_EQ(p->text, "How are you?");
  p = DecodePdu(Octets("000407D049A7F109000040305090703040"
                       "00"),
                &error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->address.value, "INFO");
  EXPECT_EQ(p->address.type, 0xD0);
}

TEST(DecodePdu, RefusesBrokenPdus) {
  struct Case {
    const char* name;
    const char* hex;
  } cases[] = {
      {"nothing", ""},
      {"service centre past the end", "07912491"},
      {"no first octet", "00"},
      {"cut in the address", "0011000B9164072815"},
      {"no validity octet", "0011000B916407281553F80000"},
      {"no user data length", "0011000B916407281553F80000AA"},
      {"user data shorter than announced", "0011000B916407281553F80000AA0BE8329BFD4697D9EC37"},
      {"an octet left over", "0011000B916407281553F80000AA0AE8329BFD4697D9EC3700"},
      {"header longer than the user data",
       "0051000B916407281553F80000AA02"
       "0A00"},
      {"header element past the header",
       "0051000B916407281553F80004AA03"
       "020005"},
      {"161 septets announced", "0011000B916407281553F80000AAA1"},
      {"message type 3", "0003"},
      {"a status report with more after it",
       "0006910C9124917056341240304002000040403040020050"
       "400000"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodePdu(Octets(c.hex), &error)) << "row: " << c.name;
    EXPECT_FALSE(error.empty()) << "row: " << c.name;
  }
}

// The decoder checks lengths exactly: no cut of a good PDU passes, and no octet changed
// anywhere makes it read past what it was given (the sanitizers watch).
TEST(DecodePdu, EveryCutIsRefusedAndNoChangeReadsPastTheEnd) {
  for (const char* hex :
       {"07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37",
        "07910201956905F0040B910201014160F3000820219130521580040628062A",
        "0071920A819000000010"
        "00"
        "F0"
        "A9"
        "0D"
        "0608041A2B0201"
        "C8329BFD06",
        "0019000B916407281553F8000040305090703040"
        "00",
        "0006910C91249170563412403040020000404030400200504000",
        "000407D049A7F109000040305090703040"
        "00"}) {
    const std::string good = Octets(hex);
    std::string error;
    ASSERT_TRUE(DecodePdu(good, &error)) << hex << ": " << error;
    for (std::size_t n = 0; n < good.size(); ++n) {
      EXPECT_FALSE(DecodePdu(good.substr(0, n), &error)) << hex << " cut to " << n;
    }
    for (std::size_t i = 0; i < good.size(); ++i) {
      for (int v : {0x00, 0x01, 0x7F, 0x80, 0xA0, 0xFF}) {
        std::string changed = good;
        changed[i] = static_cast<char>(v);
        (void)DecodePdu(changed, &error);
      }
    }
  }
}

// Everything the encoder writes reads back as it was meant.
TEST(DecodePdu, ReadsBackWhatTheEncoderWrites) {
  std::vector<std::pair<const char*, SmsPdu>> rows;
  SmsPdu p = Deliver("+421903333000", {"+421905123456"}, {4, 12, 31, 23, 59, 58, -8}, "");
  p.text = "Cena 5 € [A] {B} ~ ^ \\ | @£$¥èéùìòÇØøÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ¤¡ÄÖÑÜ§¿äöñüà";
  p.concat = SmsConcat{200, 3, 2, false};
  p.status_report = true;
  p.reply_path = true;
  rows.push_back({"7-bit, 8-bit reference, every special character", p});
  p = Deliver("0903333000", {"0905123456"}, {4, 1, 2, 3, 4, 5, 0},
              "Ďakujem, príď o šiestej – Ľuboš 😀", 0x08);
  p.concat = SmsConcat{0xFFFF, 9, 9, true};
  p.more_messages = true;
  rows.push_back({"UCS-2 with a surrogate pair, 16-bit reference", p});
  p = Deliver("", {"*100#"}, {4, 1, 2, 3, 4, 5, 0}, "", 0xF5);
  p.data = std::string("\x00\x01\xFE\xFF", 4);
  p.other_elements = Octets("0504158A0000");
  p.pid = 0x7F;
  rows.push_back({"8-bit data with a port header", p});
  SmsPdu s;
  s.type = SmsType::kSubmit;
  s.reference = 255;
  s.reject_duplicates = true;
  s.address = {"+421900000001"};
  s.validity_format = ValidityFormat::kAbsolute;
  s.validity = Octets("40305090703040");
  s.concat = SmsConcat{1, 2, 2, true};
  s.text = std::string(152, 'x');
  rows.push_back({"submit, absolute validity, a full part", s});
  SmsPdu r;
  r.type = SmsType::kStatusReport;
  r.reference = 9;
  r.address = {"TAVOLI"};
  r.report_status = 0x45;
  r.time = {4, 3, 4, 20, 0, 0, 4};
  r.discharge_time = {4, 3, 4, 20, 1, 0, 4};
  rows.push_back({"status report", r});

  for (const auto& [name, in] : rows) {
    std::string error;
    const auto octets = EncodePdu(in, &error);
    ASSERT_TRUE(octets) << "row: " << name << ": " << error;
    const auto out = DecodePdu(*octets, &error);
    ASSERT_TRUE(out) << "row: " << name << ": " << error;
    EXPECT_EQ(out->type, in.type) << "row: " << name;
    EXPECT_EQ(out->smsc, in.smsc) << "row: " << name;
    EXPECT_EQ(out->address.value, in.address.value) << "row: " << name;
    EXPECT_EQ(out->status_report, in.status_report) << "row: " << name;
    EXPECT_EQ(out->reply_path, in.reply_path) << "row: " << name;
    EXPECT_EQ(out->reference, in.reference) << "row: " << name;
    EXPECT_EQ(out->pid, in.pid) << "row: " << name;
    EXPECT_EQ(out->dcs, in.dcs) << "row: " << name;
    EXPECT_EQ(out->text, in.text) << "row: " << name;
    EXPECT_EQ(out->data, in.data) << "row: " << name;
    EXPECT_EQ(out->other_elements, in.other_elements) << "row: " << name;
    EXPECT_EQ(out->concat.has_value(), in.concat.has_value()) << "row: " << name;
    if (out->concat && in.concat) {
      EXPECT_EQ(out->concat->reference, in.concat->reference) << "row: " << name;
      EXPECT_EQ(out->concat->total, in.concat->total) << "row: " << name;
      EXPECT_EQ(out->concat->sequence, in.concat->sequence) << "row: " << name;
      EXPECT_EQ(out->concat->wide, in.concat->wide) << "row: " << name;
    }
    EXPECT_EQ(FormatSmsTime(out->time), FormatSmsTime(in.time)) << "row: " << name;
    EXPECT_EQ(FormatSmsTime(out->discharge_time), FormatSmsTime(in.discharge_time))
        << "row: " << name;
    EXPECT_EQ(out->validity, in.validity) << "row: " << name;
    EXPECT_EQ(out->more_messages, in.more_messages) << "row: " << name;
    EXPECT_EQ(out->reject_duplicates, in.reject_duplicates) << "row: " << name;
    EXPECT_EQ(out->report_status, in.report_status) << "row: " << name;
    EXPECT_EQ(ToHex(*EncodePdu(*out, &error)), ToHex(*octets)) << "row: " << name;
  }
}

TEST(Dcs, AlphabetAndClassByGroup) {
  struct Case {
    int dcs;
    SmsAlphabet alphabet;
    int message_class;
  } cases[] = {
      {0x00, SmsAlphabet::kGsm7, -1},    {0x04, SmsAlphabet::kEightBit, -1},
      {0x08, SmsAlphabet::kUcs2, -1},    {0x0C, SmsAlphabet::kGsm7, -1},  // reserved
      {0x10, SmsAlphabet::kGsm7, 0},     {0x11, SmsAlphabet::kGsm7, 1},
      {0x13, SmsAlphabet::kGsm7, 3},     {0x14, SmsAlphabet::kEightBit, 0},
      {0x18, SmsAlphabet::kUcs2, 0},     {0x24, SmsAlphabet::kEightBit, -1},  // compressed
      {0x48, SmsAlphabet::kUcs2, -1},    {0x80, SmsAlphabet::kGsm7, -1},      // reserved group
      {0xC0, SmsAlphabet::kGsm7, -1},    {0xD8, SmsAlphabet::kGsm7, -1},
      {0xE0, SmsAlphabet::kUcs2, -1},    {0xF0, SmsAlphabet::kGsm7, 0},
      {0xF2, SmsAlphabet::kGsm7, 2},     {0xF4, SmsAlphabet::kEightBit, 0},
      {0xF5, SmsAlphabet::kEightBit, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DcsAlphabet(c.dcs), c.alphabet) << "row: " << std::hex << c.dcs;
    EXPECT_EQ(DcsClass(c.dcs), c.message_class) << "row: " << std::hex << c.dcs;
  }
}

TEST(SmsTime, ParseAndFormat) {
  const auto t = ParseSmsTime("04/03/05,09:07:03-08");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->year, 4);
  EXPECT_EQ(t->second, 3);
  EXPECT_EQ(t->zone, -8);
  EXPECT_EQ(FormatSmsTime(*t), "04/03/05,09:07:03-08");
  for (const char* bad :
       {"", "04/03/05 09:07:03+04", "04/13/05,09:07:03+04", "04/03/05,24:07:03+04",
        "04/03/05,09:07:03+80", "04/03/05,09:07:03*04", "4/03/05,09:07:03+04x"}) {
    EXPECT_FALSE(ParseSmsTime(bad)) << "row: " << bad;
  }
}

TEST(Alphabet, SeptetsBothWays) {
  std::string septets, error;
  ASSERT_TRUE(TextToSeptets("@£\n€[\\]^{|}~\fÉà", &septets, &error)) << error;
  EXPECT_EQ(ToHex(septets), "00010A1B651B3C1B2F1B3E1B141B281B401B291B3D1B0A1F7F");
  EXPECT_EQ(SeptetsToText(septets), "@£\n€[\\]^{|}~\fÉà");
  // An escape to a code the extension table lacks shows the default character; a lone
  // escape at the end a space.
  EXPECT_EQ(SeptetsToText(std::string("\x1B\x41\x1B", 3)), "A ");

  septets.clear();
  EXPECT_FALSE(TextToSeptets("abč", &septets, &error));
  EXPECT_EQ(error, "\"č\" (U+010D) is not in the GSM alphabet");
  EXPECT_EQ(septets, "ab");
  EXPECT_FALSE(TextToSeptets("a\xC3", &septets, &error)) << "cut inside a character";
  EXPECT_FALSE(TextToSeptets("\xC0\x80", &septets, &error)) << "an overlong NUL";
  EXPECT_FALSE(TextToSeptets("\xED\xA0\x80", &septets, &error)) << "a surrogate in UTF-8";
}

TEST(Alphabet, Ucs2BothWays) {
  std::string octets, error;
  ASSERT_TRUE(TextToUcs2("Ďa😀", &octets, &error)) << error;
  EXPECT_EQ(ToHex(octets), "010E0061D83DDE00");
  EXPECT_EQ(Ucs2ToText(octets), "Ďa😀");
  EXPECT_EQ(Ucs2ToText(Octets("D83D0061DE00")), "\uFFFDa\uFFFD") << "lone surrogates";
  EXPECT_EQ(Ucs2ToText(Octets("006100")), "a") << "an odd last octet is dropped";
}

TEST(Hex, BothWays) {
  EXPECT_EQ(ToHex(std::string("\x00\x7F\xAB", 3)), "007FAB");
  EXPECT_EQ(FromHex("007fAb"), std::string("\x00\x7F\xAB", 3));
  EXPECT_FALSE(FromHex("0"));
  EXPECT_FALSE(FromHex("0G"));
  EXPECT_EQ(TpduLength(Octets("0791249100000020"
                              "11")),
            1);
  EXPECT_EQ(TpduLength(Octets("07912491")), -1);
  EXPECT_EQ(TpduLength(""), -1);
}

}  // namespace
}  // namespace phonesim
