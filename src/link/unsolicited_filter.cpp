#include "link/unsolicited_filter.h"

#include <cstring>

namespace tavoli {

void UnsolicitedFilter::Reset(bool creg_is_reply) {
  scan_ = 0;
  creg_is_reply_ = creg_is_reply;
  lines_to_drop_ = 0;
}

int UnsolicitedFilter::UnsolicitedLines(std::string_view line, bool creg_is_reply) {
  if (line == "RING") return 1;
  if (line.starts_with("+CREG:")) return creg_is_reply ? 0 : 1;
  if (line.starts_with("+CMTI:") || line.starts_with("+CDSI:") || line.starts_with("^SMGO:")) {
    return 1;
  }
  if (line.starts_with("+CBM:")) return 2;
  return 0;
}

std::size_t UnsolicitedFilter::Apply(char* store, std::size_t length) {
  if (scan_ > length) scan_ = length;
  while (scan_ < length) {
    const void* lf = std::memchr(store + scan_, '\n', length - scan_);
    if (lf == nullptr) break;
    const std::size_t end = static_cast<const char*>(lf) - store + 1;  // past the LF
    std::size_t first = scan_;
    while (first < end && (store[first] == '\r' || store[first] == '\n')) ++first;
    std::size_t last = end - 1;      // the LF
    if (last < first) last = first;  // a line of CR and LF only
    while (last > first && store[last - 1] == '\r') --last;
    const std::string_view line(store + first, last - first);
    if (line.empty()) {
      scan_ = end;
      continue;
    }

    bool drop = false;
    if (lines_to_drop_ > 0) {
      --lines_to_drop_;
      drop = true;
    } else if (const int lines = UnsolicitedLines(line, creg_is_reply_); lines > 0) {
      lines_to_drop_ = lines - 1;
      drop = true;
    }
    if (!drop) {
      scan_ = end;
      continue;
    }
    // Cut from the start of the line's content to past its LF, and the empty line (CR LF)
    // the phone put in front of it, so that "...OK\r\n\r\nRING\r\n" still ends in OK.
    std::size_t cut = first;
    if (cut >= 2 && store[cut - 1] == '\n' && store[cut - 2] == '\r' &&
        (cut == 2 || store[cut - 3] == '\n')) {
      cut -= 2;
    }
    std::memmove(store + cut, store + end, length - end);
    length -= end - cut;
    scan_ = cut;
  }
  return length;
}

}  // namespace tavoli
