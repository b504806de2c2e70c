#include "services/phonebook/phonebook_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "services/storage_table.h"
#include "support/phonebook_entries.h"

namespace tavoli {
namespace {

using testing::E;

std::vector<PhoneBookEntry> Entries(const PhoneBookList& list) {
  return std::vector<PhoneBookEntry>(list.begin(), list.end());
}

std::string Describe(const std::vector<PhoneBookEntry>& entries) {
  std::string out;
  for (const PhoneBookEntry& e : entries) {
    out += std::string(StorageCode(e.storage)) + "/" + std::to_string(e.index) + "/" + e.name +
           "/" + e.number + " ";
  }
  return out;
}

// Each row lists entries in the order the list must keep them; they are inserted backwards
// and shuffled, and must come out in that order.
TEST(PhoneBookList, KeepsEachOrder) {
  struct Row {
    const char* name;
    PhoneBookOrder order;
    std::vector<PhoneBookEntry> expected;
  };
  const Row rows[] = {
      {"phone list: rank, name with a-z folded, index",
       PhoneBookOrder::kPhoneList,
       {E(kStorageON, 9, "Zed"), E(kStorageFD, 3, "adam"), E(kStorageFD, 5, "Adam"),
        E(kStorageFD, 1, "Adamko"), E(kStorageFD, 2, "NOVAKOVA Eva"),
        E(kStorageFD, 1, "Novakova Jana"), E(kStorageFD, 1, "zora"),
        // cp1250 letters keep their bytes: Č (C8) after every ASCII letter, č (E8) after Č.
        E(kStorageFD, 1,
          "\xC8"
          "ert"),
        E(kStorageFD, 1,
          "\xE8"
          "ert"),
        E(kStorageME, 1, "A"), E(kStorageSM, 1, "A"), E(kStorageMC, 1, "A"), E(kStorageRC, 1, "A"),
        E(kStorageDC, 1, "A"), E(kStorageLD, 1, "A"), E(kStorageAD, 1, "A")}},
      {"calls list: rank, index, name with a-z folded",
       PhoneBookOrder::kCallsList,
       {E(kStorageMC, -1, "z"), E(kStorageMC, 1, "a"), E(kStorageMC, 1, "B"), E(kStorageMC, 2, "A"),
        E(kStorageMC, 300, "A"), E(kStorageRC, 1, "A"), E(kStorageDC, 1, "A"),
        E(kStorageLD, 1, "A")}},
      {"by name: name as bytes, rank, index",
       PhoneBookOrder::kByName,
       {E(kStorageON, 1, ""), E(kStorageON, 4, "Adam"), E(kStorageFD, 1, "Adam"),
        E(kStorageFD, 2, "Adam"), E(kStorageSM, 1, "Adam"), E(kStorageAD, 1, "Adam"),
        E(kStorageON, 1, "Zed"), E(kStorageON, 1, "adam")}},
      {"by number: number as bytes, name, rank, index",
       PhoneBookOrder::kByNumber,
       {E(kStorageSM, 1, "B", "+421905"), E(kStorageSM, 1, "B", "0905"),
        E(kStorageSM, 1, "B", "09051"), E(kStorageSM, 1, "C", "09051234567"),
        E(kStorageSM, 1, "C", "09051234568"), E(kStorageSM, 1, "D", "09051234568"),
        E(kStorageON, 1, "a", "09051234568"), E(kStorageFD, 2, "a", "09051234568"),
        E(kStorageFD, 7, "a", "09051234568")}},
      {"by storage: rank, index, name as bytes",
       PhoneBookOrder::kByStorage,
       {E(kStorageON, 1, "b"), E(kStorageON, 2, "A"), E(kStorageFD, 1, "B"), E(kStorageFD, 1, "a"),
        E(kStorageFD, 40, "a"), E(kStorageAD, 1, "a")}},
  };
  for (const Row& r : rows) {
    std::vector<PhoneBookEntry> input(r.expected.rbegin(), r.expected.rend());
    std::shuffle(input.begin(), input.end(), std::mt19937(7));
    PhoneBookList list(r.order);
    for (const PhoneBookEntry& e : input) ASSERT_NE(list.Insert(e), nullptr) << "row: " << r.name;
    EXPECT_EQ(Describe(Entries(list)), Describe(r.expected)) << "row: " << r.name;
    PhoneBookList scrambled(PhoneBookOrder::kByNumber);
    for (const PhoneBookEntry& e : input) scrambled.Insert(e);
    EXPECT_EQ(Describe(Entries(SortedCopy(scrambled, r.order))), Describe(r.expected))
        << "row: " << r.name;
    std::vector<PhoneBookEntry> viewed;
    for (int position : SortedOrder(scrambled, r.order)) viewed.push_back(scrambled[position]);
    EXPECT_EQ(Describe(viewed), Describe(r.expected)) << "row: " << r.name << " (SortedOrder)";
  }
}

TEST(PhoneBookList, TheSortColumnsOfTheViewsAreOrdersOverTheListItself) {
  PhoneBookList list(PhoneBookOrder::kPhoneList);
  // Inserted so that list order, name order, number order and storage order all differ; the
  // two "Eva" entries tie in the name order's name and rank, the index decides.
  list.Insert(E(kStorageSM, 5, "Eva", "0903"));
  list.Insert(E(kStorageON, 9, "Zoe", "0901"));
  list.Insert(E(kStorageSM, 2, "Eva", "0902"));
  list.Insert(E(kStorageFD, 1, "Adam", "0904"));
  const auto names = [&](const std::vector<int>& order) {
    std::string out;
    for (int position : order) {
      out += list[position].name + std::to_string(list[position].index) + " ";
    }
    return out;
  };
  struct Row {
    int column;
    std::string expected;
  };
  const Row rows[] = {
      {2, "Zoe9 Adam1 Eva2 Eva5 "},  // the list's own order: ON, FD, SM
      {3, "Adam1 Eva2 Eva5 Zoe9 "}, {4, "Zoe9 Eva2 Eva5 Adam1 "}, {6, "Zoe9 Adam1 Eva2 Eva5 "},
      {1, "Zoe9 Adam1 Eva2 Eva5 "},  // a column that does not sort keeps the list's order
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("column " + std::to_string(r.column));
    EXPECT_EQ(names(SortedOrder(list, r.column)), r.expected);
  }
  EXPECT_TRUE(SortedOrder(PhoneBookList(PhoneBookOrder::kCallsList), 3).empty());
}

// Random entries with names that share long prefixes, differ only in case or in bytes above
// 127, hold zero bytes or are empty: the list must agree with a plain stable sort of the
// insertion sequence after inserts, erasures, replacements and a bulk edit.
TEST(PhoneBookList, AgreesWithStableSortOnRandomEntries) {
  const std::string pieces[] = {
      "a",   "A",        "b", "Z",  "\xE8", "\xC8", " ", std::string(1, '\0'),
      "Nov", "Novakova", "9", "+4", "~",    "\xFF"};
  std::mt19937 rng(12345);
  auto text = [&](int max_pieces) {
    std::string t;
    const int n = static_cast<int>(rng() % static_cast<unsigned>(max_pieces + 1));
    for (int i = 0; i < n; ++i) t += pieces[rng() % std::size(pieces)];
    return t;
  };
  const PhoneBookOrder orders[] = {PhoneBookOrder::kPhoneList, PhoneBookOrder::kCallsList,
                                   PhoneBookOrder::kByName, PhoneBookOrder::kByNumber,
                                   PhoneBookOrder::kByStorage};
  for (PhoneBookOrder order : orders) {
    const auto less = [order](const PhoneBookEntry& a, const PhoneBookEntry& b) {
      return ComparePhoneBookEntries(order, a, b) < 0;
    };
    PhoneBookList list(order);
    std::vector<PhoneBookEntry> model;
    for (int i = 0; i < 2000; ++i) {
      PhoneBookEntry e = E(static_cast<int>(rng() % kStorageCount),
                           static_cast<int>(rng() % 40) - 2, text(5), text(4));
      e.number_type = static_cast<std::int16_t>(i);  // tells equal entries apart
      list.Insert(e);
      model.push_back(std::move(e));
    }
    std::stable_sort(model.begin(), model.end(), less);
    ASSERT_TRUE(Entries(list) == model) << "after inserts, order " << static_cast<int>(order);
    for (int i = 0; i < 200; ++i) {
      const std::size_t pos = rng() % model.size();
      if (i % 2 == 0) {
        list.Erase(pos);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(pos));
      } else {
        PhoneBookEntry e = E(static_cast<int>(rng() % kStorageCount), 3, text(5), text(4));
        e.number_type = static_cast<std::int16_t>(10000 + i);
        list.Replace(pos, e);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(pos));
        model.insert(std::upper_bound(model.begin(), model.end(), e, less), e);
      }
    }
    ASSERT_EQ(list.size(), model.size());
    EXPECT_TRUE(Entries(list) == model) << "order " << static_cast<int>(order);
    for (std::size_t pos = 0; pos < model.size(); pos += 97) {
      EXPECT_EQ(list[pos], model[pos]) << "position " << pos;
    }

