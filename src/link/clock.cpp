#include "link/clock.h"

#include <chrono>

namespace tavoli {

int64_t SteadyClock::NowMs() {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  return duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace tavoli
