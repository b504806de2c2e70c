#include "link/reply_collector.h"

#include <algorithm>
#include <cstring>

#include "link/reply_end.h"

namespace tavoli {

void ReplyCollector::Start(bool creg_query, std::string_view prompt, std::string_view echo,
                           std::string_view carried, int owed_lines) {
  prompt_ = prompt;
  const std::size_t n =
      std::min(carried.size(), std::min(store_.size(), static_cast<std::size_t>(margin_)));
  if (n > 0) std::memmove(store_.data(), carried.data(), n);
  length_ = n;
  received_ = n;
  filter_.Reset(creg_query, echo, n, owed_lines);
}

ReplyCollector::End ReplyCollector::Feed(std::string_view chunk) {
  if (length_ + chunk.size() + static_cast<std::size_t>(margin_) > store_.size()) {
    return End::kOverflow;
  }
  if (!chunk.empty()) {
    std::memcpy(store_.data() + length_, chunk.data(), chunk.size());
    length_ = filter_.Apply(store_.data(), length_ + chunk.size());
  }
  received_ = length_;
  const std::string_view received(store_.data(), length_);
  const std::string_view reply = received.substr(0, ReplyLength(received));
  const std::string_view tail = TailOf(reply);
  if (FinalOk(tail).value_or(false)) {
    length_ = reply.size();
    return End::kOk;
  }
  if (IsErrorReply(reply)) {
    length_ = reply.size();
    return End::kError;
  }
  if (IsPromptSeen(tail, prompt_)) return End::kPrompt;
  return End::kMore;
}

std::string_view ReplyCollector::Leftover() const {
  if (received_ > length_) return {store_.data() + length_, received_ - length_};
  const std::size_t start = std::min(filter_.pending_start(), length_);
  return {store_.data() + start, length_ - start};
}

}  // namespace tavoli
