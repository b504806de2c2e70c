#include "support/fake_clock.h"

#include <poll.h>

namespace tavoli::testing {

void PollWaiter::Wait(int fd, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  // poll ignores a negative descriptor, so -1 is a plain sleep.
  ::poll(&p, 1, timeout_ms);
}

}  // namespace tavoli::testing
