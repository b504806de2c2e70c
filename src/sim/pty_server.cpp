#include "sim/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "sim/phone.h"

namespace phonesim {
namespace {

constexpr int kStopFlagPollMs = 100;
constexpr std::size_t kChunk = 4096;

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

int Fail(const PtyServerOptions& options, const char* what) {
  if (options.log)
    *options.log << "tavoli-phonesim: " << what << ": " << std::strerror(errno) << "\n";
  return 1;
}

// Reads and drops what is waiting on `fd`; returns false at its end (or on an error).
bool DrainInput(int fd) {
  char buf[256];
  const ssize_t n = ::read(fd, buf, sizeof buf);
  if (n > 0) return true;
  return n < 0 && (errno == EAGAIN || errno == EINTR);
}

// A hang-up throws away what the client has not read yet; give it up to a second to read
// the half reply the phone got out, so the client sees the reply break off, then HUP.
// Bytes written to the master reach the slave's queue a moment later (the tty layer moves
// them in the background), so first wait for them to arrive, then for the queue to empty.
void WaitUntilRead(int slave, bool wrote) {
  constexpr int kStepMs = 5, kArriveMs = 200, kReadMs = 1000;
  const auto queued = [slave] {
    int n = 0;
    return ::ioctl(slave, TIOCINQ, &n) == 0 ? n : 0;
  };
  for (int waited = 0; wrote && waited < kArriveMs && queued() == 0; waited += kStepMs) {
    ::poll(nullptr, 0, kStepMs);
  }
  for (int waited = 0; waited < kReadMs && queued() > 0; waited += kStepMs) {
    ::poll(nullptr, 0, kStepMs);
  }
}

}  // namespace

int ServePty(const Scenario& scenario, std::ostream& first_line, const PtyServerOptions& options) {
  Fd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (master.get() < 0) return Fail(options, "posix_openpt");
  if (::grantpt(master.get()) != 0) return Fail(options, "grantpt");
  if (::unlockpt(master.get()) != 0) return Fail(options, "unlockpt");
  char path[128];
  if (::ptsname_r(master.get(), path, sizeof path) != 0) return Fail(options, "ptsname");

  // The server keeps a slave open itself: between two clients the master then never sees
  // a hang-up, and the raw settings stay.
  Fd slave(::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (slave.get() < 0) return Fail(options, "open slave");
  termios tio{};
  if (::tcgetattr(slave.get(), &tio) != 0) return Fail(options, "tcgetattr");
  ::cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD;
  if (::tcsetattr(slave.get(), TCSANOW, &tio) != 0) return Fail(options, "tcsetattr");
  const int flags = ::fcntl(master.get(), F_GETFL);
  if (flags < 0 || ::fcntl(master.get(), F_SETFL, flags | O_NONBLOCK) != 0) {
    return Fail(options, "fcntl");
  }

  first_line << path << "\n" << std::flush;

  Phone phone(scenario);
  char buf[kChunk];
  phone.TransmitNs(buf, 0, NowNs());  // power-on: timed events count from here
  std::string pending;                // bytes the pty could not take yet

  for (;;) {
    if (options.stop && options.stop->load()) return 0;
    const int64_t now_ns = NowNs();
    for (std::size_t n = 0; pending.size() < kChunk * 4;) {
      n = phone.TransmitNs(buf, sizeof buf, now_ns);
      if (n == 0) break;
      pending.append(buf, n);
    }
    bool wrote = false;
    while (!pending.empty()) {
      const ssize_t n = ::write(master.get(), pending.data(), pending.size());
      if (n <= 0) break;  // full (EAGAIN) or no one there: keep the rest for later
      pending.erase(0, static_cast<std::size_t>(n));
      wrote = true;
    }
    if (phone.HungUp()) {
      WaitUntilRead(slave.get(), wrote);
      slave.Reset();
      master.Reset();
      if (options.log) *options.log << "tavoli-phonesim: hung up as the scenario asks\n";
      return 0;
    }

    // The wait ends when the next byte is due, to the nanosecond rather than at the next
    // millisecond tick: a paced reply then takes its wire time and not up to a millisecond
    // more, which a timing measurement would count against the program.
    int64_t timeout_ns = -1;
    if (const auto next = phone.NextOutputAtNs()) {
      timeout_ns = std::clamp<int64_t>(*next - NowNs(), 0, 60'000'000'000);
    }
    const auto cap = [&timeout_ns](int64_t ms) {
      timeout_ns = timeout_ns < 0 ? ms * 1'000'000 : std::min(timeout_ns, ms * 1'000'000);
    };
    if (!pending.empty()) cap(50);
    if (options.stop) cap(kStopFlagPollMs);
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(timeout_ns / 1'000'000'000);
    timeout.tv_nsec = static_cast<long>(timeout_ns % 1'000'000'000);

    pollfd fds[3] = {
        {master.get(), POLLIN, 0}, {options.stdin_fd, POLLIN, 0}, {options.stop_fd, POLLIN, 0}};
    if (!pending.empty()) fds[0].events |= POLLOUT;
    const int ready = ::ppoll(fds, 3, timeout_ns < 0 ? nullptr : &timeout, nullptr);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return Fail(options, "poll");
    }
    if (fds[2].revents != 0) return 0;
    if (fds[1].revents != 0 && !DrainInput(options.stdin_fd)) return 0;
    if (fds[0].revents & POLLIN) {
      const ssize_t n = ::read(master.get(), buf, sizeof buf);
      if (n > 0) phone.ReceiveNs(std::string_view(buf, static_cast<std::size_t>(n)), NowNs());
    }
  }
}

}  // namespace phonesim
