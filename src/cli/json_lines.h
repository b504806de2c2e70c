// JSON on stdout for the commands that print records: one object per line, or one whole
// document. Values go in as UTF-8 (JSON's own text); with --cp1250 the finished text is
// written in cp1250 instead, so a script that asked for raw bytes gets them throughout.
#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "texts/cp1250.h"

namespace tavoli::cli {

using JsonObject = nlohmann::ordered_json;

// The UTF-8 form of a cp1250 text, for a JSON value.
inline std::string JsonText(std::string_view cp1250) { return Cp1250ToUtf8(cp1250); }

// A message's time ("2001/06/12 15:17:09", its sort key) in ISO 8601: "2001-06-12T15:17:09";
// null when the message carries none.
inline JsonObject IsoTime(std::string_view sort_key) {
  static constexpr std::string_view kShape = "dddd/dd/dd dd:dd:dd";
  if (sort_key.size() != kShape.size()) return nullptr;
  std::string iso(sort_key);
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = iso[i] >= '0' && iso[i] <= '9';
    if ((kShape[i] == 'd') != digit || (!digit && iso[i] != kShape[i])) return nullptr;
    if (iso[i] == '/') iso[i] = '-';
    if (iso[i] == ' ') iso[i] = 'T';
  }
  return iso;
}

// The whole number a text starts with ("80 %" gives 80, "-79dB (-113..-51dB)" -79); null
// when it starts with none (the phone did not tell).
inline JsonObject LeadingNumber(std::string_view text) {
  std::size_t i = text.starts_with('-') ? 1 : 0;
  long value = 0;
  const std::size_t first = i;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && i < 10; ++i) {
    value = value * 10 + (text[i] - '0');
  }
  if (i == first) return nullptr;
  return first == 1 ? -value : value;
}

// The n-th (0-based) comma-separated number of a stored reply line ("2,1,\"0A1B\"" gives 1
// for n = 1); -1 when it has none there.
inline int LineNumber(std::string_view line, int n) {
  for (; n > 0; --n) {
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) return -1;
    line.remove_prefix(comma + 1);
  }
  int value = 0;
  std::size_t i = 0;
  for (; i < line.size() && i < 6 && line[i] >= '0' && line[i] <= '9'; ++i) {
    value = value * 10 + (line[i] - '0');
  }
  return i == 0 ? -1 : value;
}

// Stable English words for the states of AT+CREG and the modes of AT+COPS, beside the Slovak
// texts that follow the program's language.
inline std::string RegistrationKey(int state) {
  switch (state) {
    case 0:
      return "not_registered";
    case 1:
      return "registered_home";
    case 2:
      return "searching";
    case 3:
      return "denied";
    case 5:
      return "registered_roaming";
    default:
      return "unknown";
  }
}

inline std::string SelectionModeKey(int mode) {
  switch (mode) {
    case 0:
      return "automatic";
    case 1:
      return "manual";
    case 2:
      return "deregistered";
    case 4:
      return "manual_then_automatic";
    default:
      return "unknown";
  }
}

// Writes `object` and a line end to stdout; `indent` < 0 keeps it on one line.
inline void PrintJson(const JsonObject& object, bool raw_cp1250, int indent = -1) {
  // Replacing, not throwing: every text came from cp1250, so nothing is replaced in practice.
  std::string text =
      object.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  if (raw_cp1250) text = Utf8ToCp1250(text);
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace tavoli::cli
