#include "link/reply_end.h"

namespace tavoli {
namespace {

constexpr std::string_view kCrLf = "\r\n";

}  // namespace

std::string_view TailOf(std::string_view store) {
  return store.size() <= kTailSize ? store : store.substr(store.size() - kTailSize);
}

std::optional<bool> FinalOk(std::string_view tail) {
  if (tail.size() < 4 || !tail.ends_with(kCrLf)) return std::nullopt;
  if (!tail.ends_with("OK\r\n")) return false;
  // "OK" must start its line: at the start of what was received, or after CR or LF.
  if (tail.size() == 4) return true;
  const char before = tail[tail.size() - 5];
  return before == '\r' || before == '\n';
}

std::string_view LastCompleteLine(std::string_view store) {
  if (!store.ends_with(kCrLf)) return {};
  std::string_view body = store.substr(0, store.size() - kCrLf.size());
  const std::size_t start = body.find_last_of(kCrLf);
  return start == std::string_view::npos ? body : body.substr(start + 1);
}

bool IsFinalErrorLine(std::string_view line) {
  return line == "ERROR" || line.starts_with("+CME ERROR:") || line.starts_with("+CMS ERROR:");
}

bool IsErrorReply(std::string_view store) {
  if (!store.ends_with(kCrLf)) return false;
  // The last line that holds anything: a blank line the phone put after its result does not
  // hide the result.
  const std::size_t end = store.find_last_not_of(kCrLf);
  if (end == std::string_view::npos) return false;
  const std::string_view body = store.substr(0, end + 1);
  const std::size_t start = body.find_last_of(kCrLf);
  return IsFinalErrorLine(start == std::string_view::npos ? body : body.substr(start + 1));
}

std::size_t ReplyLength(std::string_view store) {
  // From the end back over a fragment without its line end and over blank lines, to the last
  // line that holds anything: when that is a final result ended by CR LF, the reply ends there.
  std::size_t line_end = store.rfind('\n');
  while (line_end != std::string_view::npos) {
    const std::size_t start = line_end == 0 ? 0 : store.find_last_of('\n', line_end - 1);
    const std::size_t first = start == std::string_view::npos || line_end == 0 ? 0 : start + 1;
    std::string_view line = store.substr(first, line_end - first);
    const bool crlf = line.ends_with('\r');
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && line.front() == '\r') line.remove_prefix(1);
    if (!line.empty()) {
      const bool final_result = line == "OK" || IsFinalErrorLine(line);
      return final_result && crlf ? line_end + 1 : store.size();
    }
    if (first == 0) break;
    line_end = first - 1;
  }
  return store.size();
}

bool IsPromptSeen(std::string_view tail, std::string_view prompt) {
  return !prompt.empty() && tail.find(prompt) != std::string_view::npos;
}

}  // namespace tavoli
