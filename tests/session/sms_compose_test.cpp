// The SMS dialog's rules over the simulated phone: what it opens with, the number a list
// line goes to, the options remembered, and what the phone receives for each option.
#include "session/sms_compose.h"

#include <gtest/gtest.h>

#include "sim/phone_state.h"
#include "sim/sms_pdu.h"
#include "sim/sms_storage.h"
#include "support/simulated_phone_rig.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using testing::SimulatedPhoneRig;

PhoneBookEntry Entry(std::string name, std::string number, int index) {
  PhoneBookEntry e;
  e.name = std::move(name);
  e.number = std::move(number);
  e.index = static_cast<std::int16_t>(index);
  e.storage = kStorageSM;
  return e;
}

SmsForm FormTo(std::string recipient, std::string text) {
  SmsForm form;
  form.recipient = std::move(recipient);
  form.text = std::move(text);
  form.validity = "3";
  form.service_centre = "+421903333000";
  return form;
}

TEST(SmsCompose, OpensWithTheSelectionTheOptionsAndTheServiceCentre) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  rig.context.session.EditPhoneList(Session::Missing::kMake);
  rig.context.session.EditPhoneList()->Insert(Entry(std::string("Jana Nová"_cp), "0900123456", 1));
  rig.context.session.EditPhoneList()->Insert(Entry("", "", 2));  // an empty line is left out
  rig.context.settings.sms_options = UnpackSmsOptions(2 | 8 | 64);
  rig.context.settings.sms_validity_count = 12;
  rig.context.view.selection.entry = Entry("", " 0900123 ", 3);

  SmsForm form = OpenSmsForm(rig.context);
  ASSERT_EQ(form.recipients.size(), 1u);
  EXPECT_EQ(form.recipients[0].line, "Jana Nová  0900123456"_cp);
  EXPECT_EQ(form.recipient, "0900123") << "no line begins with it: it stays the typed text";
  EXPECT_EQ(form.unit, SmsValidityUnit::kHours);
  EXPECT_TRUE(form.remove_diacritics);
  EXPECT_TRUE(form.unicode);
  EXPECT_FALSE(form.flash);
  EXPECT_EQ(form.validity, "12");
  EXPECT_EQ(form.service_centre, "+421903333000");

  rig.context.view.selection.entry.reset();
  SmsMessage message;
  message.address = "Jana";
  message.joined_text = "Ahoj";
  rig.context.view.selection.sms = message;
  form = OpenSmsForm(rig.context);
  EXPECT_EQ(form.recipient, "Jana Nová  0900123456"_cp) << "the line that begins with it";
  EXPECT_EQ(form.text, "Ahoj");
}

// Mend: a name that ends in digits was joined to the number by the scan from the end.
TEST(SmsCompose, AChosenListLineGoesToItsEntrysNumber) {
  SmsForm form = FormTo("Peter 12  0900123456", "x");
  form.recipients = {{"Peter 12  0900123456", "0900123456"}};
  EXPECT_EQ(SmsRecipientNumber(form), "0900123456");
  form.recipient = "Peter 12 0900123456";  // typed, not chosen: the scan as it stands
  EXPECT_EQ(SmsRecipientNumber(form), "120900123456");
}

TEST(SmsCompose, TheRequestFollowsTheForm) {
  struct Case {
    const char* name;
    SmsValidityUnit unit;
    const char* validity;
    std::int32_t minutes;
  } cases[] = {
      {"3 days", SmsValidityUnit::kDays, "3", 4320},
      {"100 days", SmsValidityUnit::kDays, "100", 144000},
      {"9999 days", SmsValidityUnit::kDays, "9999", 14398560},
      {"2 hours", SmsValidityUnit::kHours, "2", 120},
      {"an invalid number counts as 0", SmsValidityUnit::kMinutes, "1x", 0},
      {"an empty one too", SmsValidityUnit::kDays, "", 0},
  };
  for (const auto& c : cases) {
    SmsForm form = FormTo("0900 123 456", std::string("Ťažký\r\nškrt §"_cp));
    form.unit = c.unit;
    form.validity = c.validity;
    form.remove_diacritics = true;
    const SmsSendRequest request = SmsRequestFromForm(form);
    EXPECT_EQ(request.validity_minutes, c.minutes) << "row: " << c.name;
    EXPECT_EQ(request.text, "Tazkyskrt §"_cp) << "row: " << c.name;
    EXPECT_EQ(request.recipient, "0900123456") << "row: " << c.name;
    EXPECT_FALSE(request.ucs2) << "row: " << c.name;
  }
  Settings settings;
  SmsForm form = FormTo("1", "");
  form.unit = SmsValidityUnit::kMinutes;
  form.flash = true;
  form.unicode = true;
  form.validity = "45";
  RememberSmsOptions(settings, form);
  EXPECT_EQ(PackSmsOptions(settings.sms_options), 1 | 16 | 64);
  EXPECT_EQ(settings.sms_validity_count, 45);
}

