// The message list of the SMS view: every message of both storages, kept in view order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

#include "services/sms_message.h"

namespace tavoli {

// The view order: storage (SM first), status (unread, read, unsent, sent), the sort key as
// text (no time first), storage index; each ascending.
bool SmsMessageLess(const SmsMessage& a, const SmsMessage& b);

// Messages in view order; messages that compare equal keep the order they were inserted in.
//
// The list holds up to some 15000 messages and must take them one by one in any order
// without a pause a person notices, so it is a short vector of blocks of slots: an insert
// searches the blocks, then moves at most one block's slots. A slot carries the fields of
// the order beside the message's pointer, so searching reads one block's memory instead of
// 15000 scattered messages. The messages themselves stay where they are, so a reference to
// one stays valid while others come and go.
class SmsList {
 public:
  SmsList() = default;
  ~SmsList() { Clear(); }
  SmsList(SmsList&& other) noexcept;
  SmsList& operator=(SmsList&& other) noexcept;
  SmsList(const SmsList&) = delete;
  SmsList& operator=(const SmsList&) = delete;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The message at a position; positions run from 0 in view order.
  const SmsMessage& operator[](std::size_t i) const;
  // For changes that leave the order alone (the texts and part tables of joining); changing
  // a field of the order through it breaks the list.
  SmsMessage& MutableAt(std::size_t i);

  // Inserts one message at its place and returns that place.
  std::size_t Insert(SmsMessage message);
  // Inserts many at once, as if one after another (a storage's whole listing).
  void InsertAll(std::vector<SmsMessage> batch);

  // Removes the message at a position; a position past the end does nothing.
  void RemoveAt(std::size_t i);
  // Removes every message for which `remove(position)` is true, keeping the others' order.
  template <typename Predicate>
  void RemoveIf(Predicate remove) {
    std::vector<Slot> kept;
    kept.reserve(size_);
    std::size_t position = 0;
    for (const Block& block : blocks_) {
      for (const Slot& slot : block) {
        if (remove(position++)) {
          delete slot.message;
        } else {
          kept.push_back(slot);
        }
      }
    }
    Rebuild(std::move(kept));
  }
  void Clear();

  // Iteration in view order: `for (const SmsMessage& m : list)`.
  template <bool kMutable>
  class BasicIterator;
  using const_iterator = BasicIterator<false>;
  const_iterator begin() const;
  const_iterator end() const;
  // The same for changes that leave the order alone, as MutableAt:
  // `for (SmsMessage& m : list.mutable_messages())`.
  struct MutableRange;
  MutableRange mutable_messages();

 private:
  // A message with a copy of the fields of the order. Sort keys of up to kKeyPrefix
  // characters (all that decoding makes) compare within the slot; longer ones are compared
  // in full when their prefixes agree. The list owns the message: a slot is plain data, so
  // an insert shifts a block with one memmove.
  static constexpr std::size_t kKeyPrefix = 22;
  struct Slot {
    explicit Slot(SmsMessage* m);
    SmsStorage storage;
    std::uint8_t status;
    std::uint8_t key_length;  // kKeyPrefix + 1 for a longer key
    std::array<char, kKeyPrefix> key;
    int index;
    SmsMessage* message;
  };
  static_assert(std::is_trivially_copyable_v<Slot>);
  static bool SlotLess(const Slot& a, const Slot& b);
  using Block = std::vector<Slot>;
  // Blocks are filled to this size when built and split when twice as full.
  static constexpr std::size_t kBlockSize = 64;

  // The block holding position `i` and the position within it.
  std::pair<std::size_t, std::size_t> Locate(std::size_t i) const;
  void Rebuild(std::vector<Slot> ordered);

  std::vector<Block> blocks_;
  std::size_t size_ = 0;
};

template <bool kMutable>
class SmsList::BasicIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = SmsMessage;
  using difference_type = std::ptrdiff_t;
  using reference = std::conditional_t<kMutable, SmsMessage&, const SmsMessage&>;
  using pointer = std::conditional_t<kMutable, SmsMessage*, const SmsMessage*>;

  BasicIterator() = default;
  reference operator*() const { return *(*block_)[at_].message; }
  pointer operator->() const { return &**this; }
  BasicIterator& operator++() {
    // Blocks are never empty, so the next block's first slot is the next message.
    if (++at_ == block_->size()) ++block_, at_ = 0;
    return *this;
  }
  BasicIterator operator++(int) {
    BasicIterator before = *this;
    ++*this;
    return before;
  }
  friend bool operator==(const BasicIterator& a, const BasicIterator& b) {
    return a.block_ == b.block_ && a.at_ == b.at_;
  }

 private:
  friend class SmsList;
  using BlockIterator = std::conditional_t<kMutable, std::vector<Block>::iterator,
                                           std::vector<Block>::const_iterator>;
  explicit BasicIterator(BlockIterator block) : block_(block) {}
  BlockIterator block_{};
  std::size_t at_ = 0;
};

struct SmsList::MutableRange {
  BasicIterator<true> first, last;
  BasicIterator<true> begin() const { return first; }
  BasicIterator<true> end() const { return last; }
};

inline SmsList::const_iterator SmsList::begin() const { return const_iterator(blocks_.begin()); }
inline SmsList::const_iterator SmsList::end() const { return const_iterator(blocks_.end()); }
inline SmsList::MutableRange SmsList::mutable_messages() {
  return {BasicIterator<true>(blocks_.begin()), BasicIterator<true>(blocks_.end())};
}

}  // namespace tavoli
