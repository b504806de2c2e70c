// Test doubles for time: a clock that moves only when told, and the waits that move it.
#pragma once

#include <cstdint>

#include "link/clock.h"

namespace tavoli::testing {

class FakeClock final : public Clock {
 public:
  explicit FakeClock(int64_t start_ms = 1'000'000) : now_(start_ms) {}
  int64_t NowMs() override { return now_; }
  void Advance(int64_t ms) { now_ += ms; }
  void Set(int64_t ms) { now_ = ms; }

 private:
  int64_t now_;
};

// What UserInterface::Yield does in a test: the stand-in for poll().
class Waiter {
 public:
  virtual ~Waiter() = default;
  // Waits until input on `fd` (or the port behind fd -1) or `timeout_ms` passed.
  virtual void Wait(int fd, int timeout_ms) = 0;
};

// A wait on a fake clock with nothing to wait for: the whole time passes at once.
class ClockWaiter final : public Waiter {
 public:
  explicit ClockWaiter(FakeClock& clock) : clock_(clock) {}
  void Wait(int, int timeout_ms) override {
    if (timeout_ms > 0) clock_.Advance(timeout_ms);
  }

 private:
  FakeClock& clock_;
};

// A real wait: poll() on the descriptor, or a plain sleep for -1.
class PollWaiter final : public Waiter {
 public:
  void Wait(int fd, int timeout_ms) override;
};

}  // namespace tavoli::testing
