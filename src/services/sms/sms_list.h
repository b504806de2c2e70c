// The message list of the SMS view: every message of both storages, kept in view order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "services/ordered_collection.h"
#include "services/sms/sms_message.h"

namespace tavoli {

// The view order: storage (SM first), status (unread, read, unsent, sent), the sort key as
// text (no time first), storage index; each ascending.
bool SmsMessageLess(const SmsMessage& a, const SmsMessage& b);

// The view order as the list's collection takes it. Sort keys of up to kKeyPrefix characters
// (all that decoding makes) compare within the key kept beside each message; longer ones are
// compared in full when their prefixes agree.
struct SmsKeyedOrder {
  static constexpr std::size_t kKeyPrefix = 22;
  struct Key {
    SmsStorage storage;
    std::uint8_t status;
    std::uint8_t key_length;  // kKeyPrefix + 1 for a longer key
    std::array<char, kKeyPrefix> key;
    int index;
  };
  static_assert(std::is_trivially_copyable_v<Key>);
  Key KeyOf(const SmsMessage& message) const;
  bool Less(const Key& a_key, const SmsMessage& a, const Key& b_key, const SmsMessage& b) const;
};

// Messages in view order; messages that compare equal keep the order they were inserted in.
//
// The list holds up to some 15000 messages and must take them one by one in any order
// without a pause a person notices, so it is an OrderedCollection: an insert searches the
// blocks, then moves at most one block's nodes, and the fields of the order lie beside each
// message's pointer. The messages themselves stay where they are, so a reference to one stays
// valid while others come and go.
class SmsList {
  using Messages = OrderedCollection<SmsMessage, SmsKeyedOrder>;

 public:
  SmsList() = default;
  SmsList(SmsList&& other) noexcept = default;
  SmsList& operator=(SmsList&& other) noexcept = default;
  SmsList(const SmsList&) = delete;
  SmsList& operator=(const SmsList&) = delete;

  std::size_t size() const { return messages_.size(); }
  bool empty() const { return messages_.empty(); }
  // The message at a position; positions run from 0 in view order.
  const SmsMessage& operator[](std::size_t i) const { return messages_[i]; }
  // For changes that leave the order alone (the texts and part tables of joining); changing
  // a field of the order through it breaks the list.
  SmsMessage& MutableAt(std::size_t i) { return messages_.MutableAt(i); }

  // Inserts one message at its place and returns that place.
  std::size_t Insert(SmsMessage message) {
    std::size_t position = 0;
    messages_.Insert(std::move(message), &position);
    return position;
  }
  // Inserts many at once, as if one after another (a storage's whole listing).
  void InsertAll(std::vector<SmsMessage> batch) { messages_.InsertAll(std::move(batch)); }

  // Removes the message at a position; a position past the end does nothing.
  void RemoveAt(std::size_t i) { messages_.Erase(i); }
  // Removes every message for which `remove(position)` is true, keeping the others' order.
  template <typename Predicate>
  void RemoveIf(Predicate remove) {
    std::size_t position = 0;
    messages_.EraseIf([&](const SmsMessage&) { return remove(position++); });
  }
  void Clear() { messages_.Clear(); }

  // Iteration in view order: `for (const SmsMessage& m : list)`.
  using const_iterator = Messages::const_iterator;
  const_iterator begin() const { return messages_.begin(); }
  const_iterator end() const { return messages_.end(); }
  // The same for changes that leave the order alone, as MutableAt:
  // `for (SmsMessage& m : list.mutable_messages())`.
  using MutableRange = Messages::MutableRange;
  MutableRange mutable_messages() { return messages_.mutable_items(); }

 private:
  Messages messages_;
};

}  // namespace tavoli
