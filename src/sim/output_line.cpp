#include "sim/output_line.h"

#include <algorithm>

namespace phonesim {
namespace {

constexpr int64_t kNsPerMs = 1'000'000;
constexpr int64_t kBitsPerByte = 10;  // start bit, 8 data bits, stop bit

int64_t CeilMs(int64_t ns) { return ns >= 0 ? (ns + kNsPerMs - 1) / kNsPerMs : ns / kNsPerMs; }

}  // namespace

OutputLine::OutputLine(LineTiming timing)
    : timing_(timing), byte_ns_(timing.baud > 0 ? kBitsPerByte * 1'000'000'000 / timing.baud : 0) {}

void OutputLine::Send(std::string_view bytes, int64_t not_before_ms) {
  for (char c : bytes) Push(c, false, not_before_ms);
}

void OutputLine::HangUp(int64_t not_before_ms) { Push('\0', true, not_before_ms); }

void OutputLine::Push(char byte, bool hang_up, int64_t not_before_ms) {
  const int64_t not_before_ns = std::max(not_before_ms * kNsPerMs, now_floor_ns_);
  int64_t start = not_before_ns;
  if (line_free_ns_ && *line_free_ns_ >= not_before_ns) {
    start = *line_free_ns_;
  } else {
    chunk_fill_ = 0;  // the line fell idle: what follows is a new reply with fresh chunks
  }
  if (hang_up) {
    queue_.push_back({start, byte, true});
    line_free_ns_ = start;
    return;
  }
  if (timing_.chunk_bytes > 0 && chunk_fill_ >= timing_.chunk_bytes) {
    start += int64_t{timing_.chunk_gap_ms} * kNsPerMs;
    chunk_fill_ = 0;
  }
  const int64_t done = start + byte_ns_;
  queue_.push_back({done, byte, false});
  ++chunk_fill_;
  line_free_ns_ = done;
}

std::size_t OutputLine::Transmit(char* out, std::size_t max, int64_t now_ms) {
  // A byte due within a millisecond counts from the end of that millisecond.
  return TransmitNs(out, max, now_ms * kNsPerMs);
}

std::size_t OutputLine::TransmitNs(char* out, std::size_t max, int64_t now_ns) {
  std::size_t n = 0;
  while (!hung_up_ && head_ < queue_.size() && queue_[head_].ready_ns <= now_ns) {
    if (queue_[head_].hang_up) {
      hung_up_ = true;
      queue_.clear();
      head_ = 0;
      break;
    }
    if (n == max) break;
    out[n++] = queue_[head_++].byte;
  }
  if (head_ == queue_.size()) {
    queue_.clear();  // keeps the capacity: a steady exchange allocates nothing more
    head_ = 0;
  } else if (head_ > 4096 && head_ * 2 > queue_.size()) {
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
  return n;
}

std::optional<int64_t> OutputLine::NextOutputAt() const {
  const std::optional<int64_t> ns = NextOutputAtNs();
  if (!ns) return std::nullopt;
  return CeilMs(*ns);
}

std::optional<int64_t> OutputLine::NextOutputAtNs() const {
  if (hung_up_ || head_ == queue_.size()) return std::nullopt;
  return queue_[head_].ready_ns;
}

}  // namespace phonesim
