// The byte pipe under the AT engine: open and configure a device, write bytes, fetch what has
// arrived, and say when the device has gone away. It knows nothing of AT syntax.
//
// PosixSerialPort is the real one (termios); the tests put a scripted port or the in-process
// simulated phone behind the same interface, so the engine above runs unchanged on both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavoli {

// Returns the speed the line runs at for the configured `Speed`: the configured value when it
// is below 64000, else 9600 (the old device control block kept the rate in 16 bits, so 115200
// has always meant 9600 here). EffectiveSpeed(57600) is 57600, EffectiveSpeed(115200) is 9600.
constexpr int32_t EffectiveSpeed(int32_t configured) {
  constexpr int32_t kSixteenBitLimit = 64000;
  constexpr int32_t kFallbackSpeed = 9600;
  return configured < kSixteenBitLimit ? configured : kFallbackSpeed;
}

class SerialPort {
 public:
  struct ReadResult {
    std::size_t count = 0;  // bytes copied
    bool lost = false;      // the device is gone (hung up, unplugged); nothing more will come
  };

  virtual ~SerialPort() = default;

  // Opens `device` exclusively and configures it for `speed` (see EffectiveSpeed). Returns an
  // identifier >= 0, or a negative port error code of port_error.h (kPortBusy, ...).
  virtual int Open(std::string_view device, int32_t speed) = 0;
  // Closes the device; does nothing when it is not open.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Writes every byte. Returns false only when the device is gone.
  virtual bool Write(std::string_view bytes) = 0;
  // Copies at most `max` bytes that have arrived into `out`; never waits.
  virtual ReadResult Read(char* out, std::size_t max) = 0;
  // The descriptor that becomes readable when input arrives, or -1 for a port without one;
  // it is what the engine hands to UserInterface::Yield.
  virtual int PollFd() const = 0;
};

}  // namespace tavoli
