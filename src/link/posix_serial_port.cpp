#include "link/posix_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "link/port_error.h"

namespace tavoli {
namespace {

// The most one read takes: the engine's read buffer holds 400 bytes and a terminator.
constexpr std::size_t kMaxRead = 400;
// How long a write waits for room in the output queue before it gives the rest up. Without
// flow control the kernel drains the queue at line speed, so this only bites on a stuck device.
constexpr int kWriteStallMs = 2000;

int CloseWithError(int fd, int err) {
  ::close(fd);
  return PortErrorForErrno(err);
}

// True when poll reports the descriptor hung up or broken.
bool HungUp(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

int PortErrorForErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case EIO:  // a device that fails on open (a pty without master, a dying adapter)
      return kPortUnavailable;
    case EBUSY:
    case EWOULDBLOCK:
      return kPortBusy;
    case EACCES:
    case EPERM:
    case EROFS:
      return kPortAccessDenied;
    case ENOTTY:
      return kPortInvalidDevice;
    case ENOMEM:
      return kPortNoQueues;
    default:
      // Out of the table's way, with the errno kept for the system's own text.
      return PortSystemErrorCode(err);
  }
}

speed_t BaudForSpeed(int32_t configured) {
  struct Rate {
    int32_t bps;
    speed_t baud;
  };
  static constexpr std::array<Rate, 15> kRates = {{
      {50, B50},
      {75, B75},
      {110, B110},
      {134, B134},
      {150, B150},
      {200, B200},
      {300, B300},
      {600, B600},
      {1200, B1200},
      {1800, B1800},
      {2400, B2400},
      {4800, B4800},
      {9600, B9600},
      {19200, B19200},
      {38400, B38400},
  }};
  const int32_t speed = EffectiveSpeed(configured);
  // Below 64000 the nearest rate above 38400 is always 57600.
  if (speed > 38400) return B57600;
  Rate best = kRates[0];
  for (const Rate& r : kRates) {
    if (std::abs(int64_t{r.bps} - speed) < std::abs(int64_t{best.bps} - speed)) best = r;
  }
  return best.baud;
}

PosixSerialPort::~PosixSerialPort() { Close(); }

int PosixSerialPort::Open(std::string_view device, int32_t speed) {
  if (fd_ >= 0) return kPortAlreadyOpen;
  const std::string path(device);
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return PortErrorForErrno(errno);
  if (!::isatty(fd)) return CloseWithError(fd, ENOTTY);

  // Two locks, because programs honour different ones: flock for those that lock, and
  // TIOCEXCL for those that just open (root passes TIOCEXCL, never flock).
  if (::flock(fd, LOCK_EX | LOCK_NB) < 0) return CloseWithError(fd, errno);
  if (::ioctl(fd, TIOCEXCL) < 0) return CloseWithError(fd, errno);

  termios tio{};
  if (::tcgetattr(fd, &tio) < 0) {
    const int err = errno;
    ::ioctl(fd, TIOCNXCL);
    return CloseWithError(fd, err);
  }
  ::cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD | CS8;
  tio.c_cflag &= ~(CRTSCTS | PARENB | CSTOPB);
  tio.c_iflag &= ~(IXON | IXOFF | IXANY);
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  const speed_t baud = BaudForSpeed(speed);
  ::cfsetispeed(&tio, baud);
  ::cfsetospeed(&tio, baud);
  // A device that cannot be put in raw mode would garble every reply; refuse it now.
  if (::tcsetattr(fd, TCSANOW, &tio) < 0) {
    const int err = errno;
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
    return err == EINVAL ? kPortBadSpeed : PortErrorForErrno(err);
  }

  // DTR first, then RTS, as the phone's cable expects. A pty has no modem lines and refuses
  // both; that is harmless, so the results are not looked at.
  int line = TIOCM_DTR;
  ::ioctl(fd, TIOCMBIS, &line);
  line = TIOCM_RTS;
  ::ioctl(fd, TIOCMBIS, &line);

  fd_ = fd;
  return fd_;
}

void PosixSerialPort::Close() {
  if (fd_ < 0) return;
  // Clear the exclusive flag so the next program (or our next connect) can open the device.
  ::ioctl(fd_, TIOCNXCL);
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

bool PosixSerialPort::Write(std::string_view bytes) {
  if (fd_ < 0) return true;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd_, POLLOUT, 0};
      const int r = ::poll(&p, 1, kWriteStallMs);
      if (r < 0 && errno == EINTR) continue;
      if (r > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) return false;
      if (r > 0) continue;
      return true;  // stuck: the rest is dropped, as the old driver dropped a full queue
    }
    return false;  // EIO and friends: the device is gone
  }
  return true;
}

SerialPort::ReadResult PosixSerialPort::Read(char* out, std::size_t max) {
  if (fd_ < 0) return {0, true};
  if (max > kMaxRead) max = kMaxRead;
  for (;;) {
    const ssize_t n = ::read(fd_, out, max);
    if (n > 0) return {static_cast<std::size_t>(n), false};
    // A tty in raw mode with O_NONBLOCK answers EAGAIN when it is merely empty; end of file
    // means it was hung up.
    if (n == 0) return {0, true};
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return {0, HungUp(fd_)};
    return {0, true};
  }
}

}  // namespace tavoli
