// The one ordered container behind the program's lists: the phone, calls and local lists,
// the messages, the organiser and the contacts.
//
//   struct ByName {
//     struct Key {};                                    // or the order's leading bytes
//     Key KeyOf(const Person&) const { return {}; }
//     bool Less(const Key&, const Person& a, const Key&, const Person& b) const {
//       return a.name < b.name;
//     }
//   };
//   OrderedCollection<Person, ByName> people({}, /*capacity=*/15000);
//   people.Insert({.name = "Jano"});                     // after the people equal to him
//   for (const Person& p : people) Draw(p);
//   people.Erase(people.FindIf([](const Person& p) { return p.name == "Jano"; }));
//
// The order is the caller's: an Order object gives each item a Key, cached beside the item
// so that most comparisons read one block of memory instead of scattered items, and a Less
// over key and item together. Items equal in the order stay in the order they were inserted
// in (a file loaded and saved again keeps its lines). The caller's duplicate rule (see
// KeepDuplicates) decides which items may come in at all; the collection tells it of every
// item that comes and goes, so the rule's own bookkeeping cannot drift from the contents. A
// bounded collection refuses an insert beyond its capacity.
//
// An item stays at its address while it is in the collection: a pointer or reference to it
// remains valid until that item is erased, taken or replaced, or the collection is cleared or
// edited with EditAll. Moving a collection keeps the addresses too.
//
// The storage is a sequence of small sorted blocks, so that inserting 15000 items in random
// order costs a few milliseconds: an insert finds its block by the blocks' last items and
// shifts at most one block.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <iterator>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace tavoli {

// The duplicate rule of a list that takes every item, equal ones included. A rule of one's
// own has the same four members: Admits says whether an item may come in; Added, Removed and
// Cleared follow the contents.
struct KeepDuplicates {
  template <typename T>
  bool Admits(const T&) const {
    return true;
  }
  template <typename T>
  void Added(const T&) {}
  template <typename T>
  void Removed(const T&) {}
  void Cleared() {}
};

template <typename T, typename Order, typename Duplicates = KeepDuplicates>
class OrderedCollection {
 public:
  using Key = typename Order::Key;
  static constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();
  static constexpr std::size_t kNotFound = std::numeric_limits<std::size_t>::max();

 private:
  struct Node {
    Key key;
    std::unique_ptr<T> item;
  };
  using Block = std::vector<Node>;
  // A block's last node, kept side by side with the others so that finding a block touches
  // one array.
  struct Last {
    Key key;
    const T* item;
  };
  // A block splits in two halves when it grows past this: small enough that an insert moves
  // few nodes, large enough that finding the block is a short search.
  static constexpr std::size_t kBlockMax = 128;

 public:
  template <bool kMutable>
  class BasicIterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<kMutable, T&, const T&>;
    using pointer = std::conditional_t<kMutable, T*, const T*>;

    BasicIterator() = default;
    reference operator*() const { return *(*blocks_)[block_][offset_].item; }
    pointer operator->() const { return (*blocks_)[block_][offset_].item.get(); }
    BasicIterator& operator++() {
      // Blocks are never empty, so the next block's first node is the next item.
      if (++offset_ == (*blocks_)[block_].size()) {
        ++block_;
        offset_ = 0;
      }
      return *this;
    }
    BasicIterator operator++(int) {
      BasicIterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const BasicIterator& a, const BasicIterator& b) {
      return a.block_ == b.block_ && a.offset_ == b.offset_;
    }

