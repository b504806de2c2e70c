/*
 * Keeps a set of contact indexes in a small text file whose path is derived from the table's path.
 * Loading parses it line by line; saving rewrites it whole, or removes it for an empty set.
 * Marking and forgetting load the set, alter it and save it only if it changed, with nothing
 * cached between calls.
 */
#include "data/contacts/contact_marks.h"

#include <cstdio>
#include <string_view>

#include "data/atomic_file.h"
#include "data/contacts/contact_list.h"
#include "data/dbf_format.h"
#include "data/file_read.h"

namespace tavoli {
namespace {

// The heading is no decimal number, so LoadPcChanged skips it like any other line that does not
// parse.
constexpr std::string_view kHeading =
    "# Tavoli: contacts created or changed on the PC since the phone's address book was last "
    "read or written\r\n";
// Far more than 32768 lines of up to five digits: anything longer is not ours.
constexpr std::size_t kMaxFileBytes = 1 << 20;

}  // namespace

std::string PcChangedPath(const std::string& table_path) { return DbfFileName(table_path) + ".pc"; }

std::set<int> LoadPcChanged(const std::string& table_path) {
  std::set<int> indexes;
  const FileRead read = ReadFileBytes(PcChangedPath(table_path), kMaxFileBytes,
                                     /*keep_prefix=*/true);
  std::string_view text = read.bytes;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline consumes all the remaining text, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    int index = 0;
    if (ParseContactIndex(line, index)) indexes.insert(index);
  }
  return indexes;
}

bool SavePcChanged(const std::string& table_path, const std::set<int>& indexes) {
  const std::string path = PcChangedPath(table_path);
  if (indexes.empty()) {
    // A file that is already missing counts as success, since no marks are left either way.
    return std::remove(path.c_str()) == 0 || errno == ENOENT;
  }
  std::string text(kHeading);
  for (const int index : indexes) text += std::to_string(index) + "\r\n";
  return ReplaceFileContents(path, text);
}

bool MarkPcChanged(const std::string& table_path, const std::set<int>& indexes) {
  std::set<int> marks = LoadPcChanged(table_path);
  const std::size_t before = marks.size();
  marks.insert(indexes.begin(), indexes.end());
  // Inserting can only grow the set, so an equal size means nothing new: {7, 8} plus {8} stays at
  // 2 and skips the write.
  return marks.size() == before || SavePcChanged(table_path, marks);
}

bool ForgetPcChanged(const std::string& table_path, const std::set<int>& indexes) {
  std::set<int> marks = LoadPcChanged(table_path);
  std::size_t removed = 0;
  for (const int index : indexes) removed += marks.erase(index);
  return removed == 0 || SavePcChanged(table_path, marks);
}

}  // namespace tavoli
