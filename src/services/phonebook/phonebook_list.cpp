#include "services/phonebook/phonebook_list.h"

#include <algorithm>
#include <cassert>
#include <numeric>
#include <string_view>

#include "services/storage_table.h"
#include "texts/ascii.h"

namespace tavoli {
namespace {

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

PhoneBookKeyedOrder::Key PhoneBookKeyedOrder::KeyOf(const PhoneBookEntry& e) const {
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

std::size_t PhoneBookList::EraseStorage(int storage) {
  return entries_.EraseIf([storage](const PhoneBookEntry& e) { return e.storage == storage; });
}

void PhoneBookList::SetChanged(std::size_t position, bool changed) {
  if (position < size()) entries_.MutableAt(position).changed = changed;
}

std::size_t PhoneBookList::Find(int storage, int index) const {
  const bool by_key = KeyStartsWithRank(order());
  const std::uint64_t rank = static_cast<std::uint64_t>(StorageRank(storage));
  return entries_.FindIfKeyed([&](const PhoneBookKeyedOrder::Key& key, const PhoneBookEntry& e) {
    return (!by_key || key.high >> 56 == rank) && e.storage == storage && e.index == index;
  });
}

PhoneBookList SortedCopy(const PhoneBookList& list, PhoneBookOrder order) {
  PhoneBookList copy(order);
  for (const PhoneBookEntry& entry : list) copy.Insert(entry);
  return copy;
}

std::vector<int> SortedOrder(const PhoneBookList& list, PhoneBookOrder order) {
  struct Item {
    PhoneBookKeyedOrder::Key key;
    const PhoneBookEntry* entry;
    int position;
  };
  if (order == list.order()) {
    // The list keeps itself in this order: nothing to sort, and no key to make.
    std::vector<int> positions(list.size());
    std::iota(positions.begin(), positions.end(), 0);
    return positions;
  }
  const PhoneBookKeyedOrder keyed{order};
  std::vector<Item> items;
  items.reserve(list.size());
  int position = 0;
  for (const PhoneBookEntry& entry : list) {
    items.push_back({keyed.KeyOf(entry), &entry, position++});
  }
  // The cached leading bytes decide most comparisons; the position keeps equal entries in
  // list order without the cost of a stable sort.
  std::sort(items.begin(), items.end(), [order](const Item& a, const Item& b) {
    if (a.key != b.key) return a.key < b.key;
    const int c = ComparePhoneBookEntries(order, *a.entry, *b.entry);
    return c != 0 ? c < 0 : a.position < b.position;
  });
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
