#include "services/name_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/storage_table.h"
#include "support/phonebook_entries.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using testing::E;

// The index answers as the walk through the lists does, for every kind of match: an entry
// longer than the number, a shorter one, the first of several in list order whichever kind
// it is, the phone list before the local list, and the numbers that never match.
TEST(NameIndex, AnswersAsNameForNumberDoes) {
  PhoneBookList phone_list;
  phone_list.Insert(E(kStorageSM, 1, "Jano", "905123456"));
  phone_list.Insert(E(kStorageSM, 2, "Kratke", "123"));
  phone_list.Insert(E(kStorageSM, 3, "Hviezdicka", "*101#"));
  phone_list.Insert(E(kStorageSM, 4, "Koniec", "3456"));  // an ending of Jano's number
  phone_list.Insert(E(kStorageSM, 5, "Dlhe", "+421905123456"));
  phone_list.Insert(E(kStorageSM, 6, "", "0911000111"));  // found, with no name
  phone_list.Insert(E(kStorageME, 1, "Adam", "777888"));  // an ending of Zoltan's number
  phone_list.Insert(E(kStorageME, 2, "Zoltan", "00421777888"));
  PhoneBookList local_list;
  local_list.Insert(E(kStorageSM, 1, "Miestny Jano", "905123456"));
  local_list.Insert(E(kStorageME, 1, "Eva", "+421911222333"));
  local_list.Insert(E(kStorageME, 2, "Ľubo", "2333"));
  const NameSources both{&phone_list, &local_list};
  const NameSources local_only{nullptr, &local_list};
  const NameSources phone_only{&phone_list, nullptr};

  const char* numbers[] = {
      "0905123456", "+421905123456", "905123456", "05123456",   "3456",       "456",       "123",
      "0123",       "911222333",     "2333",      "12333",      "0911000111", "911000111", "777888",
      "421777888",  "0421777888",    "88",        "0900000000", "*101#",      "Jano",      "",
      "+",          "####",          "+4219",     "9",
  };
  const struct {
    const char* name;
    NameSources sources;
  } list_sets[] = {{"both", both},
                   {"local only", local_only},
                   {"phone only", phone_only},
                   {"none", NameSources{}}};
  for (const auto& set : list_sets) {
    const NameIndex index(set.sources);
    for (const char* number : numbers) {
      SCOPED_TRACE(std::string(set.name) + ": \"" + number + "\"");
      EXPECT_EQ(index.NameFor(number), NameForNumber(number, set.sources));
    }
  }
  // A few answers spelt out, so that the walk and the index cannot agree on a wrong one. The
  // phone list's order is storage, then name.
  const NameIndex index(both);
  EXPECT_EQ(index.NameFor("0905123456"), "Jano");
  EXPECT_EQ(index.NameFor("905123456"), "Dlhe");    // a longer entry, first in the list
  EXPECT_EQ(index.NameFor("3456"), "Dlhe");         // before Jano and Koniec
  EXPECT_EQ(index.NameFor("00421777888"), "Adam");  // a shorter entry, first in the list
  EXPECT_EQ(index.NameFor("911222333"), "Eva");     // the local list
  EXPECT_EQ(index.NameFor("0911000111"), "");       // an entry without a name
  EXPECT_EQ(index.NameFor("456"), "456");
  EXPECT_EQ(index.NameFor(""), "Žiadne číslo"_cp);
}

// The index keeps no reference to the lists: it answers as they stood when it was made.
TEST(NameIndex, KeepsWhatItNeedsOfTheLists) {
  std::optional<NameIndex> index;
  {
    PhoneBookList list;
    list.Insert(E(kStorageSM, 1, "Jano", "905123456"));
    index.emplace(NameSources{&list, nullptr});
  }
  EXPECT_EQ(index->NameFor("0905123456"), "Jano");
}

}  // namespace
}  // namespace tavoli
