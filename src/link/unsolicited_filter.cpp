#include "link/unsolicited_filter.h"

#include <algorithm>
#include <cstring>

namespace tavoli {
namespace {

constexpr std::string_view kCregPrefix = "+CREG:";
constexpr unsigned char kSpace = 0x20;
constexpr unsigned char kDelete = 0x7F;  // GSM's à: a letter in a name, no sign of a line
constexpr unsigned char kHighBit = 0x80;

// The answer to AT+CREG? starts with the report mode ("2,1,\"0A1B\",\"3C4D\""); a cell report
// has none ("1,\"0A1B\",\"3C4D\"" or "1").
bool IsCellReport(std::string_view line) {
  const std::string_view fields = line.substr(kCregPrefix.size());
  const std::size_t comma = fields.find(',');
  if (comma == std::string_view::npos) return true;
  const std::size_t second = fields.find_first_not_of(' ', comma + 1);
  return second != std::string_view::npos && fields[second] == '"';
}

}  // namespace

void UnsolicitedFilter::Reset(bool creg_is_reply) {
  scan_ = 0;
  creg_is_reply_ = creg_is_reply;
  lines_to_drop_ = 0;
  damaged_ = false;
}

bool UnsolicitedFilter::IsVisible(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u > kSpace && u < kDelete;
}

bool UnsolicitedFilter::IsNoise(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u < kSpace && c != '\r' && c != '\t') || u >= kHighBit;
}

int UnsolicitedFilter::UnsolicitedLines(std::string_view line, bool creg_is_reply) {
  if (line == "RING") return 1;
  if (line.starts_with(kCregPrefix)) return !creg_is_reply || IsCellReport(line) ? 1 : 0;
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
    std::size_t end = static_cast<const char*>(lf) - store + 1;  // past the LF
    std::size_t first = scan_;
    while (first < end && (store[first] == '\r' || store[first] == '\n')) ++first;
    std::size_t last = end - 1;      // the LF
    if (last < first) last = first;  // a line of CR and LF only
    while (last > first && store[last - 1] == '\r') --last;
    if (last == first) {
      scan_ = end;
      continue;
    }

    // Noise first: it may stand in front of a code as well as of a reply line. Every line
    // of a reply shows a letter, a digit or a sign; one without is all noise.
    const std::string_view raw(store + first, last - first);
    const bool noise_only = std::none_of(raw.begin(), raw.end(), IsVisible);
    if (!noise_only && std::any_of(raw.begin(), raw.end(), IsNoise)) {
      const std::size_t kept =
          static_cast<std::size_t>(std::remove_if(store + first, store + last, IsNoise) - store);
      std::memmove(store + kept, store + last, length - last);
      const std::size_t removed = last - kept;
      length -= removed;
      end -= removed;
      last = kept;
      damaged_ = true;
    }
    const std::string_view line(store + first, last - first);

    bool drop = false;
    if (noise_only) {
      drop = true;
    } else if (lines_to_drop_ > 0) {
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
    // Noise at the very start goes alone: the CR LF after it opens the reply.
    std::size_t cut = first;
    std::size_t cut_end = end;
    if (noise_only && first == 0) {
      cut_end = last;
    } else if (cut >= 2 && store[cut - 1] == '\n' && store[cut - 2] == '\r' &&
               (cut == 2 || store[cut - 3] == '\n')) {
      cut -= 2;
    }
    std::memmove(store + cut, store + cut_end, length - cut_end);
    length -= cut_end - cut;
    scan_ = cut;
  }
  return length;
}

}  // namespace tavoli
