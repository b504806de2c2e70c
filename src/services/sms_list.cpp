#include "services/sms_list.h"

#include <algorithm>
#include <tuple>

namespace tavoli {
namespace {

bool PointeeLess(const std::unique_ptr<SmsMessage>& a, const std::unique_ptr<SmsMessage>& b) {
  return SmsMessageLess(*a, *b);
}

}  // namespace

bool SmsMessageLess(const SmsMessage& a, const SmsMessage& b) {
  return std::forward_as_tuple(a.storage, a.status, a.sort_key, a.index) <
         std::forward_as_tuple(b.storage, b.status, b.sort_key, b.index);
}

std::size_t SmsList::Insert(SmsMessage message) {
  auto owned = std::make_unique<SmsMessage>(std::move(message));
  const auto at = std::upper_bound(messages_.begin(), messages_.end(), owned, PointeeLess);
  return static_cast<std::size_t>(messages_.insert(at, std::move(owned)) - messages_.begin());
}

void SmsList::InsertAll(std::vector<SmsMessage> batch) {
  const auto old_size = static_cast<std::ptrdiff_t>(messages_.size());
  messages_.reserve(messages_.size() + batch.size());
  for (SmsMessage& m : batch) messages_.push_back(std::make_unique<SmsMessage>(std::move(m)));
  // Both steps are stable, so equal messages end up in insertion order, as with Insert.
  std::stable_sort(messages_.begin() + old_size, messages_.end(), PointeeLess);
  std::inplace_merge(messages_.begin(), messages_.begin() + old_size, messages_.end(), PointeeLess);
}

void SmsList::RemoveAt(std::size_t i) {
  if (i < messages_.size()) messages_.erase(messages_.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace tavoli
