// IniStore: the program's reader and writer of its settings file, Tavoli.ini.
//
// A store lives for one job: Open reads the whole file into memory, the job reads and writes
// entries, Close writes the file back when anything was changed. Sections and keys keep the
// order and the comments of the file; a file that was only read is never touched.
//
//   IniStore store = IniStore::Open(settings.ini_path);
//   int port = store.ReadInteger("Work", "Port", 1);
//   store.WriteBool("Work", "NoLoadON", true);
//   store.Close();   // rewrites Tavoli.ini
//
// Every text is a string of the file's bytes (cp1250); nothing is converted. Names of sections
// and keys are compared with the letters a-z folded to upper case; other bytes compare as
// they are. Texts are short texts: at most 255 bytes, longer ones are cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/atomic_file.h"

namespace tavoli {

// The first section of every store: what stands in the file before the first header. Its
// header is never written.
inline constexpr std::string_view kIniSystemSection = "$System_section$";
inline constexpr std::size_t kIniMaxText = 255;

// The text with the letters a-z upper-cased and every other byte as it is.
std::string UpperCaseAz(std::string_view text);
// True when the texts are equal once a-z are upper-cased: the rule for section and key names.
bool EqualIgnoringCaseAz(std::string_view a, std::string_view b);

// The value of an integer entry: "$" and up to 8 upper-case hex digits (leading zeros not
// counted, "$" alone is 0, "$FFFFFFFF" is -1), or a signed decimal of the 32-bit range.
// nullopt for an empty or invalid text. ParseIniInteger("$00FF") == 255.
std::optional<std::int32_t> ParseIniInteger(std::string_view text);
// The value of a yes/no entry, judged by its first 10 bytes with a-z folded: YES ON TRUE 1
// and NO OFF FALSE 0. nullopt for anything else. ParseIniBool("On") == true.
std::optional<bool> ParseIniBool(std::string_view text);

class IniStore {
 public:
  // Reads `path` if it can be opened; a missing or unreadable file gives an empty store.
  static IniStore Open(std::string path);
  // A store read from `bytes`, tied to no file (Close writes nothing); for parsing alone.
  static IniStore FromText(std::string_view bytes);

  IniStore(IniStore&&) = default;
  IniStore& operator=(IniStore&&) = default;
  IniStore(const IniStore&) = delete;
  IniStore& operator=(const IniStore&) = delete;
  // A store dropped without Close writes nothing.
  ~IniStore() = default;

  // The value, or `default_value` when the section or the key is missing. A key that is
  // present with an empty value gives the empty text.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view default_value) const;
  // The number, or `default_value` when the value is missing, empty or invalid.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t default_value) const;
  // The yes/no value, or `default_value` when it is missing, empty or not a known word.
  bool ReadBool(std::string_view section, std::string_view key, bool default_value) const;

  // Sets the value (an existing entry keeps its place and comment; a new one goes to the end
  // of its section, a new section to the end of the file) and marks the store modified, even
  // when the value is unchanged. A line break in any of the texts ends that text, so no
  // value can ever add lines of its own to the file.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Writes the decimal text: no leading zeros, blanks or plus sign.
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  // Writes "yes" or "no".
  void WriteBool(std::string_view section, std::string_view key, bool value);
  // Removes one entry; false when the section or the key does not exist.
  bool DeleteKey(std::string_view section, std::string_view key);
  // Removes a section with all its entries; false when it does not exist.
  bool EraseSection(std::string_view section);

  // Ends the job: rewrites the file when the store was modified, then empties the store.
  // Returns false only when a needed rewrite failed; the old file is then left as it was.
  bool Close();

  // The file as Close would write it: no blank lines, lines ending in CR LF, "]" and every
  // value followed by one blank and then the comment, if any.
  std::string Text() const;

  bool modified() const { return modified_; }
  const std::string& path() const { return path_; }

  // Called by Close between writing the temporary file and renaming it over the old one.
  void set_before_replace_hook(BeforeReplaceHook hook) { before_replace_ = std::move(hook); }

 private:
  struct Entry {
    std::string key;  // empty for a comment line
    std::string comment;
    std::string value;
  };
  // A section's entries in file order, and its keys (upper-cased a-z) by entry position, so a
  // look-up costs the same in a section of 200000 keys as in one of ten.
  struct Section {
    std::string name;
    std::string comment;
    std::vector<Entry> entries;
    std::unordered_map<std::string, std::size_t> keys;

    Entry* Find(std::string_view key);
    // Adds the entry at the end.
    void Add(Entry entry);
    // Rebuilds `keys` after entries were removed.
    void Reindex();
  };
  // The sections in file order, and their names (upper-cased a-z) by position.
  struct Sections {
    std::vector<Section> list;
    std::unordered_map<std::string, std::size_t> names;

    Section* Find(std::string_view name);
    Section& Add(std::string name, std::string comment);
    void Reindex();
    void Reset();
  };
  class Parser;

  IniStore();
  Section* FindSection(std::string_view name);
  const Section* FindSection(std::string_view name) const;
  const Entry* FindEntry(std::string_view section, std::string_view key) const;

  std::string path_;
  Sections sections_;
  bool modified_ = false;
  BeforeReplaceHook before_replace_;
};

}  // namespace tavoli
