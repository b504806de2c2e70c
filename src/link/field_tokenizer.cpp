#include "link/field_tokenizer.h"

#include <charconv>

#include "link/reply_parser.h"
#include "texts/gsm_alphabet.h"

namespace tavoli {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads the whole of `text` as an optionally signed decimal number that fits `Int`; false
// (and `value` untouched) when anything is left over or the value does not fit.
template <typename Int>
bool ParseWhole(std::string_view text, Int& value) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return false;
  }
  const char* end = text.data() + text.size();
  Int parsed{};
  const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
  if (text.empty() || ec != std::errc{} || ptr != end) return false;
  value = parsed;
  return true;
}

}  // namespace

std::string NextField(std::string_view line, int& pos, bool semicolons) {
  std::string field;
  std::size_t i = pos < 1 ? 0 : static_cast<std::size_t>(pos - 1);
  bool quoted = false;
  while (i < line.size()) {
    const char c = line[i];
    if (!quoted && (c == ',' || (semicolons && c == ';'))) {
      ++i;  // past the separator
      break;
    }
    unsigned char byte = static_cast<unsigned char>(c);
    ++i;
    if (c == '\\' && i + 1 < line.size() && HexDigit(line[i]) >= 0 && HexDigit(line[i + 1]) >= 0) {
      byte = static_cast<unsigned char>(HexDigit(line[i]) * 16 + HexDigit(line[i + 1]));
      i += 2;
    } else if (c == '"') {
      quoted = !quoted;
    }
    if (field.size() < kMaxText) field.push_back(static_cast<char>(GsmToAnsi(byte)));
  }
  pos = static_cast<int>(i + 1);

  const std::size_t first = field.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const std::size_t last = field.find_last_not_of(' ');
  field = field.substr(first, last - first + 1);
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
    field = field.substr(1, field.size() - 2);
  }
  return field;
}

int32_t NextNumber(std::string_view line, int& pos, bool semicolons) {
  int32_t value = 0;
  return ParseWhole(NextField(line, pos, semicolons), value) ? value : 0;
}

Range ParseRange(std::string_view text) {
  Range range;
  if (const std::size_t dash = text.find('-'); dash != std::string_view::npos) {
    if (!ParseWhole(text.substr(0, dash), range.first)) range.first = 0;
    if (!ParseWhole(text.substr(dash + 1), range.last)) range.last = 0;
    return range;
  }
  int16_t n = 0;
  if (ParseWhole(text, n)) range.first = range.last = n;
  return range;
}

}  // namespace tavoli
