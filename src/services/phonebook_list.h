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
// The storage is a sequence of small sorted blocks with each entry's leading sort bytes
// cached beside it, so that inserting 15000 entries in random order costs a few
// milliseconds, not the seconds a flat vector of entries would.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

#include "services/phonebook_entry.h"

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

class PhoneBookList {
  // The order's leading 16 bytes, so that most comparisons need not look at the entries.
  struct Key {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    friend auto operator<=>(const Key&, const Key&) = default;
  };
  // Nodes are plain values, so that an insert shifts a block with one memmove; the list owns
  // the entries they point to.
  struct Node {
    Key key;
    PhoneBookEntry* entry;
  };
  using Block = std::vector<Node>;

 public:
  // The most entries a list holds; an insert beyond is ignored.
  static constexpr std::size_t kMaxEntries = 15000;
  static constexpr std::size_t kNotFound = std::numeric_limits<std::size_t>::max();

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = PhoneBookEntry;
    using difference_type = std::ptrdiff_t;
    using pointer = const PhoneBookEntry*;
    using reference = const PhoneBookEntry&;

    const_iterator() = default;
    reference operator*() const { return *(*blocks_)[block_][offset_].entry; }
    pointer operator->() const { return (*blocks_)[block_][offset_].entry; }
    const_iterator& operator++() {
      if (++offset_ == (*blocks_)[block_].size()) {
        ++block_;
        offset_ = 0;
      }
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.block_ == b.block_ && a.offset_ == b.offset_;
    }

   private:
    friend class PhoneBookList;
    const_iterator(const std::vector<Block>* blocks, std::size_t block, std::size_t offset)
        : blocks_(blocks), block_(block), offset_(offset) {}
    const std::vector<Block>* blocks_ = nullptr;
    std::size_t block_ = 0;
    std::size_t offset_ = 0;
  };

  explicit PhoneBookList(PhoneBookOrder order = PhoneBookOrder::kPhoneList) : order_(order) {}
  PhoneBookList(const PhoneBookList& other);
  PhoneBookList& operator=(const PhoneBookList& other);
  PhoneBookList(PhoneBookList&& other) noexcept;
  PhoneBookList& operator=(PhoneBookList&& other) noexcept;
  ~PhoneBookList() { Clear(); }

  PhoneBookOrder order() const { return order_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool full() const { return size_ >= kMaxEntries; }

  const_iterator begin() const { return {&blocks_, 0, 0}; }
  const_iterator end() const { return {&blocks_, blocks_.size(), 0}; }
  // The entry at `position` (< size()) in list order.
  const PhoneBookEntry& operator[](std::size_t position) const;

  // Puts the entry where the order wants it, after the entries equal to it. Returns the
  // stored entry, or nullptr when the list already holds kMaxEntries and the entry was dropped.
  const PhoneBookEntry* Insert(PhoneBookEntry entry);
  // Removes the entry at `position`; a position past the end does nothing.
  void Erase(std::size_t position);
  // Removes every entry of `storage` and returns how many there were.
  std::size_t EraseStorage(int storage);
  void Clear();
  // Puts `entry` in place of the one at `position`, moved to where its fields sort; returns
  // the stored entry (nullptr for a position past the end, which changes nothing).
  const PhoneBookEntry* Replace(std::size_t position, PhoneBookEntry entry);
  // Sets or clears the changed mark, which no order compares, at its place.
  void SetChanged(std::size_t position, bool changed);
  // Lets `edit` change any field of every entry, then restores the order (equal entries keep
  // their order).
  void EditAll(const std::function<void(PhoneBookEntry&)>& edit);

  // Returns the position of the first entry, in list order, of that storage and index, or
  // kNotFound.
  std::size_t Find(int storage, int index) const;
  // Returns the position of the entry stored at `entry`, or kNotFound.
  std::size_t PositionOf(const PhoneBookEntry* entry) const;

 private:
  friend PhoneBookList SortedCopy(const PhoneBookList& list, PhoneBookOrder order);
  friend std::vector<int> SortedOrder(const PhoneBookList& list, PhoneBookOrder order);

  static Key SortKey(PhoneBookOrder order, const PhoneBookEntry& entry);

  bool Less(const Node& a, const Node& b) const {
    if (a.key != b.key) return a.key < b.key;
    return ComparePhoneBookEntries(order_, *a.entry, *b.entry) < 0;
  }
  // Sorts the nodes (stably) and lays them out as blocks, taking over their entries.
  void Rebuild(std::vector<Node> nodes);
  // Hands every node, with its entry, to the caller and leaves the list empty.
  std::vector<Node> TakeNodes();
  // Block and offset of a position; false when the position is past the end.
  bool Locate(std::size_t position, std::size_t* block, std::size_t* offset) const;
  void RemoveAt(std::size_t block, std::size_t offset);
  // Drops empty blocks and copies every block's last node into lasts_.
  void Tidy();

  PhoneBookOrder order_;
  std::vector<Block> blocks_;  // none of them empty
  // The last node of each block, side by side, so that finding a block touches one array.
  std::vector<Node> lasts_;
  std::size_t size_ = 0;
  // Where each block starts, rebuilt on demand after a change; serves positional access.
  mutable std::vector<std::size_t> block_starts_;
  mutable bool block_starts_valid_ = false;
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
