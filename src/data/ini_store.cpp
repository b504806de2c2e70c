/*
 * Keeps a settings file in memory as an ordered list of sections, each with an ordered list of
 * entries, and hash maps from upper-cased names to list positions for look-ups. Open and FromText
 * feed raw bytes to the Parser, which cuts them into lines and files each one under the section in
 * force. The read and write methods then work on memory alone; writes and removals set modified_,
 * and Close turns the lists back into text with Text and replaces the file only when that flag is
 * set. The maps hold positions, not pointers, so whatever removes an element must rebuild its map.
 */
#include "data/ini_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <limits>

#include "texts/ascii.h"

namespace tavoli {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

char UpperAz(char c) { return AsciiUpper(c); }

std::string_view Cut(std::string_view text, std::size_t max_length) {
  return text.substr(0, std::min(text.size(), max_length));
}

// A text handed to a writer ends at its first line break, so it stays on its own line.
std::string StoredText(std::string_view text) {
  return std::string(Cut(text.substr(0, text.find_first_of("\r\n")), kIniMaxText));
}

// Trailing blanks off, then leading blanks and tabs: how the file's lines, keys, values and
// section names are trimmed.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// Used on the part of a line before its comment. Trim takes only blanks off the end, so without
// this the tab in "Port=1<tab>; note" would stay in the value.
std::string_view TrimTrailingBlanksAndTabs(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Expects the digits after the "$". "00FF" loses its zeros, then builds 15 and 15 * 16 + 15 = 255.
std::optional<std::int32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return 0;  // "$" alone
  // Leading zeros do not count against the eight digits; the last digit always stays.
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  // Eight digits fill the 32 bits exactly; a ninth would shift the first one out unnoticed.
  if (digits.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : digits) {
    std::uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      return std::nullopt;  // lower-case hex digits are not accepted
    }
    value = value << 4 | digit;
  }
  return static_cast<std::int32_t>(value);
}

// Takes one optional sign and then digits only: "+7" is 7, while "-" alone, "1 2" and "1.5" give
// nullopt.
std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // 64 bits wide, so that the step past the limit can still be computed and compared: the value
  // stays at or below 2^31 before each multiplication by ten.
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Beyond the magnitude of INT32_MIN nothing can come back into range.
    if (value > std::int64_t{1} << 31) return std::nullopt;
  }
  // The sign comes last because the range is lopsided: 2147483648 passes the loop, is valid as
  // -2147483648 and is refused below without the minus.
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::string UpperCaseAz(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAz(c);
  return out;
}

// Folds as UpperCaseAz does for the map keys, so both agree on which names are the same, but
// builds no strings.
bool EqualIgnoringCaseAz(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAz(a[i]) != UpperAz(b[i])) return false;
  }
  return true;
}

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() == '$') return ParseHex(text.substr(1));
  return ParseDecimal(text);
}

std::optional<bool> ParseIniBool(std::string_view text) {
  // The cut only bounds the work: the longest known word has five letters, so a text shortened to
  // ten bytes cannot become a match.
  const std::string word = UpperCaseAz(Cut(text, 10));
  if (word == "YES" || word == "ON" || word == "TRUE" || word == "1") return true;
  if (word == "NO" || word == "OFF" || word == "FALSE" || word == "0") return false;
  return std::nullopt;
}

// Turns the file's bytes into sections and entries, one physical line at a time.
class IniStore::Parser {
 public:
  // The sections must already hold the pseudo-section at position 0, as Sections::Reset leaves
  // them, because lines before the first header go there.
  explicit Parser(Sections& sections) : sections_(sections) {}

  // May be called again and again with chunks cut at any byte: the unfinished line and the CR
  // state live in members, so a CR LF pair split between two chunks still counts as one break. A
  // lone CR or a lone LF ends a line too.
  void Feed(std::string_view bytes) {
    for (const char c : bytes) {
      if (c == '\n' && after_cr_) {  // the LF of a CR LF pair
        after_cr_ = false;
        continue;
      }
      after_cr_ = c == '\r';
      if (c == '\r' || c == '\n') {
        EndLine();
      } else if (line_length_ < kIniMaxText) {
        line_[line_length_++] = c;  // the rest of an overlong line is skipped
      }
      in_line_ = !(c == '\r' || c == '\n');
    }
  }

  // Call once after the last Feed; it delivers a last line that has no line break, which would
  // otherwise be lost.
  void Finish() {
    if (in_line_) EndLine();
  }

 private:
  void EndLine() {
    ParseLine(std::string_view(line_.data(), line_length_));
    line_length_ = 0;
    in_line_ = false;
  }

