#include "support/scripted_port.h"

#include <algorithm>

#include "link/port_error.h"

namespace tavoli::testing {

void ScriptedPort::Answer(std::string line, std::vector<Chunk> chunks, int times) {
  rules_.push_back({std::move(line), std::move(chunks), times});
}

void ScriptedPort::AnswerOk(std::string line, std::string body) {
  std::string reply;
  if (!body.empty()) reply = "\r\n" + body + "\r\n";
  reply += "\r\nOK\r\n";
  Answer(std::move(line), {{0, std::move(reply)}});
}

void ScriptedPort::SendAt(int64_t at_ms, std::string bytes) { Schedule(at_ms, std::move(bytes)); }

void ScriptedPort::Schedule(int64_t at_ms, std::string bytes) {
  auto it = std::upper_bound(output_.begin(), output_.end(), at_ms,
                             [](int64_t t, const Output& o) { return t < o.at_ms; });
  output_.insert(it, {at_ms, std::move(bytes)});
}

int ScriptedPort::Open(std::string_view dev, int32_t spd) {
  ++opens;
  device = dev;
  speed = spd;
  if (open_) return kPortAlreadyOpen;
  if (HungUp()) return kPortUnavailable;
  if (open_failure_) {
    const int code = *open_failure_;
    open_failure_.reset();
    return code;
  }
  open_ = true;
  return 3;
}

bool ScriptedPort::Write(std::string_view bytes) {
  if (HungUp()) return false;
  written += bytes;
  for (char c : bytes) {
    if (c == '\r' || c == '\x1A') {
      lines.push_back(partial_line_);
      LineWritten(partial_line_);
      partial_line_.clear();
    } else if (c == '\x1B') {
      // A phone in command mode ignores ESC (it only cancels data after a prompt).
    } else {
      partial_line_ += c;
    }
  }
  return true;
}

void ScriptedPort::LineWritten(const std::string& line) {
  for (Rule& rule : rules_) {
    if (rule.line != line || rule.times == 0) continue;
    if (rule.times > 0) --rule.times;
    int64_t at = clock_.NowMs();
    for (const Chunk& chunk : rule.chunks) {
      at += chunk.gap_ms;
      Schedule(at, chunk.bytes);
    }
    return;
  }
}

SerialPort::ReadResult ScriptedPort::Read(char* out, std::size_t max) {
  const int64_t now = clock_.NowMs();
  std::size_t n = 0;
  while (n < max && !output_.empty() && output_.front().at_ms <= now &&
         !(hang_up_at_ && output_.front().at_ms >= *hang_up_at_)) {
    std::string& bytes = output_.front().bytes;
    const std::size_t take = std::min(max - n, bytes.size());
    std::copy_n(bytes.begin(), take, out + n);
    n += take;
    bytes.erase(0, take);
    if (bytes.empty()) output_.pop_front();
  }
  if (n == 0 && HungUp()) return {0, true};
  return {n, false};
}

void ScriptedPort::Wait(int, int timeout_ms) {
  if (timeout_ms <= 0) return;
  const int64_t now = clock_.NowMs();
  int64_t target = now + timeout_ms;
  if (!output_.empty()) target = std::min(target, output_.front().at_ms);
  if (hang_up_at_) target = std::min(target, *hang_up_at_);
  clock_.Set(std::max(target, now + 1));
}

}  // namespace tavoli::testing
