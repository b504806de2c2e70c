// The engine's sense of time: monotonic milliseconds, injected so that tests run a
// nine-minute sequence of time-outs on a fake clock in milliseconds of real time.
#pragma once

#include <cstdint>

namespace tavoli {

class Clock {
 public:
  virtual ~Clock() = default;
  // Returns milliseconds since an arbitrary start; never goes backwards.
  virtual int64_t NowMs() = 0;
};

// The real clock: std::chrono::steady_clock, immune to changes of the wall clock.
class SteadyClock final : public Clock {
 public:
  int64_t NowMs() override;
};

}  // namespace tavoli
