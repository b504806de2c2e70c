#include "services/phonebook_list.h"

#include <algorithm>
#include <cassert>
#include <string_view>

#include "services/storage_table.h"
#include "texts/ascii.h"

namespace tavoli {
namespace {

// A block splits in two halves when it grows past this: small enough that an insert moves
// few nodes, large enough that finding the block is a short search.
constexpr std::size_t kBlockMax = 128;

unsigned char FoldAz(unsigned char c) {
  return static_cast<unsigned char>(AsciiUpper(static_cast<char>(c)));
}

int CompareBytes(std::string_view a, std::string_view b) { return a.compare(b); }

int CompareFolded(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = FoldAz(static_cast<unsigned char>(a[i]));
    const unsigned char y = FoldAz(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int CompareInts(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

int CompareRanks(const PhoneBookEntry& a, const PhoneBookEntry& b) {
  return CompareInts(StorageRank(a.storage), StorageRank(b.storage));
}

// The key packs the leading fields of the order, big end first, so that comparing two keys
// agrees with comparing the entries wherever the keys differ. A text shorter than its share
// is padded with zero bytes, which sort before any byte a longer text can have there (or tie
// with a real zero byte, and ties fall back to the full comparison).
class KeyBuilder {
 public:
  static constexpr int kBytes = 16;

  void Byte(unsigned char b) {
    if (filled_ == kBytes) return;
    std::uint64_t& word = filled_ < kBytes / 2 ? high_ : low_;
    word = (word << 8) | b;
    ++filled_;
  }
  void Index(std::int16_t index) {
    const auto biased = static_cast<std::uint16_t>(static_cast<int>(index) + 32768);
    Byte(static_cast<unsigned char>(biased >> 8));
    Byte(static_cast<unsigned char>(biased & 0xFF));
  }
  void Text(std::string_view text, bool fold) {
    for (std::size_t i = 0; filled_ < kBytes; ++i) {
      const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
      Byte(fold ? FoldAz(c) : c);
    }
  }
  std::uint64_t high() const { return high_; }
  std::uint64_t low() const { return low_; }

 private:
  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
  int filled_ = 0;
};

// The orders whose key starts with the storage rank, where Find can skip other storages by
// key alone.
bool KeyStartsWithRank(PhoneBookOrder order) {
  return order == PhoneBookOrder::kPhoneList || order == PhoneBookOrder::kCallsList ||
         order == PhoneBookOrder::kByStorage;
}

}  // namespace

PhoneBookList::Key PhoneBookList::SortKey(PhoneBookOrder order, const PhoneBookEntry& e) {
  KeyBuilder key;
  const auto rank = static_cast<unsigned char>(StorageRank(e.storage));
  switch (order) {
    case PhoneBookOrder::kPhoneList:
      key.Byte(rank);
      key.Text(e.name, true);
      break;
    case PhoneBookOrder::kCallsList:
      key.Byte(rank);
      key.Index(e.index);
      key.Text(e.name, true);
      break;
    case PhoneBookOrder::kByName:
      key.Text(e.name, false);
      break;
    case PhoneBookOrder::kByNumber:
      key.Text(e.number, false);
      break;
    case PhoneBookOrder::kByStorage:
      key.Byte(rank);
      key.Index(e.index);
      key.Text(e.name, false);
      break;
  }
  return {key.high(), key.low()};
}

int ComparePhoneBookEntries(PhoneBookOrder order, const PhoneBookEntry& a,
                            const PhoneBookEntry& b) {
  int c = 0;
  switch (order) {
    case PhoneBookOrder::kPhoneList:
      if ((c = CompareRanks(a, b)) != 0) return c;
      if ((c = CompareFolded(a.name, b.name)) != 0) return c;
      return CompareInts(a.index, b.index);
    case PhoneBookOrder::kCallsList:
      if ((c = CompareRanks(a, b)) != 0) return c;
      if ((c = CompareInts(a.index, b.index)) != 0) return c;
      return CompareFolded(a.name, b.name);
    case PhoneBookOrder::kByName:
      if ((c = CompareBytes(a.name, b.name)) != 0) return c;
      if ((c = CompareRanks(a, b)) != 0) return c;
      return CompareInts(a.index, b.index);
    case PhoneBookOrder::kByNumber:
      if ((c = CompareBytes(a.number, b.number)) != 0) return c;
      if ((c = CompareBytes(a.name, b.name)) != 0) return c;
      if ((c = CompareRanks(a, b)) != 0) return c;
      return CompareInts(a.index, b.index);
    case PhoneBookOrder::kByStorage:
      if ((c = CompareRanks(a, b)) != 0) return c;
      if ((c = CompareInts(a.index, b.index)) != 0) return c;
      return CompareBytes(a.name, b.name);
  }
  return 0;
}

PhoneBookList::PhoneBookList(const PhoneBookList& other) : order_(other.order_) { *this = other; }

PhoneBookList& PhoneBookList::operator=(const PhoneBookList& other) {
  if (this == &other) return *this;
  Clear();
  order_ = other.order_;
  blocks_.reserve(other.blocks_.size());
  for (const Block& source : other.blocks_) {
    Block& copy = blocks_.emplace_back();
    copy.reserve(source.size());
    for (const Node& node : source) copy.push_back({node.key, new PhoneBookEntry(*node.entry)});
  }
  size_ = other.size_;
  Tidy();
  return *this;
}

PhoneBookList::PhoneBookList(PhoneBookList&& other) noexcept : order_(other.order_) {
  *this = std::move(other);
}

PhoneBookList& PhoneBookList::operator=(PhoneBookList&& other) noexcept {
  if (this == &other) return *this;
  Clear();
  order_ = other.order_;
  blocks_ = std::move(other.blocks_);
  lasts_ = std::move(other.lasts_);
  size_ = other.size_;
  other.blocks_.clear();
  other.lasts_.clear();
  other.size_ = 0;
  other.block_starts_valid_ = false;
  return *this;
}

const PhoneBookEntry& PhoneBookList::operator[](std::size_t position) const {
  std::size_t block = 0;
  std::size_t offset = 0;
  [[maybe_unused]] const bool found = Locate(position, &block, &offset);
  assert(found && "position past the end of the list");
  return *blocks_[block][offset].entry;
}

const PhoneBookEntry* PhoneBookList::Insert(PhoneBookEntry entry) {
  if (full()) return nullptr;
  const Node node{SortKey(order_, entry), new PhoneBookEntry(std::move(entry))};
  ++size_;
  block_starts_valid_ = false;
  if (blocks_.empty()) {
    blocks_.emplace_back().push_back(node);
    lasts_.push_back(node);
    return node.entry;
  }
  // Every node of the blocks before the first block whose last node sorts after the new one
  // is not after it, so the new node belongs in that block (or at the very end).
  std::size_t b = static_cast<std::size_t>(
      std::partition_point(lasts_.begin(), lasts_.end(),
                           [&](const Node& last) { return !Less(node, last); }) -
      lasts_.begin());
  if (b == blocks_.size()) b = blocks_.size() - 1;
  Block& block = blocks_[b];
  block.insert(std::upper_bound(block.begin(), block.end(), node,
                                [this](const Node& x, const Node& y) { return Less(x, y); }),
               node);
  lasts_[b] = block.back();
  if (block.size() > kBlockMax) {
    Block tail(block.begin() + kBlockMax / 2, block.end());
    block.resize(kBlockMax / 2);
    lasts_[b] = block.back();
    lasts_.insert(lasts_.begin() + static_cast<std::ptrdiff_t>(b) + 1, tail.back());
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(tail));
  }
  return node.entry;
}

bool PhoneBookList::Locate(std::size_t position, std::size_t* block, std::size_t* offset) const {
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

void PhoneBookList::Tidy() {
  std::erase_if(blocks_, [](const Block& b) { return b.empty(); });
  lasts_.clear();
  lasts_.reserve(blocks_.size());
  for (const Block& b : blocks_) lasts_.push_back(b.back());
  block_starts_valid_ = false;
}

void PhoneBookList::RemoveAt(std::size_t b, std::size_t offset) {
  Block& block = blocks_[b];
  delete block[offset].entry;
  block.erase(block.begin() + static_cast<std::ptrdiff_t>(offset));
  if (block.empty()) {
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
    lasts_.erase(lasts_.begin() + static_cast<std::ptrdiff_t>(b));
  } else {
    lasts_[b] = block.back();
  }
  --size_;
  block_starts_valid_ = false;
}

void PhoneBookList::Erase(std::size_t position) {
  std::size_t block = 0;
  std::size_t offset = 0;
  if (Locate(position, &block, &offset)) RemoveAt(block, offset);
}

std::size_t PhoneBookList::EraseStorage(int storage) {
  std::size_t removed = 0;
  for (Block& block : blocks_) {
    const auto kept = std::remove_if(block.begin(), block.end(), [&](const Node& n) {
      if (n.entry->storage != storage) return false;
      delete n.entry;
      return true;
    });
    removed += static_cast<std::size_t>(block.end() - kept);
    block.erase(kept, block.end());
  }
  size_ -= removed;
  Tidy();
  return removed;
}

void PhoneBookList::Clear() {
  for (const Block& block : blocks_) {
    for (const Node& node : block) delete node.entry;
  }
  blocks_.clear();
  lasts_.clear();
  size_ = 0;
  block_starts_valid_ = false;
}

const PhoneBookEntry* PhoneBookList::Replace(std::size_t position, PhoneBookEntry entry) {
  std::size_t block = 0;
  std::size_t offset = 0;
  if (!Locate(position, &block, &offset)) return nullptr;
  RemoveAt(block, offset);
  return Insert(std::move(entry));
}

void PhoneBookList::SetChanged(std::size_t position, bool changed) {
  std::size_t block = 0;
  std::size_t offset = 0;
  if (Locate(position, &block, &offset)) blocks_[block][offset].entry->changed = changed;
}

std::vector<PhoneBookList::Node> PhoneBookList::TakeNodes() {
  std::vector<Node> nodes;
  nodes.reserve(size_);
  for (const Block& block : blocks_) nodes.insert(nodes.end(), block.begin(), block.end());
  blocks_.clear();
  lasts_.clear();
  size_ = 0;
  block_starts_valid_ = false;
  return nodes;
}

void PhoneBookList::Rebuild(std::vector<Node> nodes) {
  // The list is empty here: TakeNodes or a new list came first.
  for (Node& node : nodes) node.key = SortKey(order_, *node.entry);
  std::stable_sort(nodes.begin(), nodes.end(),
                   [this](const Node& a, const Node& b) { return Less(a, b); });
  // Half-full blocks leave room for the inserts that usually follow.
  for (std::size_t i = 0; i < nodes.size(); i += kBlockMax / 2) {
    const std::size_t end = std::min(nodes.size(), i + kBlockMax / 2);
    blocks_.emplace_back(nodes.begin() + static_cast<std::ptrdiff_t>(i),
                         nodes.begin() + static_cast<std::ptrdiff_t>(end));
  }
  size_ = nodes.size();
  Tidy();
}

void PhoneBookList::EditAll(const std::function<void(PhoneBookEntry&)>& edit) {
  std::vector<Node> nodes = TakeNodes();
  for (Node& node : nodes) edit(*node.entry);
  Rebuild(std::move(nodes));
}

std::size_t PhoneBookList::Find(int storage, int index) const {
  const bool by_key = KeyStartsWithRank(order_);
  const std::uint64_t rank = static_cast<std::uint64_t>(StorageRank(storage));
  std::size_t position = 0;
  for (const Block& block : blocks_) {
    for (const Node& node : block) {
      if ((!by_key || node.key.high >> 56 == rank) && node.entry->storage == storage &&
          node.entry->index == index) {
        return position;
      }
      ++position;
    }
  }
  return kNotFound;
}

std::size_t PhoneBookList::PositionOf(const PhoneBookEntry* entry) const {
  std::size_t position = 0;
  for (const Block& block : blocks_) {
    for (const Node& node : block) {
      if (node.entry == entry) return position;
      ++position;
    }
  }
  return kNotFound;
}

PhoneBookList SortedCopy(const PhoneBookList& list, PhoneBookOrder order) {
  std::vector<PhoneBookList::Node> nodes;
  nodes.reserve(list.size());
  for (const PhoneBookEntry& entry : list) {
    nodes.push_back({{}, new PhoneBookEntry(entry)});
  }
  PhoneBookList copy(order);
  copy.Rebuild(std::move(nodes));
  return copy;
}

std::vector<int> SortedOrder(const PhoneBookList& list, PhoneBookOrder order) {
  struct Item {
    PhoneBookList::Key key;
    const PhoneBookEntry* entry;
    int position;
  };
  std::vector<Item> items;
  items.reserve(list.size());
  int position = 0;
  for (const PhoneBookEntry& entry : list) {
    items.push_back({PhoneBookList::SortKey(order, entry), &entry, position++});
  }
  if (order != list.order()) {
    // The cached leading bytes decide most comparisons; the position keeps equal entries in
    // list order without the cost of a stable sort.
    std::sort(items.begin(), items.end(), [order](const Item& a, const Item& b) {
      if (a.key != b.key) return a.key < b.key;
      const int c = ComparePhoneBookEntries(order, *a.entry, *b.entry);
      return c != 0 ? c < 0 : a.position < b.position;
    });
  }
  std::vector<int> positions;
  positions.reserve(items.size());
  for (const Item& item : items) positions.push_back(item.position);
  return positions;
}

PhoneBookOrder ViewOrder(const PhoneBookList& list, int sort_column) {
  switch (sort_column) {
    case 3:
      return PhoneBookOrder::kByName;
    case 4:
      return PhoneBookOrder::kByNumber;
    case 6:
      return PhoneBookOrder::kByStorage;
    default:
      return list.order();
  }
}

std::vector<int> SortedOrder(const PhoneBookList& list, int sort_column) {
  return SortedOrder(list, ViewOrder(list, sort_column));
}

}  // namespace tavoli
