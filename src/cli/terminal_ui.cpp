#include "cli/terminal_ui.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include "texts/cp1250.h"
#include "texts/message_text.h"

namespace tavoli::cli {
namespace {

// Ctrl-C is counted by the handler and seen by the engine's wait through a self-pipe, so a
// poll() on the port wakes at once. These are process state by nature (there is one
// terminal and one signal disposition); nothing below the command line knows of them.
std::atomic<int> g_interrupts{0};
int g_wake_pipe[2] = {-1, -1};

void OnInterrupt(int) {
  const int n = g_interrupts.fetch_add(1) + 1;
  if (n >= 2) {
    // The user insists: leave now, as an interrupted program does.
    signal(SIGINT, SIG_DFL);
    raise(SIGINT);
    return;
  }
  if (g_wake_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t r = write(g_wake_pipe[1], &byte, 1);
  }
}

void DrainWakePipe() {
  char buf[16];
  while (g_wake_pipe[0] >= 0 && read(g_wake_pipe[0], buf, sizeof buf) > 0) {
  }
}

constexpr int kMessageErrorCaption = 37;   // "Chyba"
constexpr int kMessageNoticeCaption = 98;  // "Upozornenie"

}  // namespace

TerminalUi::TerminalUi(bool raw_cp1250, std::FILE* err, std::FILE* in)
    : raw_cp1250_(raw_cp1250), err_(err), in_(in), err_is_tty_(isatty(fileno(err)) == 1) {
  if (g_wake_pipe[0] < 0 && pipe2(g_wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    g_wake_pipe[0] = g_wake_pipe[1] = -1;
  }
  struct sigaction sa {};
  sa.sa_handler = OnInterrupt;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
}

TerminalUi::~TerminalUi() {
  EndProgress();
  signal(SIGINT, SIG_DFL);
}

std::string TerminalUi::ForTerminal(std::string_view cp1250) const {
  return raw_cp1250_ ? std::string(cp1250) : Cp1250ToUtf8(cp1250);
}

void TerminalUi::EndProgress() {
  if (progress_open_) {
    std::fputc('\n', err_);
    std::fflush(err_);
    progress_open_ = false;
  }
}

UserInterface::Button TerminalUi::Box(BoxKind kind, std::string_view caption,
                                      std::string_view text) {
  EndProgress();
  std::string_view title = caption;
  if (kind == BoxKind::kError) title = MessageText(kMessageErrorCaption);
  if (kind == BoxKind::kNotice) title = MessageText(kMessageNoticeCaption);
  if (kind == BoxKind::kError || kind == BoxKind::kStop) last_error_.assign(text);
  if (title.empty()) {
    std::fprintf(err_, "%s\n", ForTerminal(text).c_str());
  } else {
    std::fprintf(err_, "%s: %s\n", ForTerminal(title).c_str(), ForTerminal(text).c_str());
  }
  std::fflush(err_);
  // A command given on the command line is already the user's confirmation.
  return Button::kOk;
}

void TerminalUi::ShowBusy(BusyBox) {}
void TerminalUi::HideBusy(BusyBox) {}

void TerminalUi::ShowProgress(std::string_view text) {
  if (err_is_tty_) {
    std::fprintf(err_, "\r\033[K%s", ForTerminal(text).c_str());
    progress_open_ = !text.empty();
  } else if (!text.empty() && text != last_progress_) {
    // Into a log or a pipe: one line for each new text, not one for each repetition.
    std::fprintf(err_, "%s\n", ForTerminal(text).c_str());
  }
  last_progress_.assign(text);
  std::fflush(err_);
}

std::optional<std::string> TerminalUi::ReadSecretLine(std::string_view prompt) {
  EndProgress();
  std::fprintf(err_, "%s: ", ForTerminal(prompt).c_str());
  std::fflush(err_);
  const int fd = fileno(in_);
  termios saved{};
  const bool tty = isatty(fd) == 1 && tcgetattr(fd, &saved) == 0;
  if (tty) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  std::string line;
  int c;
  bool got_any = false;
  while ((c = std::fgetc(in_)) != EOF) {
    got_any = true;
    if (c == '\n') break;
    if (c != '\r') line.push_back(static_cast<char>(c));
  }
  if (tty) tcsetattr(fd, TCSAFLUSH, &saved);
  if (!tty) std::fputc('\n', err_);
  // An empty line or the end of input cancels, as the Cancel button does.
  if (!got_any || line.empty()) return std::nullopt;
  return Utf8ToCp1250(line);
}

std::optional<std::string> TerminalUi::AskAccessCode(std::string_view kind_label) {
  return ReadSecretLine(kind_label);
}

std::optional<UserInterface::PukAnswer> TerminalUi::AskPuk(std::string_view puk_label,
                                                           std::string_view new_label) {
  auto puk = ReadSecretLine(puk_label);
  if (!puk) return std::nullopt;
  auto code = ReadSecretLine(new_label);
  if (!code) return std::nullopt;
  return PukAnswer{std::move(*puk), std::move(*code)};
}

void TerminalUi::Yield(int fd, int timeout_ms) {
  pollfd fds[2];
  nfds_t n = 0;
  if (fd >= 0) fds[n++] = {fd, POLLIN, 0};
  if (g_wake_pipe[0] >= 0) fds[n++] = {g_wake_pipe[0], POLLIN, 0};
  const int r = poll(fds, n, timeout_ms < 0 ? 0 : timeout_ms);
  if (r < 0 && errno != EINTR) return;
  DrainWakePipe();
}

bool TerminalUi::EscPressed() {
  // One Ctrl-C is one Esc press; consume it.
  int n = g_interrupts.load();
  while (n > 0) {
    if (g_interrupts.compare_exchange_weak(n, 0)) return true;
  }
  return false;
}

}  // namespace tavoli::cli