  void ParseLine(std::string_view raw) {
    const std::string_view line = Trim(raw);
    if (line.empty()) return;
    std::string_view proper = line;
    std::string_view comment;
    // The first semicolon starts the comment wherever it stands, with no quoting: "Name=a;b" has
    // the value "a" and the comment ";b".
    if (const std::size_t semicolon = line.find(';'); semicolon != std::string_view::npos) {
      comment = line.substr(semicolon);
      proper = TrimTrailingBlanksAndTabs(line.substr(0, semicolon));
    }
    switch (line.front()) {
      case '[':
        ParseHeader(proper, comment);
        break;
      case ';':
        if (current_ >= 0) {
          sections_.list[static_cast<std::size_t>(current_)].Add({"", std::string(comment), ""});
        }
        break;
      default:
        ParseKeyLine(proper, comment);
        break;
    }
  }

  // "[Work] ; note" opens section Work with the comment "; note"; text between the bracket and the
  // semicolon is dropped. A header whose "]" comes only after a semicolon has no closing bracket
  // here.
  void ParseHeader(std::string_view proper, std::string_view comment) {
    const std::size_t close = proper.find(']', 1);
    if (close == std::string_view::npos) {
      current_ = -1;  // everything up to the next good header is dropped
      return;
    }
    const std::string_view name = Trim(proper.substr(1, close - 1));
    // A repeated header adds to the first one.
    if (const auto found = sections_.names.find(UpperCaseAz(name));
        found != sections_.names.end()) {
      // The comment of the repeated header is dropped. A header that spells the pseudo-section's
      // name leads back to position 0.
      current_ = static_cast<int>(found->second);
      return;
    }
    sections_.Add(std::string(name), std::string(comment));
    current_ = static_cast<int>(sections_.list.size() - 1);
  }

  void ParseKeyLine(std::string_view proper, std::string_view comment) {
    if (current_ < 0) return;
    // The first "=" divides the line, so "Path=a=b" gives the key "Path" and the value "a=b". A
    // line without one is dropped and will not be written back.
    const std::size_t equals = proper.find('=');
    if (equals == std::string_view::npos) return;
    const std::string_view key = Trim(proper.substr(0, equals));
    const std::string_view value = Trim(proper.substr(equals + 1));
    Section& section = sections_.list[static_cast<std::size_t>(current_)];
    if (Entry* entry = section.Find(key)) {
      entry->value = value;  // a repeated key keeps its first place and comment
      return;
    }
    section.Add({std::string(key), std::string(comment), std::string(value)});
  }

  Sections& sections_;
  // A position rather than a pointer, since adding a section may move the whole list; -1 means
  // that lines are being dropped after a bad header.
  int current_ = 0;  // the pseudo-section until the first header
  std::array<char, kIniMaxText> line_{};
  std::size_t line_length_ = 0;
  bool in_line_ = false;
  bool after_cr_ = false;
};

// The pointer is good only until entries are added to or removed from this section.
IniStore::Entry* IniStore::Section::Find(std::string_view key) {
  const auto found = keys.find(UpperCaseAz(key));
  return found == keys.end() ? nullptr : &entries[found->second];
}

void IniStore::Section::Add(Entry entry) {
  // emplace keeps the first entry of a key (comment lines all have the empty key), as the
  // file order gives it.
  keys.emplace(UpperCaseAz(entry.key), entries.size());
  // Must follow the emplace above: there entries.size() is still the position this entry will get,
  // and its key has not been moved away yet.
  entries.push_back(std::move(entry));
}

// Goes through the entries in file order and emplaces, so the first of several equal keys wins,
// just as in Add.
void IniStore::Section::Reindex() {
  keys.clear();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    keys.emplace(UpperCaseAz(entries[i].key), i);
  }
}

IniStore::Section* IniStore::Sections::Find(std::string_view name) {
  const auto found = names.find(UpperCaseAz(name));
  return found == names.end() ? nullptr : &list[found->second];
}

// Does not look for an existing section, so callers try Find first. A second one of the same name
// would enter the list but not the map. The reference lasts until the list changes.
IniStore::Section& IniStore::Sections::Add(std::string name, std::string comment) {
  names.emplace(UpperCaseAz(name), list.size());
  list.push_back({std::move(name), std::move(comment), {}, {}});
  return list.back();
}

void IniStore::Sections::Reindex() {
  names.clear();
  for (std::size_t i = 0; i < list.size(); ++i) names.emplace(UpperCaseAz(list[i].name), i);
}

// An empty store still has one section: the pseudo-section at position 0, where a new Parser
// starts.
void IniStore::Sections::Reset() {
  list.clear();
  names.clear();
  Add(std::string(kIniSystemSection), "");
}

IniStore::IniStore() { sections_.Reset(); }

