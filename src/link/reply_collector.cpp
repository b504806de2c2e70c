#include "link/reply_collector.h"

#include <cstring>

#include "link/reply_end.h"

namespace tavoli {

void ReplyCollector::Start(bool creg_query, std::string_view prompt) {
  length_ = 0;
  prompt_ = prompt;
  filter_.Reset(creg_query);
}

ReplyCollector::End ReplyCollector::Feed(std::string_view chunk) {
  if (length_ + chunk.size() + static_cast<std::size_t>(margin_) > store_.size()) {
    return End::kOverflow;
  }
  if (!chunk.empty()) {
    std::memcpy(store_.data() + length_, chunk.data(), chunk.size());
    length_ = filter_.Apply(store_.data(), length_ + chunk.size());
  }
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

}  // namespace tavoli
