// The serial port on POSIX termios: raw 8N1 without flow control, DTR then RTS raised, an
// exclusive hold on the device, non-blocking reads, and loss of the device noticed at once.
#pragma once

#include <termios.h>

#include "link/serial_port.h"

namespace tavoli {

// Returns the port error code (port_error.h) for an errno from opening or configuring a
// device: ENOENT, ENODEV, ENXIO and EIO give kPortUnavailable; EBUSY and EWOULDBLOCK
// kPortBusy; EACCES, EPERM and EROFS kPortAccessDenied; ENOTTY kPortInvalidDevice; ENOMEM
// kPortNoQueues; anything else -errno (shown as "Unknown error:" and its hex digits).
int PortErrorForErrno(int err);

// Returns the termios rate for a configured speed: EffectiveSpeed, then the nearest standard
// rate (56000 runs at B57600). Never B0, which would hang the line up.
speed_t BaudForSpeed(int32_t configured);

class PosixSerialPort final : public SerialPort {
 public:
  PosixSerialPort() = default;
  ~PosixSerialPort() override;
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;

  // Returns the descriptor, or kPortAlreadyOpen when this port is open already, or the code
  // of PortErrorForErrno. On failure nothing stays open.
  int Open(std::string_view device, int32_t speed) override;
  void Close() override;
  bool IsOpen() const override { return fd_ >= 0; }
  bool Write(std::string_view bytes) override;
  ReadResult Read(char* out, std::size_t max) override;
  int PollFd() const override { return fd_; }

 private:
  int fd_ = -1;
};

}  // namespace tavoli
