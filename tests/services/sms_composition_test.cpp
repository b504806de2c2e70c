#include "services/sms/sms_composition.h"

#include <gtest/gtest.h>

#include <string>

#include "texts/cp1250.h"

namespace tavoli {
namespace {

TEST(RemoveSmsDiacritics, TheTableAndNothingElse) {
  EXPECT_EQ(RemoveSmsDiacritics("Ťažký škrt §"_cp), "Tazky skrt §"_cp);
  EXPECT_EQ(RemoveSmsDiacritics("ÁÄáäČčĎďÉĚéěÍíĹĽĺľŇňÓÔÖóôöŔŘŕřŠšŤťÚŮÜúůüÝýŽž"_cp),
            "AAaaCcDdEEeeIiLLllNnOOOoooRRrrSsTtUUUuuuYyZz");
  EXPECT_EQ(RemoveSmsDiacritics("Łódź €"_cp), "Łodź €"_cp) << "ó is in the table, Ł and ź not";
}

TEST(RecipientFromText, TheScanFromTheEnd) {
  struct Case {
    const char* text;
    const char* number;
  } cases[] = {
      {"Jana Nová  0900 123 456", "0900123456"},
      {"Peter 12 0900123456", "120900123456"},
      {"ab12cd0900", "0900"},
      {"x1y", ""},
      {"12", "12"},
      {"+421-905-123 456", "+421905123456"},
      {"*#06#", "#06#"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RecipientFromText(Utf8ToCp1250(c.text)), c.number) << "row: " << c.text;
  }
  EXPECT_EQ(RecipientFromText(std::string(45, 'x') + "12345" + "678"), "12345")
      << "only the first 50 characters are scanned";
}

TEST(CountSms, CharactersAndParts) {
  const std::string euro = "\x80";
  struct Case {
    const char* name;
    std::string text;
    bool unicode;
    bool remove_diacritics;
    const char* shown;
  } cases[] = {
      {"160 characters", std::string(160, 'a'), false, false, "160/760/1"},
      {"161 characters", std::string(161, 'a'), false, false, "161/760/2"},
      {"760 characters", std::string(760, 'a'), false, false, "760/760/5"},
      {"line breaks are not counted", "ab\r\ncd", false, false, "4/760/1"},
      {"a euro sign takes two septets", std::string(159, 'a') + euro, false, false, "160/760/2"},
      {"UCS-2: 70 in one part", std::string(70, 'a'), true, false, "70/760/1"},
      {"UCS-2: 71 in two", std::string(71, 'a'), true, false, "71/760/2"},
      {"UCS-2: a euro sign is one character", std::string(69, 'a') + euro, true, false, "70/760/1"},
      {"UCS-2: 760 characters", std::string(760, 'a'), true, false, "760/760/12"},
      {"both options, nothing left the alphabet lacks", std::string(100, '\xE8'), true, true,
       "100/760/1"},
      {"both options, a letter left", std::string(99, '\xE8') + "\xA3", true, true, "100/760/2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SmsCounterText(CountSms(c.text, c.unicode, c.remove_diacritics)), c.shown)
        << "row: " << c.name;
  }
}

}  // namespace
}  // namespace tavoli