    const auto edit = [](PhoneBookEntry& e) {
      e.number = e.name;
      e.name = "x" + e.name;
    };
    list.EditAll(edit);
    for (PhoneBookEntry& e : model) edit(e);
    std::stable_sort(model.begin(), model.end(), less);
    EXPECT_TRUE(Entries(list) == model) << "after EditAll, order " << static_cast<int>(order);
  }
}

TEST(PhoneBookList, IgnoresInsertsBeyondTheLimit) {
  PhoneBookList list(PhoneBookOrder::kCallsList);
  for (std::size_t i = 0; i < PhoneBookList::kMaxEntries; ++i) {
    ASSERT_NE(list.Insert(E(kStorageMC, static_cast<int>(i % 30000), "")), nullptr) << i;
  }
  EXPECT_TRUE(list.full());
  EXPECT_EQ(list.Insert(E(kStorageMC, -5, "first")), nullptr);
  EXPECT_EQ(list.size(), PhoneBookList::kMaxEntries);
  EXPECT_EQ(list[0].index, 0) << "the dropped entry would have sorted first";
  list.Erase(0);
  EXPECT_NE(list.Insert(E(kStorageMC, -5, "first")), nullptr);
}

TEST(PhoneBookList, FindsByStorageAndIndex) {
  PhoneBookList list(PhoneBookOrder::kPhoneList);
  list.Insert(E(kStorageSM, 9, "Zuzana"));
  list.Insert(E(kStorageSM, 7, "Jano"));
  list.Insert(E(kStorageME, 9, "Adam"));
  list.Insert(E(kStorageSM, 9, "Anna"));  // a duplicate position, as a local file may hold

  const std::size_t found = list.Find(kStorageSM, 9);
  ASSERT_NE(found, PhoneBookList::kNotFound);
  EXPECT_EQ(list[found].name, "Anna") << "the first in list order";
  EXPECT_EQ(list[list.Find(kStorageME, 9)].name, "Adam");
  EXPECT_EQ(list.Find(kStorageSM, 8), PhoneBookList::kNotFound);
  EXPECT_EQ(list.Find(kStorageFD, 7), PhoneBookList::kNotFound);
}

