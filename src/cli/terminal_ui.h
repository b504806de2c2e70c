// The command line's face of the core: boxes become lines on stderr, progress is one
// rewritten status line while stderr is a terminal, access codes are read without echo,
// and Ctrl-C plays the part of Esc (a long loop stops with "Break!"; a second Ctrl-C ends
// the program).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "texts/user_interface.h"

namespace tavoli::cli {

class TerminalUi : public UserInterface {
 public:
  // `raw_cp1250` writes texts as they are instead of converting them to UTF-8.
  explicit TerminalUi(bool raw_cp1250, std::FILE* err = stderr, std::FILE* in = stdin);
  ~TerminalUi() override;
  TerminalUi(const TerminalUi&) = delete;
  TerminalUi& operator=(const TerminalUi&) = delete;

  Button Box(BoxKind kind, std::string_view caption, std::string_view text) override;
  void ShowBusy(BusyBox box) override;
  void HideBusy(BusyBox box) override;
  void ShowProgress(std::string_view text) override;
  std::optional<std::string> AskAccessCode(std::string_view kind_label) override;
  std::optional<PukAnswer> AskPuk(std::string_view puk_label, std::string_view new_label) override;
  void Yield(int fd, int timeout_ms) override;
  bool EscPressed() override;

  // The cp1250 text as the terminal wants it (UTF-8 unless raw output was asked for).
  std::string ForTerminal(std::string_view cp1250) const;
  // Ends a pending progress line so that the next output starts on a line of its own.
  void EndProgress();

  // The last error text shown, for the exit status and the final message of a command.
  const std::string& last_error() const { return last_error_; }

 private:
  std::optional<std::string> ReadSecretLine(std::string_view prompt);

  bool raw_cp1250_;
  std::FILE* err_;
  std::FILE* in_;
  bool err_is_tty_;
  bool progress_open_ = false;
  std::string last_progress_;
  std::string last_error_;
};

}  // namespace tavoli::cli
