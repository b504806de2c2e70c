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
