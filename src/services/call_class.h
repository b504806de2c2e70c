// The class of communication that a lock or a forwarding applies to, as the dialogs offer it
// (texts 71 "Hovory", 72 "Dáta", 73 "Faxy") and as AT+CLCK and AT+CCFC take it.
#pragma once

#include <optional>
#include <string_view>

namespace tavoli {

enum class ClassSelector { kVoice = 0, kData = 1, kFax = 2 };

// Returns the class digit the phone takes: "1" voice, "2" data, "4" fax (the bits of 07.07).
constexpr std::string_view ClassDigit(ClassSelector selector) {
  switch (selector) {
    case ClassSelector::kVoice:
      return "1";
    case ClassSelector::kData:
      return "2";
    case ClassSelector::kFax:
      return "4";
  }
  return "1";
}

// Returns the selector of 0-2, nothing for another number.
constexpr std::optional<ClassSelector> ClassSelectorOf(int index) {
  if (index < 0 || index > 2) return std::nullopt;
  return static_cast<ClassSelector>(index);
}

}  // namespace tavoli
