#include "data/csv_fields.h"

#include <charconv>

namespace tavoli {

std::string CsvFieldReader::Next(std::size_t max) {
  if (AtEnd()) return {};
  std::size_t end = pos_;
  bool quoted = false;
  for (; end < line_.size(); ++end) {
    const char c = line_[end];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == ',' || (semicolons_ && c == ';'))) {
      break;
    }
  }
  std::string_view field = line_.substr(pos_, end - pos_);
  pos_ = end + 1;  // past the separator, or past the end after the last field

  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);

  std::string text;
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
    field = field.substr(1, field.size() - 2);
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
      text += field[i];
      if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"') ++i;
    }
  } else {
    text.assign(field);
  }
  if (text.size() > max) text.resize(max);
  return text;
}

std::int32_t FieldNumber(std::string_view field) {
  if (field.starts_with('+')) {
    field.remove_prefix(1);
    if (field.empty() || field.front() < '0' || field.front() > '9') return 0;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc() || end != field.data() + field.size()) return 0;
  return value;
}

}  // namespace tavoli
