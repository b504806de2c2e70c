// The ordered lists of phonebook entries: the phone list, the calls list, the local list and
// the sorted copies the list views show.
//
//   PhoneBookList phone_list(PhoneBookOrder::kPhoneList);
//   phone_list.Insert({.index = 7, .number = "+421905123456", .name = "Jano", .storage = 1});
//   for (const PhoneBookEntry& entry : phone_list) Draw(entry);
//   for (int position : SortedOrder(phone_list, 4)) Draw(phone_list[position]);  // by number
//
// A list keeps its order on every change; there is no way to edit a field that the order
// compares without the list putting the entry where it now belongs. Equal entries (by the
// order) stay in the order they were inserted, so a file loaded and saved again keeps its
// lines. An entry stays at its address while it is in the list: a pointer to it remains valid
// until that entry is erased or replaced, or the list is cleared or edited with EditAll.
//
// The entries live in an OrderedCollection with each entry's leading sort bytes cached beside
// it, so that inserting 15000 entries in random order costs a few milliseconds.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "services/ordered_collection.h"
#include "services/phonebook/phonebook_entry.h"

namespace tavoli {

enum class PhoneBookOrder {
  kPhoneList,  // StorageRank, name with a-z folded to upper case, index: the phone and local lists
  kCallsList,  // StorageRank, index, name with a-z folded: the calls list
  kByName,     // name, StorageRank, index: a view sorted by name
  kByNumber,   // number, name, StorageRank, index: a view sorted by number
  kByStorage,  // StorageRank, index, name: a view sorted by storage and position
};

// Returns <0, 0 or >0 as `a` sorts before, with or after `b` in `order`. Names and numbers
// compare as unsigned bytes; in the two kept orders only the letters a-z are folded (a cp1250
// letter such as "č" keeps its byte).
int ComparePhoneBookEntries(PhoneBookOrder order, const PhoneBookEntry& a, const PhoneBookEntry& b);

// The order of a PhoneBookList as its collection takes it: the order's leading 16 bytes as
// the key kept beside each entry, so that most comparisons need not look at the entries.
struct PhoneBookKeyedOrder {
  struct Key {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    friend auto operator<=>(const Key&, const Key&) = default;
  };
  PhoneBookOrder order = PhoneBookOrder::kPhoneList;

  Key KeyOf(const PhoneBookEntry& entry) const;
  bool Less(const Key& a_key, const PhoneBookEntry& a, const Key& b_key,
            const PhoneBookEntry& b) const {
    if (a_key != b_key) return a_key < b_key;
    return ComparePhoneBookEntries(order, a, b) < 0;
  }
};

class PhoneBookList {
  using Entries = OrderedCollection<PhoneBookEntry, PhoneBookKeyedOrder>;

 public:
  // The most entries a list holds; an insert beyond is ignored.
  static constexpr std::size_t kMaxEntries = 15000;
  static constexpr std::size_t kNotFound = Entries::kNotFound;
  using const_iterator = Entries::const_iterator;

  explicit PhoneBookList(PhoneBookOrder order = PhoneBookOrder::kPhoneList)
      : entries_(PhoneBookKeyedOrder{order}, kMaxEntries) {}

  PhoneBookOrder order() const { return entries_.order().order; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  bool full() const { return entries_.full(); }

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  // The entry at `position` (< size()) in list order.
  const PhoneBookEntry& operator[](std::size_t position) const { return entries_[position]; }

  // Puts the entry where the order wants it, after the entries equal to it. Returns the
  // stored entry, or nullptr when the list already holds kMaxEntries and the entry was dropped.
  const PhoneBookEntry* Insert(PhoneBookEntry entry) { return entries_.Insert(std::move(entry)); }
  // Removes the entry at `position`; a position past the end does nothing.
  void Erase(std::size_t position) { entries_.Erase(position); }
  // Removes every entry of `storage` and returns how many there were.
  std::size_t EraseStorage(int storage);
  void Clear() { entries_.Clear(); }
  // Puts `entry` in place of the one at `position`, moved to where its fields sort; returns
  // the stored entry (nullptr for a position past the end, which changes nothing).
  const PhoneBookEntry* Replace(std::size_t position, PhoneBookEntry entry) {
    return entries_.Replace(position, std::move(entry));
  }
  // Sets or clears the changed mark, which no order compares, at its place.
  void SetChanged(std::size_t position, bool changed);
  // Lets `edit` change any field of every entry, then restores the order (equal entries keep
  // their order).
  void EditAll(const std::function<void(PhoneBookEntry&)>& edit) { entries_.EditAll(edit); }

  // Returns the position of the first entry, in list order, of that storage and index, or
  // kNotFound.
  std::size_t Find(int storage, int index) const;
  // Returns the position of the entry stored at `entry`, or kNotFound.
  std::size_t PositionOf(const PhoneBookEntry* entry) const { return entries_.PositionOf(entry); }

 private:
  Entries entries_;
};

// Returns a copy of every entry of `list` in `order`; entries equal in that order keep the
// order they had in `list`. A view shows a further order with SortedOrder instead, which
// copies no entry.
PhoneBookList SortedCopy(const PhoneBookList& list, PhoneBookOrder order);

// Returns the positions of `list`'s entries (for operator[]) in `order`; entries equal in
// that order keep their list order. SortedOrder(list, list.order()) is 0, 1, 2, ...
std::vector<int> SortedOrder(const PhoneBookList& list, PhoneBookOrder order);

// The order a phonebook view shows for its sort column (the pressed column button): 3 by
// name, 4 by number, 6 by storage and index; 2, and any other column, the list's own order.
PhoneBookOrder ViewOrder(const PhoneBookList& list, int sort_column);
// The positions of `list`'s entries in the order of `sort_column`: an index permutation over
// the list, never a copy of its entries, so a view sorts 15000 entries within a frame.
//   SortedOrder(phone_list, 3)   // by name, then StorageRank, then index
std::vector<int> SortedOrder(const PhoneBookList& list, int sort_column);

}  // namespace tavoli
