#include "app/quit_signals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace tavoli {
namespace {

// The one thing a signal handler may reach: the write end of the pair, set before the
// handlers are installed and cleared after they are gone.
volatile std::sig_atomic_t write_end = -1;

extern "C" void NoteQuitSignal(int) {
  const int saved = errno;
  const char byte = 1;
  const int fd = write_end;
  if (fd >= 0) {
    const ssize_t written = ::write(fd, &byte, 1);  // a full pair has a byte waiting already
    static_cast<void>(written);
  }
  errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds_) != 0) return;
  write_end = fds_[0];
  notifier_ = std::make_unique<QSocketNotifier>(fds_[1], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &QuitSignals::Drain);
  struct sigaction action {};
  action.sa_handler = NoteQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, &old_term_);
  ::sigaction(SIGHUP, &action, &old_hup_);
  installed_ = true;
}

QuitSignals::~QuitSignals() {
  if (installed_) {
    ::sigaction(SIGTERM, &old_term_, nullptr);
    ::sigaction(SIGHUP, &old_hup_, nullptr);
  }
  write_end = -1;
  notifier_.reset();
  for (int& fd : fds_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void QuitSignals::Drain() {
  char bytes[64];
  bool any = false;
  for (;;) {
    const ssize_t n = ::read(fds_[1], bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    any = true;
  }
  if (any) emit QuitRequested();
}

}  // namespace tavoli
