#include "services/sms_list.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tavoli {

bool SmsMessageLess(const SmsMessage& a, const SmsMessage& b) {
  if (a.storage != b.storage) return a.storage < b.storage;
  if (a.status != b.status) return a.status < b.status;
  if (const int c = a.sort_key.compare(b.sort_key); c != 0) return c < 0;
  return a.index < b.index;
}

SmsList::SmsList(SmsList&& other) noexcept : blocks_(std::move(other.blocks_)), size_(other.size_) {
  other.blocks_.clear();
  other.size_ = 0;
}

SmsList& SmsList::operator=(SmsList&& other) noexcept {
  if (this != &other) {
    Clear();
    blocks_ = std::move(other.blocks_);
    size_ = other.size_;
    other.blocks_.clear();
    other.size_ = 0;
  }
  return *this;
}

SmsList::Slot::Slot(SmsMessage* m)
    : storage(m->storage), status(m->status), key{}, index(m->index), message(m) {
  const std::string& sort_key = message->sort_key;
  key_length = static_cast<std::uint8_t>(std::min(sort_key.size(), kKeyPrefix + 1));
  std::memcpy(key.data(), sort_key.data(), std::min(sort_key.size(), kKeyPrefix));
}

// The same order as SmsMessageLess. Zero-padded prefixes compare as the texts do (bytes as
// unsigned, as std::string does); equal prefixes of short keys leave the shorter key first.
bool SmsList::SlotLess(const Slot& a, const Slot& b) {
  if (a.storage != b.storage) return a.storage < b.storage;
  if (a.status != b.status) return a.status < b.status;
  if (const int c = std::memcmp(a.key.data(), b.key.data(), kKeyPrefix); c != 0) return c < 0;
  if (a.key_length > kKeyPrefix && b.key_length > kKeyPrefix) {
    if (const int c = a.message->sort_key.compare(b.message->sort_key); c != 0) return c < 0;
  } else if (a.key_length != b.key_length) {
    return a.key_length < b.key_length;
  }
  return a.index < b.index;
}

std::pair<std::size_t, std::size_t> SmsList::Locate(std::size_t i) const {
  std::size_t block = 0;
  while (i >= blocks_[block].size()) i -= blocks_[block++].size();
  return {block, i};
}

const SmsMessage& SmsList::operator[](std::size_t i) const {
  const auto [block, at] = Locate(i);
  return *blocks_[block][at].message;
}

SmsMessage& SmsList::MutableAt(std::size_t i) {
  const auto [block, at] = Locate(i);
  return *blocks_[block][at].message;
}

std::size_t SmsList::Insert(SmsMessage message) {
  auto owned = std::make_unique<SmsMessage>(std::move(message));
  const Slot slot(owned.get());
  if (blocks_.empty()) blocks_.emplace_back();
  // The first block whose last message sorts after the new one takes it, after all the
  // equal ones, as they came first.
  const auto block =
      std::upper_bound(blocks_.begin(), blocks_.end() - 1, slot,
                       [](const Slot& s, const Block& b) { return SlotLess(s, b.back()); });
  std::size_t position = 0;
  for (auto b = blocks_.begin(); b != block; ++b) position += b->size();
  const auto at = std::upper_bound(block->begin(), block->end(), slot, SlotLess);
  position += static_cast<std::size_t>(at - block->begin());
  block->insert(at, slot);
  owned.release();  // the list owns it now
  ++size_;
  if (block->size() >= 2 * kBlockSize) {
    Block second(std::make_move_iterator(block->begin() + kBlockSize),
                 std::make_move_iterator(block->end()));
    block->erase(block->begin() + kBlockSize, block->end());
    blocks_.insert(block + 1, std::move(second));
  }
  return position;
}

void SmsList::InsertAll(std::vector<SmsMessage> batch) {
  std::vector<Slot> all;
  all.reserve(size_ + batch.size());
  for (const Block& block : blocks_) all.insert(all.end(), block.begin(), block.end());
  const auto old_size = static_cast<std::ptrdiff_t>(all.size());
  for (SmsMessage& m : batch) all.emplace_back(new SmsMessage(std::move(m)));
  // Both steps are stable, so equal messages end up in insertion order, as with Insert.
  std::stable_sort(all.begin() + old_size, all.end(), SlotLess);
  std::inplace_merge(all.begin(), all.begin() + old_size, all.end(), SlotLess);
  Rebuild(std::move(all));
}

void SmsList::RemoveAt(std::size_t i) {
  if (i >= size_) return;
  const auto [block, at] = Locate(i);
  delete blocks_[block][at].message;
  blocks_[block].erase(blocks_[block].begin() + static_cast<std::ptrdiff_t>(at));
  if (blocks_[block].empty()) blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
  --size_;
}

void SmsList::Clear() {
  for (const Block& block : blocks_) {
    for (const Slot& slot : block) delete slot.message;
  }
  blocks_.clear();
  size_ = 0;
}

void SmsList::Rebuild(std::vector<Slot> ordered) {
  blocks_.clear();
  size_ = ordered.size();
  for (std::size_t at = 0; at < ordered.size(); at += kBlockSize) {
    const auto first = ordered.begin() + static_cast<std::ptrdiff_t>(at);
    const auto last =
        ordered.begin() + static_cast<std::ptrdiff_t>(std::min(ordered.size(), at + kBlockSize));
    blocks_.emplace_back(std::make_move_iterator(first), std::make_move_iterator(last));
  }
}

}  // namespace tavoli
