#include "services/phonebook/phonebook_lookup.h"

#include <gtest/gtest.h>

#include "services/storage_table.h"
#include "support/phonebook_entries.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using testing::E;

TEST(FirstFreeIndex, TakesTheLowestGapOfTheStorage) {
  PhoneBookList list;
  EXPECT_EQ(FirstFreeIndex(list, kStorageSM), 1);
  list.Insert(E(kStorageSM, 1, "a", "1"));
  list.Insert(E(kStorageSM, 2, "b", "2"));
  list.Insert(E(kStorageSM, 4, "c", "4"));
  list.Insert(E(kStorageME, 3, "d", "3"));  // another storage does not fill the gap
  list.Insert(E(kStorageSM, 0, "e", "0"));
  list.Insert(E(kStorageSM, -3, "f", "0"));
  EXPECT_EQ(FirstFreeIndex(list, kStorageSM), 3);
  list.Insert(E(kStorageSM, 3, "g", "3"));
  EXPECT_EQ(FirstFreeIndex(list, kStorageSM), 5);
  EXPECT_EQ(FirstFreeIndex(list, kStorageME), 1);
}

TEST(NameForNumber, MatchesOnTheLastDigitsPhoneListFirst) {
  PhoneBookList phone_list;
  phone_list.Insert(E(kStorageSM, 1, "Jano", "905123456"));
  phone_list.Insert(E(kStorageSM, 2, "Kratke", "123"));
  phone_list.Insert(E(kStorageSM, 3, "Hviezdicka", "*101#"));
  PhoneBookList local_list;
  local_list.Insert(E(kStorageSM, 1, "Miestny Jano", "905123456"));
  local_list.Insert(E(kStorageME, 1, "Eva", "+421911222333"));
  const NameSources both{&phone_list, &local_list};
  const NameSources local_only{nullptr, &local_list};

  struct Row {
    const char* name;
    const char* number;
    const NameSources& sources;
    std::string_view expected;
  };
  const Row rows[] = {
      {"a leading 0 added still matches at nine characters", "0905123456", both, "Jano"},
      {"international form against the national one", "+421905123456", both, "Jano"},
      {"the local list when the phone list lacks it", "911222333", both, "Eva"},
      {"the local list alone", "0905123456", local_only, "Miestny Jano"},
      {"a three-digit entry never matches", "0123", both, "0123"},
      {"a three-digit number never matches", "123", both, "123"},
      {"four characters are enough", "3456", both, "Jano"},
      {"no match gives the number", "0900000000", both, "0900000000"},
      {"a number with other characters is itself", "*101#", both, "*101#"},
      {"letters too", "Jano", both, "Jano"},
      {"an empty number", "", both, "Žiadne číslo"_cp},
      {"no lists", "0905123456", NameSources{}, "0905123456"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(NameForNumber(r.number, r.sources), r.expected) << "row: " << r.name;
  }
}

}  // namespace
}  // namespace tavoli