IniStore IniStore::Open(std::string path) {
  IniStore store;
  // Kept even when the file cannot be opened, so a store that began empty still has a place for
  // Close to write to.
  store.path_ = std::move(path);
  // O_NONBLOCK so that a FIFO in the file's place cannot make us wait; only a regular file
  // is read.
  const int fd = ::open(store.path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return store;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    Parser parser(store.sections_);
    std::array<char, 16384> chunk;
    for (;;) {
      const ssize_t n = ::read(fd, chunk.data(), chunk.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      parser.Feed(std::string_view(chunk.data(), static_cast<std::size_t>(n)));
    }
    parser.Finish();
  }
  ::close(fd);
  return store;
}

IniStore IniStore::FromText(std::string_view bytes) {
  IniStore store;
  Parser parser(store.sections_);
  parser.Feed(bytes);
  parser.Finish();
  return store;
}

IniStore::Section* IniStore::FindSection(std::string_view name) { return sections_.Find(name); }

const IniStore::Section* IniStore::FindSection(std::string_view name) const {
  // The cast only reuses the other overload; the look-up changes nothing.
  return const_cast<IniStore*>(this)->FindSection(name);
}

const IniStore::Entry* IniStore::FindEntry(std::string_view section, std::string_view key) const {
  const Section* found = FindSection(section);
  if (found == nullptr) return nullptr;
  return const_cast<Section*>(found)->Find(key);
}

std::string IniStore::ReadString(std::string_view section, std::string_view key,
                                 std::string_view default_value) const {
  const Entry* entry = FindEntry(section, key);
  return entry != nullptr ? entry->value : std::string(default_value);
}

std::int32_t IniStore::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t default_value) const {
  const Entry* entry = FindEntry(section, key);
  if (entry == nullptr) return default_value;
  // A present but invalid value counts as missing: "12x" gives the default.
  return ParseIniInteger(entry->value).value_or(default_value);
}

bool IniStore::ReadBool(std::string_view section, std::string_view key, bool default_value) const {
  const Entry* entry = FindEntry(section, key);
  if (entry == nullptr) return default_value;
  return ParseIniBool(entry->value).value_or(default_value);
}

void IniStore::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  modified_ = true;
  // Names are cut before the look-up, so the search uses the same text that would be stored;
  // otherwise an overlong key would miss its own entry and be added again at every write.
  const std::string name = StoredText(section);
  const std::string key_text = StoredText(key);
  Section* found = FindSection(name);
  if (found == nullptr) found = &sections_.Add(name, "");
  if (Entry* entry = found->Find(key_text)) {
    entry->value = StoredText(value);
    return;
  }
  found->Add({key_text, "", StoredText(value)});
}

void IniStore::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniStore::WriteBool(std::string_view section, std::string_view key, bool value) {
  // Both words are among those ParseIniBool knows, so ReadBool gets back what was written.
  WriteString(section, key, value ? "yes" : "no");
}

bool IniStore::DeleteKey(std::string_view section, std::string_view key) {
  Section* found = FindSection(section);
  if (found == nullptr) return false;
  const auto position = found->keys.find(UpperCaseAz(key));
  if (position == found->keys.end()) return false;
  found->entries.erase(found->entries.begin() + static_cast<std::ptrdiff_t>(position->second));
  // Erasing moves every later entry down by one, so their positions in the map are stale until
  // this runs.
  found->Reindex();
  modified_ = true;
  return true;
}

bool IniStore::EraseSection(std::string_view section) {
  const auto position = sections_.names.find(UpperCaseAz(section));
  if (position == sections_.names.end()) return false;
  sections_.list.erase(sections_.list.begin() + static_cast<std::ptrdiff_t>(position->second));
  // As in DeleteKey, the sections behind the erased one have moved down and the map must follow.
  sections_.Reindex();
  modified_ = true;
  return true;
}

// A section Work with Port=1 and no comments becomes "[Work] " and "Port=1 ", each with its
// trailing blank; Trim takes that blank off at the next reading, so it does not pile up.
std::string IniStore::Text() const {
  std::string out;
  for (const Section& section : sections_.list) {
    if (!EqualIgnoringCaseAz(section.name, kIniSystemSection)) {
      out.append("[").append(section.name).append("] ").append(section.comment).append(kLineEnd);
    }
    for (const Entry& entry : section.entries) {
      if (entry.key.empty()) {
        // A comment line. One without a comment (a key line whose key was blank) would be a
        // blank line, and the store writes none.
        if (!entry.comment.empty()) out.append(entry.comment).append(kLineEnd);
        continue;
      }
      out.append(entry.key).append("=").append(entry.value).append(" ");
      out.append(entry.comment).append(kLineEnd);
    }
  }
  return out;
}

bool IniStore::Close() {
  bool ok = true;
  // Text has to be taken before the Reset below empties the sections. A store without a path skips
  // the rewrite and reports success.
  if (modified_ && !path_.empty()) ok = ReplaceFileContents(path_, Text(), before_replace_);
  sections_.Reset();
  // Cleared even after a failed rewrite: the changes are gone from memory by then, and a second
  // Close writes nothing and returns true.
  modified_ = false;
  return ok;
}

}  // namespace tavoli
