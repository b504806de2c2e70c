// A SerialPort over the simulated phone in the same process, on the fake clock. As the Waiter
// of its test it moves the clock straight to the next byte the phone will send (or by the whole
// wait when the phone is silent), so a nine-minute sequence of time-outs runs in milliseconds
// while the engine runs exactly as it does on a real port.
//
//   phonesim::Phone phone(scenario);
//   InProcessPhonePort port(phone, clock);
//   RecordingUserInterface ui(port);
//   PhoneLink link(port, clock, ui);
#pragma once

#include <optional>
#include <string>

#include "link/serial_port.h"
#include "sim/phone.h"
#include "support/fake_clock.h"

namespace tavoli::testing {

class InProcessPhonePort final : public SerialPort, public Waiter {
 public:
  InProcessPhonePort(phonesim::Phone& phone, FakeClock& clock) : phone_(phone), clock_(clock) {}

  // The next Open fails with `code` (a port error code).
  void FailOpen(int code) { open_failure_ = code; }

  // SerialPort. Opening a hung-up phone fails as a missing device.
  int Open(std::string_view device, int32_t speed) override;
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  bool Write(std::string_view bytes) override;
  ReadResult Read(char* out, std::size_t max) override;
  int PollFd() const override { return -1; }

  // Waiter: the clock moves to min(now + timeout, the phone's next byte), at least 1 ms.
  void Wait(int fd, int timeout_ms) override;

  std::string device;  // what the program opened
  int32_t speed = 0;
  std::string written;  // every byte written, while record_written is set
  bool record_written = true;
  std::string received;  // every byte read, while record_received is set
  bool record_received = false;

 private:
  phonesim::Phone& phone_;
  FakeClock& clock_;
  std::optional<int> open_failure_;
  bool open_ = false;
};

}  // namespace tavoli::testing
