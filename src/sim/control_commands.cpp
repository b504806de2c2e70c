#include "sim/control_commands.h"

#include <charconv>
#include <vector>

#include "sim/sms_alphabet.h"
#include "sim/sms_arrivals.h"

namespace phonesim {
namespace {

constexpr std::size_t kSeptetsPerPart = 153;  // 160 less the concatenation header
constexpr std::size_t kUnitsPerPart = 67;     // UCS-2 characters (70 less the header)
constexpr std::size_t kMaxParts = 255;

// The next word of `rest` (spaces before it skipped); `rest` keeps what follows it.
std::string_view NextWord(std::string_view& rest) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  const std::size_t end = std::min(rest.find(' '), rest.size());
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

// The text after the words: one space after the last word belongs to the syntax.
std::string_view Rest(std::string_view rest) {
  if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  return rest;
}

bool Number(std::string_view text, int low, int high, int* out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() && *out >= low &&
         *out <= high;
}

bool FitsSeptets(std::string_view text) {
  std::string septets, error;
  return TextToSeptets(text, &septets, &error);
}

// The length of the UTF-8 sequence that starts with `lead`.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The text cut into parts as a phone cuts it: septets (an escaped character counts two and
// is never split) or UTF-16 units (a pair is never split). Characters stay whole.
std::vector<std::string> CutIntoParts(std::string_view text, bool ucs2) {
  std::vector<std::string> parts(1);
  std::size_t used = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length =
        std::min(SequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
    const std::string_view c = text.substr(at, length);
    std::size_t cost = 0;
    if (ucs2) {
      cost = length == 4 ? 2 : 1;
    } else {
      std::string septets, error;
      TextToSeptets(c, &septets, &error);
      cost = septets.size();
    }
    if (used + cost > (ucs2 ? kUnitsPerPart : kSeptetsPerPart)) {
      parts.emplace_back();
      used = 0;
    }
    parts.back().append(c);
    used += cost;
    at += length;
  }
  return parts;
}

SmsEntry Deliver(std::string_view from, std::string_view text) {
  SmsEntry entry;
  entry.address.assign(from);
  entry.text.assign(text);
  entry.coding = FitsSeptets(text) ? "7bit" : "ucs2";
  return entry;
}

std::string Queue(PhoneState& state, const std::vector<SmsEntry>& entries, int64_t now_ms) {
  // Every part is checked before any goes: a line either arrives whole or not at all.
  for (const SmsEntry& entry : entries) {
    std::string error;
    if (!MakeStoredSms(entry, state.data.messages, &error)) return error;
  }
  for (const SmsEntry& entry : entries) {
    std::string error;
    QueueArrival(state, entry, now_ms, &error);
  }
  return "";
}

}  // namespace

std::string ApplyControlLine(std::string_view line, PhoneState& state, int64_t now_ms) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  std::string_view rest = line;
  const std::string_view command = NextWord(rest);
  if (command.empty()) return "";
  if (command == "deliver" || command == "deliver-long" || command == "deliver-part") {
    const std::string_view from = NextWord(rest);
    if (from.empty()) return std::string(command) + ": the sender is missing";
    SmsEntry entry = Deliver(from, "");
    if (command == "deliver-part") {
      int reference = 0, total = 0, sequence = 0;
      if (!Number(NextWord(rest), 0, 255, &reference) || !Number(NextWord(rest), 1, 255, &total) ||
          !Number(NextWord(rest), 1, total, &sequence)) {
        return "deliver-part: expected FROM REF TOTAL SEQ TEXT (REF 0-255, 1 <= SEQ <= TOTAL)";
      }
      entry = Deliver(from, Rest(rest));
      entry.concat = {reference, total, sequence, false};
      return Queue(state, {entry}, now_ms);
    }
    entry = Deliver(from, Rest(rest));
    if (command == "deliver") return Queue(state, {entry}, now_ms);
    const std::vector<std::string> texts = CutIntoParts(entry.text, entry.coding == "ucs2");
    if (texts.size() > kMaxParts) return "deliver-long: the text needs more than 255 parts";
    const int reference = state.sms.next_concat_reference;
    std::vector<SmsEntry> parts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      SmsEntry part = entry;
      part.text = texts[i];
      part.concat = {reference, static_cast<int>(texts.size()), static_cast<int>(i) + 1, false};
      parts.push_back(std::move(part));
    }
    std::string error = Queue(state, parts, now_ms);
    if (error.empty()) state.sms.next_concat_reference = (reference + 1) & 0xFF;
    return error;
  }
  if (command == "report") {
    int reference = 0, status = 0;
    if (!Number(NextWord(rest), 0, 255, &reference) || !Number(NextWord(rest), 0, 255, &status)) {
      return "report: expected REF STATUS [TO] (REF and STATUS 0-255)";
    }
    SmsEntry report;
    report.type = "status-report";
    report.reference = reference;
    report.report_status = status;
    report.time = state.data.messages.report_time;
    report.discharge_time = state.data.messages.report_time;
    report.address.assign(NextWord(rest));
    if (report.address.empty()) {
      for (auto it = state.sms.sent.rbegin(); it != state.sms.sent.rend(); ++it) {
        if (it->reference == reference) {
          report.address = it->decoded.address.value;
          break;
        }
      }
    }
    if (report.address.empty()) {
      return "report: the phone sent nothing with reference " + std::to_string(reference) +
             "; name the recipient";
    }
    return Queue(state, {report}, now_ms);
  }
  return "unknown control command \"" + std::string(command) +
         "\" (deliver, deliver-long, deliver-part, report)";
}

}  // namespace phonesim
