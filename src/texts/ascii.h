// The few character rules of the protocol and the files that are plain ASCII: upper-casing
// a-z (names of storages, objects, INI sections, vCard and vCalendar keys) and reading a hex
// digit. Locale-free by design: a cp1250 letter such as "č" must keep its byte whatever the
// user's locale says, so std::toupper is never the right tool here.
#pragma once

#include <string>
#include <string_view>

namespace tavoli {

// 'a'-'z' become 'A'-'Z'; every other byte stays.
constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Returns `text` with a-z upper-cased.
inline std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = AsciiUpper(c);
  return upper;
}

// Returns 0-15 for a hex digit of either case, else -1.
constexpr int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace tavoli
