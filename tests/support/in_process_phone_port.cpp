#include "support/in_process_phone_port.h"

#include <algorithm>

#include "link/port_error.h"

namespace tavoli::testing {

int InProcessPhonePort::Open(std::string_view dev, int32_t spd) {
  device = dev;
  speed = spd;
  if (open_) return kPortAlreadyOpen;
  if (open_failure_) {
    const int code = *open_failure_;
    open_failure_.reset();
    return code;
  }
  if (phone_.HungUp()) return kPortUnavailable;
  open_ = true;
  return 1;
}

bool InProcessPhonePort::Write(std::string_view bytes) {
  if (phone_.HungUp()) return false;
  if (record_written) written += bytes;
  phone_.Receive(bytes, clock_.NowMs());
  return true;
}

SerialPort::ReadResult InProcessPhonePort::Read(char* out, std::size_t max) {
  const std::size_t n = phone_.Transmit(out, max, clock_.NowMs());
  if (record_received) received.append(out, n);
  if (n == 0 && phone_.HungUp()) return {0, true};
  return {n, false};
}

void InProcessPhonePort::Wait(int, int timeout_ms) {
  if (timeout_ms <= 0) return;
  const int64_t now = clock_.NowMs();
  if (phone_.HungUp()) {
    // poll() reports a hung-up line at once; the 1 ms keeps a pause from standing still.
    clock_.Set(now + 1);
    return;
  }
  int64_t target = now + timeout_ms;
  if (const std::optional<int64_t> next = phone_.NextOutputAt()) target = std::min(target, *next);
  clock_.Set(std::max(target, now + 1));
}

}  // namespace tavoli::testing