   private:
    friend class OrderedCollection;
    BasicIterator(const std::vector<Block>* blocks, std::size_t block)
        : blocks_(blocks), block_(block) {}
    const std::vector<Block>* blocks_ = nullptr;
    std::size_t block_ = 0;
    std::size_t offset_ = 0;
  };
  using const_iterator = BasicIterator<false>;
  using mutable_iterator = BasicIterator<true>;
  struct MutableRange {
    mutable_iterator first, last;
    mutable_iterator begin() const { return first; }
    mutable_iterator end() const { return last; }
  };

  explicit OrderedCollection(Order order = {}, std::size_t capacity = kUnbounded,
                             Duplicates duplicates = {})
      : order_(std::move(order)), duplicates_(std::move(duplicates)), capacity_(capacity) {}
  OrderedCollection(const OrderedCollection& other)
      : order_(other.order_), duplicates_(other.duplicates_), capacity_(other.capacity_) {
    blocks_.reserve(other.blocks_.size());
    for (const Block& source : other.blocks_) {
      Block& copy = blocks_.emplace_back();
      copy.reserve(source.size());
      for (const Node& node : source) copy.push_back({node.key, std::make_unique<T>(*node.item)});
    }
    size_ = other.size_;
    Tidy();
  }
  OrderedCollection& operator=(const OrderedCollection& other) {
    if (this != &other) *this = OrderedCollection(other);
    return *this;
  }
  OrderedCollection(OrderedCollection&& other) noexcept
      : order_(other.order_),
        duplicates_(std::move(other.duplicates_)),
        capacity_(other.capacity_),
        blocks_(std::move(other.blocks_)),
        lasts_(std::move(other.lasts_)),
        size_(other.size_) {
    other.Forget();
  }
  OrderedCollection& operator=(OrderedCollection&& other) noexcept {
    if (this == &other) return *this;
    order_ = other.order_;
    duplicates_ = std::move(other.duplicates_);
    capacity_ = other.capacity_;
    blocks_ = std::move(other.blocks_);
    lasts_ = std::move(other.lasts_);
    size_ = other.size_;
    block_starts_valid_ = false;
    other.Forget();
    return *this;
  }
  ~OrderedCollection() = default;

  const Order& order() const { return order_; }
  const Duplicates& duplicates() const { return duplicates_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool full() const { return size_ >= capacity_; }
  std::size_t capacity() const { return capacity_; }

  const_iterator begin() const { return {&blocks_, 0}; }
  const_iterator end() const { return {&blocks_, blocks_.size()}; }
  // Iteration for changes that leave the order's fields alone: changing one of them through
  // it breaks the collection.
  MutableRange mutable_items() { return {{&blocks_, 0}, {&blocks_, blocks_.size()}}; }

  // The item at `position` (< size()) in order.
  const T& operator[](std::size_t position) const { return *NodeAt(position).item; }
  // The same for a change that leaves the order's fields alone, as mutable_items.
  T& MutableAt(std::size_t position) { return *NodeAt(position).item; }

  // Puts the item where the order wants it, after the items equal to it, and returns the
  // stored item; nullptr, changing nothing, when the collection is full or the duplicate rule
  // refuses the item. `position`, when given, receives the item's position.
  T* Insert(T item, std::size_t* position = nullptr) {
    if (full() || !duplicates_.Admits(item)) return nullptr;
    duplicates_.Added(item);
    Node node{order_.KeyOf(item), std::make_unique<T>(std::move(item))};
    T* stored = node.item.get();
    ++size_;
    block_starts_valid_ = false;
    if (blocks_.empty()) {
      lasts_.push_back({node.key, stored});
      blocks_.emplace_back().push_back(std::move(node));
      if (position != nullptr) *position = 0;
      return stored;
    }
    // Every node of the blocks before the first block whose last node sorts after the new
    // one is not after it, so the new node belongs in that block (or at the very end).
    std::size_t b = static_cast<std::size_t>(
        std::partition_point(lasts_.begin(), lasts_.end(),
                             [&](const Last& last) {
                               return !order_.Less(node.key, *stored, last.key, *last.item);
                             }) -
        lasts_.begin());
    if (b == blocks_.size()) b = blocks_.size() - 1;
    Block& block = blocks_[b];
    const auto at = std::partition_point(block.begin(), block.end(), [&](const Node& n) {
      return !order_.Less(node.key, *stored, n.key, *n.item);
    });
    const auto offset = static_cast<std::size_t>(at - block.begin());
    block.insert(at, std::move(node));
    if (position != nullptr) {
      std::size_t start = 0;
      for (std::size_t i = 0; i < b; ++i) start += blocks_[i].size();
      *position = start + offset;
    }
    lasts_[b] = LastOf(block);
    if (block.size() > kBlockMax) {
      Block tail(std::make_move_iterator(block.begin() + kBlockMax / 2),
                 std::make_move_iterator(block.end()));
      block.erase(block.begin() + kBlockMax / 2, block.end());
      lasts_[b] = LastOf(block);
      lasts_.insert(lasts_.begin() + static_cast<std::ptrdiff_t>(b) + 1, LastOf(tail));
      blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(tail));
    }
    return stored;
  }

  // Inserts many items as if one after another, sorting once; returns how many came in.
  std::size_t InsertAll(std::vector<T> items) {
    return InsertEach(items, [](T& item) -> T* { return &item; },
                      [](T& item) { return std::make_unique<T>(std::move(item)); });
  }
  // The same for items already on the heap, which are kept where they are instead of being
  // moved once more; null ones are skipped.
  std::size_t InsertAll(std::vector<std::unique_ptr<T>> items) {
    return InsertEach(items, [](std::unique_ptr<T>& item) { return item.get(); },
                      [](std::unique_ptr<T>& item) { return std::move(item); });
  }

  // Removes the item at `position`; false for a position past the end.
  bool Erase(std::size_t position) {
    std::size_t block = 0;
    std::size_t offset = 0;
    if (!Locate(position, &block, &offset)) return false;
    RemoveAt(block, offset);
    return true;
  }
  // Takes the item at `position` (< size()) out and returns it.
  T Take(std::size_t position) {
    std::size_t block = 0;
    std::size_t offset = 0;
    [[maybe_unused]] const bool found = Locate(position, &block, &offset);
    assert(found && "position past the end of the collection");
    return std::move(*RemoveAt(block, offset));
  }
  // Removes every item for which `remove(item)` is true and returns how many went. The items
  // are asked in order, each once.
  template <typename Predicate>
  std::size_t EraseIf(Predicate remove) {
    std::size_t removed = 0;
    for (Block& block : blocks_) {
      auto write = block.begin();
      for (auto read = block.begin(); read != block.end(); ++read) {
        if (remove(std::as_const(*read->item))) {
          duplicates_.Removed(*read->item);
          ++removed;
        } else {
          if (write != read) *write = std::move(*read);
          ++write;
        }
      }
      block.erase(write, block.end());
    }
    size_ -= removed;
    Tidy();
    return removed;
  }
  void Clear() {
    blocks_.clear();
    lasts_.clear();
    size_ = 0;
    block_starts_valid_ = false;
    duplicates_.Cleared();
  }
  // Puts `item` in place of the one at `position`, moved to where it now sorts; returns the
  // stored item (nullptr for a position past the end, which changes nothing, or when the
  // duplicate rule refuses the new item, which leaves the old one out).
  T* Replace(std::size_t position, T item) {
    if (!Erase(position)) return nullptr;
    return Insert(std::move(item));
  }
  // Lets `edit` change any field of every item, then restores the order (items equal in it
  // keep their order). The duplicate rule learns the edited items anew.
  template <typename Edit>
  void EditAll(Edit edit) {
    std::vector<Node> nodes = TakeNodes();
    duplicates_.Cleared();
    for (Node& node : nodes) {
      edit(*node.item);
      node.key = order_.KeyOf(*node.item);
      duplicates_.Added(*node.item);
    }
    std::stable_sort(nodes.begin(), nodes.end(), [this](const Node& a, const Node& b) {
      return order_.Less(a.key, *a.item, b.key, *b.item);
    });
    Lay(std::move(nodes));
  }

  // The position of the first item, in order, for which `match(item)` is true, or kNotFound.
  template <typename Predicate>
  std::size_t FindIf(Predicate match) const {
    std::size_t position = 0;
    for (const Block& block : blocks_) {
      for (const Node& node : block) {
        if (match(std::as_const(*node.item))) return position;
        ++position;
      }
    }
    return kNotFound;
  }
  // The same with the item's cached key beside it: `match(key, item)`.
  template <typename Predicate>
  std::size_t FindIfKeyed(Predicate match) const {
    std::size_t position = 0;
    for (const Block& block : blocks_) {
      for (const Node& node : block) {
        if (match(node.key, std::as_const(*node.item))) return position;
        ++position;
      }
    }
    return kNotFound;
  }
  // The position of the item stored at `item`, or kNotFound.
  std::size_t PositionOf(const T* item) const {
    return FindIf([item](const T& candidate) { return &candidate == item; });
  }
  // The position of the first item that does not sort before `probe`; size() when every
  // item does.
  std::size_t LowerBound(const T& probe) const {
    const Key key = order_.KeyOf(probe);
    const auto b = static_cast<std::size_t>(
        std::partition_point(
            lasts_.begin(), lasts_.end(),
            [&](const Last& last) { return order_.Less(last.key, *last.item, key, probe); }) -
        lasts_.begin());
    if (b == blocks_.size()) return size_;
    const Block& block = blocks_[b];
    const auto at = std::partition_point(block.begin(), block.end(), [&](const Node& n) {
      return order_.Less(n.key, *n.item, key, probe);
    });
    std::size_t start = 0;
    for (std::size_t i = 0; i < b; ++i) start += blocks_[i].size();
    return start + static_cast<std::size_t>(at - block.begin());
  }

 private:
  static Last LastOf(const Block& block) { return {block.back().key, block.back().item.get()}; }

  void Forget() {
    blocks_.clear();
    lasts_.clear();
    size_ = 0;
    block_starts_valid_ = false;
    duplicates_.Cleared();
  }

  const Node& NodeAt(std::size_t position) const {
    std::size_t block = 0;
    std::size_t offset = 0;
    [[maybe_unused]] const bool found = Locate(position, &block, &offset);
    assert(found && "position past the end of the collection");
    return blocks_[block][offset];
  }

  // Block and offset of a position; false when the position is past the end.
  bool Locate(std::size_t position, std::size_t* block, std::size_t* offset) const {
    if (position >= size_) return false;
    if (!block_starts_valid_) {
      block_starts_.clear();
      std::size_t start = 0;
      for (const Block& b : blocks_) {
        block_starts_.push_back(start);
        start += b.size();
      }
      block_starts_valid_ = true;
    }
    const auto after = std::upper_bound(block_starts_.begin(), block_starts_.end(), position);
    *block = static_cast<std::size_t>(after - block_starts_.begin()) - 1;
    *offset = position - block_starts_[*block];
    return true;
  }

  // Unlinks the node (telling the duplicate rule of its item first) and hands its item over.
  std::unique_ptr<T> RemoveAt(std::size_t b, std::size_t offset) {
    Block& block = blocks_[b];
    duplicates_.Removed(*block[offset].item);
    std::unique_ptr<T> item = std::move(block[offset].item);
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(offset));
    if (block.empty()) {
      blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
      lasts_.erase(lasts_.begin() + static_cast<std::ptrdiff_t>(b));
    } else {
      lasts_[b] = LastOf(block);
    }
    --size_;
    block_starts_valid_ = false;
    return item;
  }

  // Drops empty blocks and notes every block's last node again.
  void Tidy() {
    std::erase_if(blocks_, [](const Block& b) { return b.empty(); });
    lasts_.clear();
    lasts_.reserve(blocks_.size());
    for (const Block& b : blocks_) lasts_.push_back(LastOf(b));
    block_starts_valid_ = false;
  }

  // Hands every node, with its item, to the caller and leaves the collection empty; the
  // duplicate rule keeps what it knew.
  template <typename Item, typename Get, typename Own>
  std::size_t InsertEach(std::vector<Item>& items, Get get, Own own) {
    std::vector<Node> nodes = TakeNodes();
    const auto old_size = static_cast<std::ptrdiff_t>(nodes.size());
    nodes.reserve(nodes.size() +
                  std::min(items.size(), capacity_ - std::min(capacity_, nodes.size())));
    std::size_t taken = 0;
    for (Item& entry : items) {
      const T* item = get(entry);
      if (item == nullptr || nodes.size() >= capacity_ || !duplicates_.Admits(*item)) continue;
      duplicates_.Added(*item);
      const Key key = order_.KeyOf(*item);
      nodes.push_back({key, own(entry)});
      ++taken;
    }
    // Both steps are stable, so equal items end up in insertion order, as with Insert.
    const auto less = [this](const Node& a, const Node& b) {
      return order_.Less(a.key, *a.item, b.key, *b.item);
    };
    std::stable_sort(nodes.begin() + old_size, nodes.end(), less);
    std::inplace_merge(nodes.begin(), nodes.begin() + old_size, nodes.end(), less);
    Lay(std::move(nodes));
    return taken;
  }

  std::vector<Node> TakeNodes() {
    std::vector<Node> nodes;
    nodes.reserve(size_);
    for (Block& block : blocks_) {
      for (Node& node : block) nodes.push_back(std::move(node));
    }
    blocks_.clear();
    lasts_.clear();
    size_ = 0;
    block_starts_valid_ = false;
    return nodes;
  }

  // Lays nodes that are in order out as blocks. Half-full blocks leave room for the inserts
  // that usually follow.
  void Lay(std::vector<Node> nodes) {
    for (std::size_t i = 0; i < nodes.size(); i += kBlockMax / 2) {
      const std::size_t end = std::min(nodes.size(), i + kBlockMax / 2);
      blocks_.emplace_back(
          std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(i)),
          std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(end)));
    }
    size_ = nodes.size();
    Tidy();
  }

  Order order_;
  Duplicates duplicates_;
  std::size_t capacity_;
  std::vector<Block> blocks_;  // none of them empty
  std::vector<Last> lasts_;
  std::size_t size_ = 0;
  // Where each block starts, rebuilt on demand after a change; serves positional access.
  mutable std::vector<std::size_t> block_starts_;
  mutable bool block_starts_valid_ = false;
};

}  // namespace tavoli
