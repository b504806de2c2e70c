#include "link/unsolicited_filter.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tavoli {
namespace {

constexpr std::string_view kCregPrefix = "+CREG:";
constexpr unsigned char kSpace = 0x20;
constexpr unsigned char kDelete = 0x7F;  // GSM's à: a letter in a name, no sign of a line
constexpr unsigned char kHighBit = 0x80;

// The codes of one line, by their start; RING is a whole line of its own.
constexpr std::array<std::string_view, 4> kOneLinePrefixes = {
    "+CMTI:", "+CDSI:", "^SMGO:", kCregPrefix};
// The codes followed by one line of data (a PDU in hex).
constexpr std::array<std::string_view, 3> kTwoLinePrefixes = {"+CBM:", "+CMT:", "+CDS:"};
constexpr std::string_view kRing = "RING";

// The answer to AT+CREG? starts with the report mode ("2,1,\"0A1B\",\"3C4D\""); a cell report
// has none ("1,\"0A1B\",\"3C4D\"" or "1").
bool IsCellReport(std::string_view line) {
  const std::string_view fields = line.substr(kCregPrefix.size());
  const std::size_t comma = fields.find(',');
  if (comma == std::string_view::npos) return true;
  const std::size_t second = fields.find_first_not_of(' ', comma + 1);
  return second != std::string_view::npos && fields[second] == '"';
}

// `start` is what has come of a line so far: it may still become `word`.
bool MayBecome(std::string_view start, std::string_view word) {
  return start.size() <= word.size() ? word.starts_with(start) : start.starts_with(word);
}

}  // namespace

void UnsolicitedFilter::Reset(bool creg_is_reply, std::string_view echo, std::size_t carried,
                              int owed_lines) {
  scan_ = 0;
  creg_is_reply_ = creg_is_reply;
  echo_ = echo;
  carried_ = carried;
  echo_possible_ = !echo.empty();
  lines_to_drop_ = owed_lines;
  kept_bytes_ = 0;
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
  if (line == kRing) return 1;
  if (line.starts_with(kCregPrefix)) return !creg_is_reply || IsCellReport(line) ? 1 : 0;
  for (const std::string_view prefix : kOneLinePrefixes) {
    if (line.starts_with(prefix)) return 1;
  }
  for (const std::string_view prefix : kTwoLinePrefixes) {
    if (line.starts_with(prefix)) return 2;
  }
  return 0;
}

bool UnsolicitedFilter::MayBecomeUnsolicited(std::string_view start, bool creg_is_reply) {
  if (start.empty()) return true;
  if (start.size() <= kRing.size() && kRing.starts_with(start)) return true;
  for (const std::string_view prefix : kOneLinePrefixes) {
    if (prefix == kCregPrefix && creg_is_reply) continue;
    if (MayBecome(start, prefix)) return true;
  }
  for (const std::string_view prefix : kTwoLinePrefixes) {
    if (MayBecome(start, prefix)) return true;
  }
  return false;
}

std::size_t UnsolicitedFilter::Progress(const char* store, std::size_t length) const {
  if (scan_ >= length || carried_ > 0 || lines_to_drop_ > 0) return kept_bytes_;
  std::size_t first = scan_;
  while (first < length && (store[first] == '\r' || store[first] == '\n')) ++first;
  const std::string_view start(store + first, length - first);
  if (MayBecomeUnsolicited(start, creg_is_reply_)) return kept_bytes_;
  return kept_bytes_ + (length - scan_);
}

bool UnsolicitedFilter::IsEcho(std::string_view line) const {
  if (echo_.empty() || line.size() < echo_.size()) return false;
  // Whatever stood in front of "AT" in the phone's line buffer comes back with it.
  return line.ends_with(echo_);
}

void UnsolicitedFilter::Deliver(std::string_view line) const {
  if (sink_ != nullptr && *sink_) (*sink_)(line);
}

std::size_t UnsolicitedFilter::Apply(char* store, std::size_t length) {
  if (scan_ > length) scan_ = length;
  while (scan_ < length) {
    const void* lf = std::memchr(store + scan_, '\n', length - scan_);
    if (lf == nullptr) break;
    std::size_t end = static_cast<const char*>(lf) - store + 1;  // past the LF
    // The line that began before the command was written ends here.
    const bool carried = scan_ < carried_;
    carried_ = 0;
    std::size_t first = scan_;
    while (first < end && (store[first] == '\r' || store[first] == '\n')) ++first;
    std::size_t last = end - 1;      // the LF
    if (last < first) last = first;  // a line of CR and LF only
    while (last > first && store[last - 1] == '\r') --last;
    if (last == first) {
      kept_bytes_ += end - scan_;
      scan_ = end;
      continue;
    }

    // Noise first: it may stand in front of a code, an echo or a reply line. Every line of a
    // reply shows a letter, a digit or a sign; one without is all noise.
    const std::string_view raw(store + first, last - first);
    const bool noise_only = std::none_of(raw.begin(), raw.end(), IsVisible);
    bool had_noise = false;
    if (!noise_only && std::any_of(raw.begin(), raw.end(), IsNoise)) {
      const std::size_t kept =
          static_cast<std::size_t>(std::remove_if(store + first, store + last, IsNoise) - store);
      std::memmove(store + kept, store + last, length - last);
      const std::size_t removed = last - kept;
      length -= removed;
      end -= removed;
      last = kept;
      had_noise = true;
    }
    const std::string_view line(store + first, last - first);

    bool drop = true;
    bool echo = false;
    if (noise_only) {
      // nothing of anybody's
    } else if (lines_to_drop_ > 0) {
      --lines_to_drop_;
      Deliver(line);
    } else if (const int lines = UnsolicitedLines(line, creg_is_reply_ && !carried); lines > 0) {
      lines_to_drop_ = lines - 1;
      Deliver(line);
    } else if ((echo_possible_ || carried) && IsEcho(line)) {
      echo = true;
      echo_possible_ = false;
    } else if (!carried) {
      drop = false;
    }
    // else: what is left of an earlier answer, begun before our command: not this reply.
    if (!drop) {
      // The reply has begun: a line ending in the command text from now on is data.
      echo_possible_ = false;
      damaged_ = damaged_ || had_noise;
      kept_bytes_ += end - scan_;
      scan_ = end;
      continue;
    }
    // Cut from the start of the line's content to past its LF, and the empty line (CR LF)
    // the phone put in front of it, so that "...OK\r\n\r\nRING\r\n" still ends in OK.
    // Noise at the very start goes alone: the CR LF after it opens the reply. So does an
    // echo with its CR: the reply's own CR LF after it opens the reply as without echo.
    std::size_t cut = first;
    std::size_t cut_end = end;
    if (echo) {
      // The phone answers: that is progress of the reply, though no part of it.
      cut_end = last < end - 1 && store[last] == '\r' ? last + 1 : last;
      kept_bytes_ += cut_end - scan_;
    } else if (noise_only && first == 0) {
      cut_end = last;
    } else if (cut >= 2 && store[cut - 1] == '\n' && store[cut - 2] == '\r' &&
               (cut == 2 || store[cut - 3] == '\n')) {
      cut -= 2;
      // That blank line counted as the reply's; it was the code's.
      kept_bytes_ -= std::min<std::size_t>(kept_bytes_, 2);
    }
    std::memmove(store + cut, store + cut_end, length - cut_end);
    length -= cut_end - cut;
    scan_ = cut;
  }
  return length;
}

}  // namespace tavoli
