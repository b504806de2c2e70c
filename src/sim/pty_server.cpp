#include "sim/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <optional>
#include <string>

#include "sim/control_commands.h"
#include "sim/phone.h"

namespace phonesim {
namespace {

constexpr int kStopFlagPollMs = 100;
constexpr std::size_t kChunk = 4096;
constexpr std::size_t kMaxControlLine = 8192;
constexpr int64_t kNsPerMs = 1'000'000;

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
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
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

// The control FIFO: made if missing (and then removed at the end), held open for reading and
// writing so that a writer closing it never ends the stream.
class ControlFifo {
 public:
  ControlFifo(const std::string& path, std::ostream* log) : path_(path), log_(log) {
    if (path.empty()) return;
    if (::mkfifo(path.c_str(), 0600) == 0) {
      made_ = true;
    } else if (errno != EEXIST) {
      return;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) {
      errno = EEXIST;
      return;
    }
    fd_.Reset(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
  }
  ~ControlFifo() {
    if (made_) ::unlink(path_.c_str());
  }
  bool Wanted() const { return !path_.empty(); }
  int fd() const { return fd_.get(); }

  // Applies every whole line that has come.
  void Read(Phone& phone, int64_t now_ns) {
    char buf[1024];
    for (;;) {
      const ssize_t n = ::read(fd_.get(), buf, sizeof buf);
      if (n <= 0) break;
      for (ssize_t i = 0; i < n; ++i) {
        if (buf[i] != '\n') {
          if (line_.size() < kMaxControlLine) {
            line_.push_back(buf[i]);
          } else {
            too_long_ = true;
          }
          continue;
        }
        const std::string problem = too_long_
                                        ? "control line too long"
                                        : ApplyControlLine(line_, phone.state(), now_ns / kNsPerMs);
        if (!problem.empty() && log_) *log_ << "tavoli-phonesim: control: " << problem << "\n";
        line_.clear();
        too_long_ = false;
      }
    }
  }

 private:
  std::string path_;
  std::ostream* log_;
  Fd fd_;
  bool made_ = false;
  std::string line_;
  bool too_long_ = false;
};

// What the program wrote, on its way to the phone at the line's rate: each byte arrives one
// byte time after the one before it (or after it was written, if the line was idle).
class PacedInput {
 public:
  explicit PacedInput(int baud) : byte_ns_(baud > 0 ? 10'000'000'000LL / baud : 0) {}
  bool Paced() const { return byte_ns_ > 0; }
  void Add(std::string_view bytes, int64_t now_ns) {
    for (char c : bytes) {
      line_free_ns_ = std::max(line_free_ns_, now_ns) + byte_ns_;
      queue_.push_back({line_free_ns_, c});
    }
  }
  // The bytes that have arrived by now_ns.
  std::string_view Arrived(int64_t now_ns) {
    arrived_.clear();
    while (!queue_.empty() && queue_.front().at_ns <= now_ns) {
      arrived_.push_back(queue_.front().byte);
      queue_.pop_front();
    }
    return arrived_;
  }
  std::optional<int64_t> NextAtNs() const {
    if (queue_.empty()) return std::nullopt;
    return queue_.front().at_ns;
  }
  // Whether more may be read from the pty: a line that has a few kilobytes on their way
  // leaves the rest in the pty, whose writer then waits as it would on a real line.
  bool HasRoom() const { return queue_.size() < kChunk; }

 private:
  struct Byte {
    int64_t at_ns;
    char byte;
  };
  int64_t byte_ns_;
  int64_t line_free_ns_ = 0;
  std::deque<Byte> queue_;
  std::string arrived_;
};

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

  ControlFifo control(options.control_path, options.log);
  if (control.Wanted() && control.fd() < 0) return Fail(options, "control FIFO");
  PacedInput input(scenario.faults.pace_input ? scenario.faults.baud : 0);

  // A paced byte is due to the nanosecond; the kernel's default slack of 50 µs on every
  // timed wait would add itself to each reply, which no serial line does.
  if (scenario.faults.baud > 0) ::prctl(PR_SET_TIMERSLACK, 1UL);

  first_line << path << "\n" << std::flush;

  Phone phone(scenario);
  char buf[kChunk];
  phone.TransmitNs(buf, 0, NowNs());  // power-on: timed events count from here
  std::string pending;                // bytes the pty could not take yet

  for (;;) {
    if (options.stop && options.stop->load()) return 0;
    if (input.Paced()) {
      if (const std::string_view bytes = input.Arrived(NowNs()); !bytes.empty()) {
        phone.ReceiveNs(bytes, NowNs());
      }
    }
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
    for (const auto next : {phone.NextOutputAtNs(), input.NextAtNs()}) {
      if (!next) continue;
      const int64_t wait = std::clamp<int64_t>(*next - NowNs(), 0, 60'000'000'000);
      timeout_ns = timeout_ns < 0 ? wait : std::min(timeout_ns, wait);
    }
    const auto cap = [&timeout_ns](int64_t ms) {
      timeout_ns = timeout_ns < 0 ? ms * 1'000'000 : std::min(timeout_ns, ms * 1'000'000);
    };
    if (!pending.empty()) cap(50);
    if (options.stop) cap(kStopFlagPollMs);
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(timeout_ns / 1'000'000'000);
    timeout.tv_nsec = static_cast<long>(timeout_ns % 1'000'000'000);

    pollfd fds[4] = {{master.get(), static_cast<short>(input.HasRoom() ? POLLIN : 0), 0},
                     {options.stdin_fd, POLLIN, 0},
                     {options.stop_fd, POLLIN, 0},
                     {control.fd(), POLLIN, 0}};
    if (!pending.empty()) fds[0].events |= POLLOUT;
    const int ready = ::ppoll(fds, 4, timeout_ns < 0 ? nullptr : &timeout, nullptr);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return Fail(options, "poll");
    }
    if (fds[2].revents != 0) return 0;
    if (fds[1].revents != 0 && !DrainInput(options.stdin_fd)) return 0;
    if (fds[3].revents & POLLIN) control.Read(phone, NowNs());
    if (fds[0].revents & POLLIN) {
      const ssize_t n = ::read(master.get(), buf, sizeof buf);
      if (n > 0) {
        const std::string_view bytes(buf, static_cast<std::size_t>(n));
        if (input.Paced()) {
          input.Add(bytes, NowNs());
        } else {
          phone.ReceiveNs(bytes, NowNs());
        }
      }
    }
  }
}

}  // namespace phonesim
