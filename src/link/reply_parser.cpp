#include "link/reply_parser.h"

namespace tavoli {
namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool StartsPrefix(char c) { return c == '+' || c == '^'; }

std::string_view Capped(std::string_view s) { return s.substr(0, kMaxText); }

}  // namespace

std::string_view FirstReplyLine(std::string_view store) {
  std::size_t p = 0;
  while (p < store.size() && IsLineEnd(store[p])) ++p;
  if (p == store.size()) return {};
  if (StartsPrefix(store[p])) {
    // "+CSQ:" has its colon 4 bytes on, "+CPBS:" 5 bytes on.
    if (p + 4 < store.size() && store[p + 4] == ':') {
      p += 5;
    } else if (p + 5 < store.size() && store[p + 5] == ':') {
      p += 6;
    }
  }
  while (p < store.size() && store[p] == ' ') ++p;
  std::size_t end = store.find('\r', p);
  if (end == std::string_view::npos) end = store.size();
  return Capped(store.substr(p, end - p));
}

std::string_view NextLine(std::string_view store, int& pos) {
  std::size_t p = pos < 0 ? 0 : static_cast<std::size_t>(pos);
  while (p < store.size() && IsLineEnd(store[p])) ++p;
  std::size_t end = p;
  while (end < store.size() && !IsLineEnd(store[end])) ++end;
  pos = static_cast<int>(end + 1);
  if (end + 1 >= store.size()) return {};
  std::string_view line = store.substr(p, end - p);
  if (!line.empty() && StartsPrefix(line[0])) {
    std::size_t drop = 0;
    if (line.size() > 4 && line[4] == ':') {
      drop = 5;
    } else if (line.size() > 5 && line[5] == ':') {
      drop = 6;
    }
    // Phones of this class put one blank after the colon; other makers' write none, and then
    // the first character is data, not a separator.
    if (drop != 0 && drop < line.size() && line[drop] == ' ') ++drop;
    line.remove_prefix(drop);
  }
  return Capped(line);
}

std::string_view NextGroup(std::string_view store, int& pos) {
  std::size_t p = pos < 0 ? 0 : static_cast<std::size_t>(pos);
  while (p < store.size() && store[p] != '(') ++p;
  ++p;
  if (p >= store.size()) {
    pos = static_cast<int>(p);
    return {};
  }
  const std::size_t start = p;
  std::size_t end = store.size();
  int depth = 1;
  while (p < store.size()) {
    const char c = store[p++];
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) {
      end = p - 1;
      break;
    }
  }
  pos = static_cast<int>(p + 1);
  return Capped(store.substr(start, end - start));
}

}  // namespace tavoli
