#include "services/country_prefix.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/storage_table.h"

namespace tavoli {
namespace {

TEST(CountryPrefix, RewritesNationalNumbers) {
  struct Row {
    const char* number;
    const char* expected;  // nullptr: left alone
    bool country_code_added;
  };
  const Row rows[] = {
      {"0905123456", "+420905123456", true},  // ten digits with 0: its last nine digits
      {"00421905123456", "+421905123456", false},
      {"905123456", "+420905123456", true},  // nine digits, no 0 to drop
      {"12345678", nullptr, false},          // eight digits
      {"0", nullptr, false},
      {"", nullptr, false},
      {"*43#123456789", nullptr, false},
      {"#31#0905123456", nullptr, false},
      {"+421905123456", nullptr, false},
      {"009", nullptr, false},                 // short even with 00
      {"000905123456", "+0905123456", false},  // only two zeros go
  };
  for (const Row& r : rows) {
    const auto result = WithCountryPrefix(r.number, kDefaultCountryCode);
    if (r.expected == nullptr) {
      EXPECT_FALSE(result.has_value()) << "row: " << r.number;
      continue;
    }
    ASSERT_TRUE(result.has_value()) << "row: " << r.number;
    EXPECT_EQ(result->number, r.expected) << "row: " << r.number;
    EXPECT_EQ(result->country_code_added, r.country_code_added) << "row: " << r.number;
  }
  EXPECT_EQ(WithCountryPrefix("0905123456", "+421")->number, "+421905123456");
  EXPECT_EQ(WithCountryPrefix(std::string(300, '1'), "+421")->number.size(), kPhoneBookTextMax);
}

TEST(CountryPrefix, MarksEntriesAndTellsTheContacts) {
  PhoneBookList list;
  PhoneBookEntry e;
  e.storage = kStorageSM;
  e.index = 1;
  e.name = "Jano";
  e.number = "0905123456";
  e.vip = true;
  list.Insert(e);
  e.index = 2;
  e.name = "Eva";
  e.number = "00421911222333";
  list.Insert(e);
  e.index = 3;
  e.name = "Kratke";
  e.number = "123";
  list.Insert(e);

  std::vector<std::string> told;
  const auto changed =
      AddCountryPrefix(list, "+421", [&](const PhoneBookEntry& entry, std::string_view old_number) {
        told.push_back(entry.name + " " + std::string(old_number) + " -> " + entry.number +
                       (entry.vip ? " VIP" : ""));
      });
  EXPECT_EQ(changed, 2u);
  EXPECT_EQ(told, std::vector<std::string>{"Jano 0905123456 -> +421905123456 VIP"});
  EXPECT_EQ(list[list.Find(kStorageSM, 1)].number, "+421905123456");
  EXPECT_TRUE(list[list.Find(kStorageSM, 1)].changed);
  EXPECT_EQ(list[list.Find(kStorageSM, 2)].number, "+421911222333");
  EXPECT_TRUE(list[list.Find(kStorageSM, 2)].changed);
  EXPECT_FALSE(list[list.Find(kStorageSM, 3)].changed);

  EXPECT_EQ(AddCountryPrefix(list, "+421", {}), 0u) << "a second run changes nothing";
}

}  // namespace
}  // namespace tavoli
