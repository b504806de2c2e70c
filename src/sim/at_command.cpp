#include "sim/at_command.h"

#include <cctype>

namespace phonesim {
namespace {

constexpr std::size_t kMaxNumberDigits = 18;  // still fits an int64_t

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Characters that may follow "+" or "^" in an extended command's name.
bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '!' || c == '%' || c == '-' ||
         c == '.' || c == '/' || c == ':' || c == '_';
}

// Reads one parameter from `text` (already cut at the next comma outside quotes).
bool ParseParam(std::string_view text, AtParam* param) {
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  text = text.substr(b, e - b);
  if (text.empty()) {
    param->kind = AtParam::Kind::kEmpty;
    return true;
  }
  if (text.front() == '"') {
    if (text.size() < 2 || text.back() != '"') return false;
    param->kind = AtParam::Kind::kString;
    const std::string_view inner = text.substr(1, text.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
      if (inner[i] == '"') return false;  // a quote inside that was not written as \22
      if (inner[i] == '\\' && i + 2 < inner.size()) {
        const int hi = HexValue(inner[i + 1]);
        const int lo = HexValue(inner[i + 2]);
        if (hi >= 0 && lo >= 0) {
          param->text.push_back(static_cast<char>(hi * 16 + lo));
          i += 2;
          continue;
        }
      }
      param->text.push_back(inner[i]);
    }
    return true;
  }
  bool digits = text.size() <= kMaxNumberDigits;
  for (char c : text) {
    if (c == '"') return false;
    if (!IsDigit(c)) digits = false;
  }
  param->text.assign(text);
  if (digits) {
    param->kind = AtParam::Kind::kNumber;
    param->number = 0;
    for (char c : text) param->number = param->number * 10 + (c - '0');
  } else {
    param->kind = AtParam::Kind::kText;
  }
  return true;
}

bool ParseParams(std::string_view args, std::vector<AtParam>* params) {
  std::size_t start = 0;
  bool quoted = false;
  for (std::size_t i = 0; i <= args.size(); ++i) {
    if (i < args.size() && args[i] == '"') quoted = !quoted;
    if (i == args.size() || (args[i] == ',' && !quoted)) {
      params->emplace_back();
      if (!ParseParam(args.substr(start, i - start), &params->back())) return false;
      start = i + 1;
    }
  }
  return !quoted;
}

// Drops the blanks outside double quotes: the phone ignores them in a command line.
void CompactLine(std::string_view line, std::string* out) {
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == ' ' || c == '\t')) continue;
    out->push_back(c);
  }
}

}  // namespace

bool AtCommand::Has(std::size_t i) const {
  return i < params.size() && params[i].kind != AtParam::Kind::kEmpty;
}

std::optional<int64_t> AtCommand::Number(std::size_t i) const {
  if (i >= params.size() || params[i].kind != AtParam::Kind::kNumber) return std::nullopt;
  return params[i].number;
}

std::optional<std::string> AtCommand::Text(std::size_t i) const {
  if (!Has(i)) return std::nullopt;
  return params[i].text;
}

std::optional<std::string> AtCommand::String(std::size_t i) const {
  if (i >= params.size() || params[i].kind != AtParam::Kind::kString) return std::nullopt;
  return params[i].text;
}

bool ParseCommandLine(std::string_view raw_line, std::vector<AtCommand>* out) {
  out->clear();
  std::string compact;
  compact.reserve(raw_line.size());
  CompactLine(raw_line, &compact);
  const std::string_view line = compact;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ';') {  // a separator after a basic command is allowed as well
      ++i;
      continue;
    }
    AtCommand& command = out->emplace_back();
    if (c == '+' || c == '^') {
      std::size_t j = i + 1;
      while (j < line.size() && IsNameChar(line[j])) ++j;
      if (j == i + 1) return false;
      for (std::size_t k = i; k < j; ++k) command.name.push_back(Upper(line[k]));
      i = j;
      if (line.substr(i, 2) == "=?") {
        command.form = CommandForm::kTest;
        i += 2;
      } else if (i < line.size() && line[i] == '?') {
        command.form = CommandForm::kRead;
        ++i;
      } else if (i < line.size() && line[i] == '=') {
        command.form = CommandForm::kSet;
        std::size_t k = ++i;
        bool quoted = false;
        while (k < line.size() && (quoted || line[k] != ';')) {
          if (line[k] == '"') quoted = !quoted;
          ++k;
        }
        if (quoted) return false;
        command.args.assign(line.substr(i, k - i));
        if (!ParseParams(command.args, &command.params)) return false;
        i = k;
      }
      if (i < line.size() && line[i] != ';') return false;
      continue;
    }
    // A basic command: a letter or "&" and a letter, then its digits.
    std::size_t j = i;
    if (c == '&') ++j;
    if (j >= line.size() || !std::isalpha(static_cast<unsigned char>(line[j]))) return false;
    command.name.assign(line.substr(i, j - i));
    command.name.push_back(Upper(line[j]));
    i = j + 1;
    if (command.name == "D") {  // the dial string runs to the end of the line
      command.form = CommandForm::kSet;
      command.args.assign(line.substr(i));
      i = line.size();
      continue;
    }
    std::size_t k = i;
    while (k < line.size() && IsDigit(line[k])) ++k;
    if (command.name == "S") {  // S registers: S3?, S3=13
      if (k == i) return false;
      command.name.append(line.substr(i, k - i));
      i = k;
      if (i < line.size() && line[i] == '?') {
        command.form = CommandForm::kRead;
        ++i;
      } else if (i < line.size() && line[i] == '=') {
        k = ++i;
        while (k < line.size() && IsDigit(line[k])) ++k;
        command.form = CommandForm::kSet;
        command.args.assign(line.substr(i, k - i));
        if (!ParseParams(command.args, &command.params)) return false;
        i = k;
      }
      continue;
    }
    if (k > i) {
      command.form = CommandForm::kSet;
      command.args.assign(line.substr(i, k - i));
      if (!ParseParams(command.args, &command.params)) return false;
      i = k;
    }
  }
  return true;
}

std::string QuoteString(std::string_view raw) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(raw.size() + 2);
  out.push_back('"');
  for (char c : raw) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"' || u < 0x20) {
      out.push_back('\\');
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 15]);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace phonesim
