// The message list of the SMS view: every message of both storages, kept in view order.
#pragma once

#include <cstddef>
#include <memory>
#include <ranges>
#include <vector>

#include "services/sms_message.h"

namespace tavoli {

// The view order: storage (SM first), status (unread, read, unsent, sent), the sort key as
// text (no time first), storage index; each ascending.
bool SmsMessageLess(const SmsMessage& a, const SmsMessage& b);

// Messages in view order. Messages that compare equal keep the order they were inserted in.
// The messages live on the heap so that an insert in the middle moves pointers only, and a
// reference to a message stays valid while others come and go.
class SmsList {
 public:
  std::size_t size() const { return messages_.size(); }
  bool empty() const { return messages_.empty(); }
  const SmsMessage& operator[](std::size_t i) const { return *messages_[i]; }
  // For changes that leave the order alone (the texts and part tables of joining); changing
  // a field of the order through it breaks the list.
  SmsMessage& MutableAt(std::size_t i) { return *messages_[i]; }

  // Inserts one message at its place and returns that place.
  std::size_t Insert(SmsMessage message);
  // Inserts many at once, as if one after another, in n log n rather than one shift of the
  // list per message (a storage's whole listing).
  void InsertAll(std::vector<SmsMessage> batch);

  void RemoveAt(std::size_t i);
  // Removes every message for which `remove(position)` is true, keeping the others' order.
  template <typename Predicate>
  void RemoveIf(Predicate remove) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < messages_.size(); ++i) {
      if (!remove(i)) messages_[kept++] = std::move(messages_[i]);
    }
    messages_.resize(kept);
  }
  void Clear() { messages_.clear(); }

  // The messages in order, for range-for.
  auto messages() const {
    return messages_ |
           std::views::transform(
               [](const std::unique_ptr<SmsMessage>& m) -> const SmsMessage& { return *m; });
  }

 private:
  std::vector<std::unique_ptr<SmsMessage>> messages_;
};

}  // namespace tavoli