// What the phone receives, decoded by the phone's own decoder.
TEST(SmsCompose, SlovakLettersArriveIntactOnlyAsUcs2) {
  const std::string text(Utf8ToCp1250("Ďakujem, príď v piatok o ôsmej. Ľúbim ťa!"));
  struct Case {
    const char* name;
    bool unicode;
    bool remove_diacritics;
    std::string received;  // UTF-8
    int dcs;
  } cases[] = {
      {"the Unicode box", true, false, "Ďakujem, príď v piatok o ôsmej. Ľúbim ťa!", 0x08},
      // The default alphabet's look-alikes (ì ø ù) and "?" for the rest.
      {"neither box", false, false, "?akujem, prì? v piatok o øsmej. ?ùbim ?a!", 0x00},
      {"both boxes, nothing the alphabet lacks is left", true, true,
       "Dakujem, prid v piatok o osmej. Lubim ta!", 0x00},
  };
  for (const auto& c : cases) {
    SimulatedPhoneRig rig;
    ASSERT_TRUE(rig.Connect());
    SmsForm form = FormTo("+421900000001", text);
    form.unicode = c.unicode;
    form.remove_diacritics = c.remove_diacritics;
    EXPECT_TRUE(StoreOrSendSms(rig.context, SmsSendMode::kSend, form)) << "row: " << c.name;
    ASSERT_EQ(rig.phone.state().sms.sent.size(), 1u) << "row: " << c.name;
    const phonesim::SmsPdu& sent = rig.phone.state().sms.sent[0].decoded;
    EXPECT_EQ(sent.text, c.received) << "row: " << c.name;
    EXPECT_EQ(sent.dcs, c.dcs) << "row: " << c.name;
    ASSERT_FALSE(rig.ui.boxes.empty());
    EXPECT_EQ(rig.ui.boxes.back().text, "Správa bola úspešne odeslaná"_cp) << "row: " << c.name;
  }
}

TEST(SmsCompose, ALongUcs2MessageIsStoredInPartsOf66) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  std::string text;
  while (text.size() < 140) text += "čšťžľ "_cp;
  SmsForm form = FormTo("+421900000001", text);
  form.unicode = true;
  form.flash = true;
  EXPECT_TRUE(StoreOrSendSms(rig.context, SmsSendMode::kStore, form));
  std::string received;
  int parts = 0;
  auto& store = rig.phone.state().sms.Store(phonesim::SmsMemory::kSm);
  for (int i = 1; i <= store.Total(); ++i) {
    const phonesim::StoredSms* stored = store.At(i);
    if (stored == nullptr || stored->status != phonesim::kStoUnsent) continue;
    std::string error;
    const auto pdu = phonesim::DecodePdu(stored->pdu, &error);
    ASSERT_TRUE(pdu.has_value()) << error;
    if (pdu->address.value != "+421900000001") continue;  // the scenario's own drafts
    ASSERT_TRUE(pdu->concat.has_value());
    EXPECT_EQ(pdu->dcs, 0x18) << "class 0 of UCS-2";
    received += pdu->text;
    ++parts;
  }
  EXPECT_EQ(parts, 3) << "144 characters in parts of 66";
  EXPECT_EQ(received, Cp1250ToUtf8(text));
  EXPECT_EQ(rig.ui.boxes.back().text, "Správa bola úspešne uložená"_cp);
}

TEST(SmsCompose, ATooShortNumberFailsWithTheStopBox) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  EXPECT_FALSE(StoreOrSendSms(rig.context, SmsSendMode::kStore, FormTo("12", "x")));
  ASSERT_EQ(rig.ui.boxes.size(), 1u);
  EXPECT_EQ(rig.ui.boxes[0].kind, UserInterface::BoxKind::kStop);
  EXPECT_EQ(rig.ui.boxes[0].caption, "Ukladanie SMS");
  EXPECT_EQ(rig.ui.boxes[0].text, "Chyba pri ukladaní správy!"_cp);
  EXPECT_EQ(rig.Count("AT+CMGW"), 0);
}

}  // namespace
}  // namespace tavoli
