// The ordered collection behind the lists: order and stability, the caller's duplicate rule
// kept in step with every way an item comes and goes, capacity, addresses that stay put.
#include "services/ordered_collection.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tavoli {
namespace {

struct Item {
  int key = 0;
  std::string tag;
};

// By key only, with a cached key beside each item, so equal keys test the stability.
struct ByKey {
  using Key = int;
  Key KeyOf(const Item& item) const { return item.key; }
  bool Less(const Key& a, const Item&, const Key& b, const Item&) const { return a < b; }
};

// One item per tag, whatever its key.
class OnePerTag {
 public:
  bool Admits(const Item& item) const { return tags_.count(item.tag) == 0; }
  void Added(const Item& item) { tags_.insert(item.tag); }
  void Removed(const Item& item) { tags_.erase(item.tag); }
  void Cleared() { tags_.clear(); }
  std::size_t size() const { return tags_.size(); }

 private:
  std::set<std::string> tags_;
};

template <typename Collection>
std::string Tags(const Collection& items) {
  std::string out;
  for (const Item& item : items) out += item.tag;
  return out;
}

TEST(OrderedCollection, KeepsOrderAndInsertionOrderAmongEqualsAcrossBlocks) {
  OrderedCollection<Item, ByKey> items;
  std::vector<int> expected_keys;
  // Enough items for many blocks, inserted in a scrambled order with many equal keys.
  for (int i = 0; i < 3000; ++i) {
    const int key = (i * 7919) % 97;
    items.Insert({key, std::to_string(i)});
  }
  ASSERT_EQ(items.size(), 3000u);
  int last_key = -1;
  int last_number = -1;
  std::size_t position = 0;
  for (const Item& item : items) {
    SCOPED_TRACE(position);
    EXPECT_EQ(&items[position++], &item) << "positions and iteration agree";
    const int number = std::stoi(item.tag);
    ASSERT_GE(item.key, last_key);
    if (item.key == last_key) EXPECT_GT(number, last_number) << "equal keys keep their arrival";
    last_key = item.key;
    last_number = number;
  }
  EXPECT_EQ(items.LowerBound({50, ""}), items.FindIf([](const Item& i) { return i.key >= 50; }));
  EXPECT_EQ(items.LowerBound({1000, ""}), items.size());
}

TEST(OrderedCollection, InsertReportsThePositionAndTheItemStaysAtItsAddress) {
  OrderedCollection<Item, ByKey> items;
  const Item* first = items.Insert({5, "a"});
  std::size_t position = 99;
  items.Insert({1, "b"}, &position);
  EXPECT_EQ(position, 0u);
  items.Insert({5, "c"}, &position);
  EXPECT_EQ(position, 2u) << "after the equal one";
  for (int i = 0; i < 1000; ++i) items.Insert({i % 10, "x"});
  EXPECT_EQ(first->tag, "a");
  EXPECT_EQ(&items[items.PositionOf(first)], first);
  OrderedCollection<Item, ByKey> moved = std::move(items);
  EXPECT_EQ(first->tag, "a") << "moving the collection keeps the addresses";
  EXPECT_NE(moved.PositionOf(first), moved.kNotFound);
  EXPECT_TRUE(items.empty());  // NOLINT(bugprone-use-after-move): a moved-from one is empty
}

TEST(OrderedCollection, TheDuplicateRuleFollowsEveryChange) {
  OrderedCollection<Item, ByKey, OnePerTag> items;
  EXPECT_NE(items.Insert({3, "a"}), nullptr);
  EXPECT_EQ(items.Insert({1, "a"}), nullptr) << "the rule refuses a second a";
  EXPECT_EQ(items.InsertAll({{2, "b"}, {0, "b"}, {4, "c"}}), 2u);
  EXPECT_EQ(Tags(items), "bac");

  struct Step {
    const char* name;
    void (*change)(OrderedCollection<Item, ByKey, OnePerTag>&);
    const char* tags;
  };
  const Step steps[] = {
      {"erase a", [](auto& c) { c.Erase(1); }, "bc"},
      {"take b", [](auto& c) { EXPECT_EQ(c.Take(0).tag, "b"); }, "c"},
      {"replace c by d",
       [](auto& c) {
         c.Replace(0, {9, "d"});
       },
       "d"},
      {"erase if d", [](auto& c) { c.EraseIf([](const Item& i) { return i.tag == "d"; }); }, ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(items);
    EXPECT_EQ(Tags(items), step.tags);
    EXPECT_EQ(items.duplicates().size(), items.size());
  }
  EXPECT_NE(items.Insert({1, "a"}), nullptr) << "a gone, a new a comes in";
  items.Clear();
  EXPECT_EQ(items.duplicates().size(), 0u);
  EXPECT_NE(items.Insert({1, "a"}), nullptr);
}

TEST(OrderedCollection, ABoundedCollectionRefusesBeyondItsCapacity) {
  OrderedCollection<Item, ByKey> items({}, 3);
  EXPECT_EQ(items.InsertAll({{3, "a"}, {2, "b"}, {1, "c"}, {0, "d"}}), 3u);
  EXPECT_TRUE(items.full());
  EXPECT_EQ(items.Insert({0, "e"}), nullptr);
  EXPECT_EQ(Tags(items), "cba");
  items.Erase(0);
  EXPECT_NE(items.Insert({0, "e"}), nullptr);
  EXPECT_EQ(Tags(items), "eba");
}

TEST(OrderedCollection, ItemsMadeOnTheHeapAreKeptWhereTheyAreUnderTheSameRules) {
  OrderedCollection<Item, ByKey, OnePerTag> items({}, 3);
  items.Insert({5, "a"});
  std::vector<std::unique_ptr<Item>> made;
  made.push_back(std::make_unique<Item>(Item{2, "b"}));
  made.push_back(nullptr);
  made.push_back(std::make_unique<Item>(Item{0, "a"}));  // a second a: refused
  made.push_back(std::make_unique<Item>(Item{2, "c"}));
  made.push_back(std::make_unique<Item>(Item{1, "d"}));  // past the capacity
  const Item* b = made[0].get();
  const Item* c = made[3].get();
  EXPECT_EQ(items.InsertAll(std::move(made)), 2u);
  EXPECT_EQ(Tags(items), "bca") << "sorted, equal keys in their arrival";
  EXPECT_EQ(&items[0], b) << "the item is the one that was made, not a copy";
  EXPECT_EQ(&items[1], c);
  EXPECT_EQ(items.duplicates().size(), items.size());
}

TEST(OrderedCollection, EraseIfAsksInOrderAndEditAllRestoresTheOrder) {
  OrderedCollection<Item, ByKey> items;
  for (int i = 0; i < 500; ++i) items.Insert({i, std::to_string(i)});
  std::vector<int> asked;
  items.EraseIf([&](const Item& i) {
    asked.push_back(i.key);
    return i.key % 2 == 1;
  });
  ASSERT_EQ(asked.size(), 500u);
  for (std::size_t i = 0; i < asked.size(); ++i) ASSERT_EQ(asked[i], static_cast<int>(i));
  EXPECT_EQ(items.size(), 250u);

  items.EditAll([](Item& i) { i.key = -i.key; });
  EXPECT_EQ(items[0].key, -498);
  EXPECT_EQ(items[249].key, 0);
  const OrderedCollection<Item, ByKey> copy = items;
  items.Clear();
  EXPECT_EQ(copy.size(), 250u) << "a copy owns items of its own";
  EXPECT_EQ(copy[0].tag, "498");
}

}  // namespace
}  // namespace tavoli