TEST(PhoneBookList, EditsKeepOrderAndEntryAddresses) {
  PhoneBookList list(PhoneBookOrder::kPhoneList);
  const PhoneBookEntry* jano = list.Insert(E(kStorageSM, 7, "Jano"));
  for (int i = 0; i < 1000; ++i) list.Insert(E(kStorageSM, i, "N" + std::to_string(i)));
  ASSERT_EQ(list.PositionOf(jano), list.Find(kStorageSM, 7));
  EXPECT_EQ(jano->name, "Jano") << "an entry does not move while others come and go";

  list.SetChanged(list.PositionOf(jano), true);
  EXPECT_TRUE(jano->changed);

  const PhoneBookEntry* renamed = list.Replace(list.PositionOf(jano), E(kStorageSM, 7, "Zuzana"));
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(list.PositionOf(renamed), list.size() - 1) << "moved to where its name sorts";
  EXPECT_EQ(list.size(), 1001u);

  EXPECT_EQ(list.EraseStorage(kStorageSM), 1001u);
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(list.begin() == list.end());
  EXPECT_EQ(list.Replace(0, E(kStorageSM, 1, "x")), nullptr);
  list.Erase(0);  // nothing to erase, nothing happens
}

TEST(PhoneBookList, CopiesAreDeep) {
  PhoneBookList list(PhoneBookOrder::kPhoneList);
  list.Insert(E(kStorageSM, 1, "Jano"));
  PhoneBookList copy = list;
  copy.SetChanged(0, true);
  copy.Insert(E(kStorageSM, 2, "Anna"));
  EXPECT_FALSE(list[0].changed);
  EXPECT_EQ(list.size(), 1u);
  list = copy;
  EXPECT_EQ(Entries(list), Entries(copy));
  EXPECT_NE(&list[0], &copy[0]);

  const PhoneBookEntry* anna = &copy[0];
  PhoneBookList moved = std::move(copy);
  EXPECT_EQ(&moved[0], anna) << "moving a list keeps its entries where they are";
  EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from list is empty
  copy.Insert(E(kStorageSM, 3, "Eva"));
  moved = std::move(copy);
  EXPECT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].name, "Eva");
}

}  // namespace
}  // namespace tavoli
