// The service's journal: one line per event on stderr. Under systemd each line starts with
// its sd-daemon priority ("<4>"), which journald takes as the line's priority; in a
// terminal each line starts with the time instead.
#pragma once

#include <cstdio>
#include <string_view>

namespace tavoli::gateway {

class GatewayLog {
 public:
  // `journal`: write the priority prefixes (stderr goes to journald).
  explicit GatewayLog(bool journal, std::FILE* out = stderr) : journal_(journal), out_(out) {}

  void Error(std::string_view text) { Write(3, text); }
  void Warning(std::string_view text) { Write(4, text); }
  void Notice(std::string_view text) { Write(5, text); }
  void Info(std::string_view text) { Write(6, text); }

  // Whether stderr is connected to the journal (systemd sets JOURNAL_STREAM for it).
  static bool StderrIsJournal();

 private:
  void Write(int priority, std::string_view text);

  bool journal_;
  std::FILE* out_;
};

}  // namespace tavoli::gateway
