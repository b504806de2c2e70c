#include "data/local_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "data/csv_fields.h"
#include "data/paths.h"
#include "data/settings.h"
#include "texts/ascii.h"

namespace tavoli {
namespace {

// The storage field is judged on this many characters, upper-cased.
constexpr std::size_t kStorageFieldChars = 4;
// The VIP field counts as set when its first characters hold a "!".
constexpr std::size_t kVipFieldChars = 4;

int StorageOfField(std::string_view field) {
  std::string code(field.substr(0, kStorageFieldChars));
  for (char& c : code) {
    c = AsciiUpper(c);
  }
  const int storage = StorageFromCode(code);
  return storage < 0 ? kStorageFD : storage;
}

// Positions and number types are 16-bit: a larger number keeps its low 16 bits.
std::int16_t Low16(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

std::string PhoneListText(const PhoneBookList& list, const NameSources* names) {
  std::string text;
  for (const PhoneBookEntry& entry : list) {
    if (names == nullptr) {
      if (entry.storage == kStorageAD) continue;  // they live in the contacts table
      text += PhoneListLine(entry, entry.name);
    } else {
      text += PhoneListLine(entry,
                            entry.name.empty() ? NameForNumber(entry.number, *names) : entry.name);
    }
  }
  return text;
}

enum class WriteResult { kNotOpened, kFailed, kWritten };

WriteResult WriteToFile(const std::string& path, int flags, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags);
  if (fd < 0) return WriteResult::kNotOpened;
  bool ok = true;
  while (ok && !bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  ok = (::close(fd) == 0) && ok;
  return ok ? WriteResult::kWritten : WriteResult::kFailed;
}

// Replaces a file's contents. A regular file (or a new one) is replaced by renaming a full
// copy over it; anything else that exists there (/dev/null, a pipe) is written to as it is,
// since renaming over it would put a plain file in the place of a device.
bool ReplaceContents(const std::string& path, std::string_view bytes,
                     const BeforeReplaceHook& before_replace) {
  struct stat target {};
  if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
    return WriteToFile(path, O_TRUNC, bytes) == WriteResult::kWritten;
  }
  return ReplaceFileContents(path, bytes, before_replace);
}

// The places of the entries made or changed on the PC and not sent yet, beside the list file
// (which has no column for it): "SM,5" a line. The list file stays in its own format.
std::string MarksPath(const std::string& path) { return path + ".pc"; }
constexpr std::size_t kMarksFileMax = 1 << 20;

std::string MarksText(const PhoneBookList& list) {
  std::string text;
  for (const PhoneBookEntry& entry : list) {
    if (!entry.changed || entry.storage == kStorageAD) continue;
    text += std::string(StorageCode(entry.storage)) + "," + std::to_string(entry.index) + "\r\n";
  }
  return text;
}

void SaveMarks(const std::string& path, const PhoneBookList& list) {
  const std::string text = MarksText(list);
  const std::string marks = MarksPath(path);
  if (text.empty()) {
    ::unlink(marks.c_str());
    return;
  }
  const FileRead old = ReadFileBytes(marks, kMarksFileMax);
  if (!old.ok() || old.bytes != text) ReplaceFileContents(marks, text);
}

void LoadMarks(const std::string& path, PhoneBookList& list) {
  const FileRead read = ReadFileBytes(MarksPath(path), kMarksFileMax);
  if (!read.ok()) return;
  std::set<std::pair<int, int>> places;
  std::string_view text = read.bytes;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    CsvFieldReader fields(line, /*semicolons=*/false);
    const int storage = StorageFromCode(std::string(fields.Next()));
    const int index = FieldNumber(fields.Next());
    if (storage >= 0 && index >= 0) places.emplace(storage, index);
  }
  if (places.empty()) return;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (places.count({list[i].storage, list[i].index}) != 0) list.SetChanged(i, true);
  }
}

PhoneBookEntry UnchangedCopy(const PhoneBookEntry& entry) {
  PhoneBookEntry copy = entry;
  copy.changed = false;
  return copy;
}

}  // namespace

StorageCounts CountStorages(const PhoneBookList& list) {
  StorageCounts counts{};
  for (const PhoneBookEntry& entry : list) {
    if (entry.storage < kStorageCount) ++counts[entry.storage];
  }
  return counts;
}

std::string PhoneListLine(const PhoneBookEntry& entry, std::string_view name) {
  std::string line;
  line.reserve(32 + name.size() + entry.number.size());
  AppendQuotedField(line, StorageCode(entry.storage));
  line += ',';
  line += std::to_string(entry.index);
  line += ',';
  AppendQuotedField(line, name);
  line += ',';
  // The apostrophe keeps a spreadsheet from reading the number as a number.
  AppendQuotedField(line, "'" + entry.number);
  line += ',';
  AppendQuotedField(line, entry.vip ? "!" : " ");
  line += ',';
  line += std::to_string(entry.number_type);
  line += "\r\n";
  return line;
}

bool ExportPhoneList(const PhoneBookList& list, const NameSources& names, std::ostream& out) {
  const std::string text = PhoneListText(list, &names);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  return static_cast<bool>(out);
}

bool ExportPhoneListToFile(const PhoneBookList& list, const NameSources& names,
                           const std::string& path, bool append) {
  const std::string text = PhoneListText(list, &names);
  if (append) {
    // Only a file that cannot be opened for appending is created anew; one that fails while
    // being appended to keeps what it held.
    const WriteResult appended = WriteToFile(path, O_APPEND, text);
    if (appended != WriteResult::kNotOpened) return appended == WriteResult::kWritten;
  }
  return ReplaceContents(path, text, {});
}

std::size_t ReadLocalListText(std::string_view text, PhoneBookList& list, std::string* beyond,
                              std::size_t* left_out) {
  std::size_t taken = 0;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (list.size() >= PhoneBookList::kMaxEntries) {
      // Nothing more fits: the line is kept as it stands, to be written back unread.
      if (beyond != nullptr && !line.empty()) {
        CsvFieldReader probe(line, /*semicolons=*/true);
        probe.Next();
        probe.Next();
        const bool entry_line = !probe.Next().empty();
        beyond->append(line);
        beyond->append("\r\n");
        if (entry_line && left_out != nullptr) ++*left_out;
      }
      continue;
    }

    CsvFieldReader fields(line, /*semicolons=*/true);
    PhoneBookEntry entry;
    entry.storage = static_cast<std::uint8_t>(StorageOfField(fields.Next()));
    entry.index = Low16(FieldNumber(fields.Next()));
    entry.name = fields.Next();
    // The apostrophe we write does not count against the number's 255 bytes.
    entry.number = fields.Next(kPhoneBookTextMax + 1);
    if (entry.number.starts_with('\'')) entry.number.erase(0, 1);
    if (entry.number.size() > kPhoneBookTextMax) entry.number.resize(kPhoneBookTextMax);
    entry.vip = fields.Next().substr(0, kVipFieldChars).find('!') != std::string::npos;
    entry.number_type = Low16(FieldNumber(fields.Next()));

    if (entry.index < 0 || entry.name.empty() || entry.number.empty() ||
        entry.storage == kStorageAD) {
      continue;
    }
    if (list.Insert(std::move(entry)) != nullptr) ++taken;
  }
  return taken;
}

bool LocalListFileUnreadable(const LocalList& list) {
  return list.file_outcome != FileReadOutcome::kRead &&
         list.file_outcome != FileReadOutcome::kMissing;
}

LocalListLoad LoadLocalList(const std::string& file, LocalList& list, LocalListContacts* contacts) {
  LocalListLoad load;
  load.read = ReadFileBytes(file, kLocalListFileMax);
  load.outcome = load.read.outcome;
  if (load.read.ok()) {
    load.taken = ReadLocalListText(load.read.bytes, list.entries, &load.lines_beyond,
                                   &load.left_out);
    load.read.bytes.clear();
    load.read.bytes.shrink_to_fit();
  }
  if (contacts != nullptr) {
    // The table is the one source of the contact rows: the rows loaded before (an import
    // loads into a list that has them) make way for the table's, instead of doubling.
    list.entries.EraseStorage(kStorageAD);
    load.contacts_left_out = contacts->AddContactRows(list.dbf_path, list.entries);
  }
  list.counts = CountStorages(list.entries);
  return load;
}

LocalList OpenLocalList(std::string path, std::string dbf_path, LocalListContacts* contacts) {
  LocalList list;
  list.path = std::move(path);
  list.dbf_path = std::move(dbf_path);
  LocalListLoad load = LoadLocalList(list.path, list, contacts);
  if (load.read.ok()) LoadMarks(list.path, list.entries);
  list.file_outcome = load.outcome;
  list.file_error = load.read.error;
  list.lines_beyond = std::move(load.lines_beyond);
  list.left_out = load.left_out;
  list.contacts_left_out = load.contacts_left_out;
  list.known_file =
      LocalList::KnownFile{list.path, PhoneListText(list.entries, nullptr) + list.lines_beyond};
  return list;
}

namespace {

bool ChangedFrom(const LocalList& list, const std::string& text) {
  return !list.known_file || list.known_file->path != list.path || list.known_file->text != text;
}

// The lines kept past the capacity belong to the file they were read from only.
std::string FileText(const LocalList& list) {
  std::string text = PhoneListText(list.entries, nullptr);
  if (list.known_file && list.known_file->path == list.path) text += list.lines_beyond;
  return text;
}

}  // namespace

bool LocalListChanged(const LocalList& list) { return ChangedFrom(list, FileText(list)); }

bool SaveLocalList(LocalList& list, LocalListContacts* contacts,
                   const BeforeReplaceHook& before_replace) {
  std::string text = FileText(list);
  bool written = !list.path.empty();
  if (written && ChangedFrom(list, text) && LocalListFileUnreadable(list)) written = false;
  if (written && ChangedFrom(list, text)) {
    written = ReplaceContents(list.path, text, before_replace);
    if (written) list.known_file = LocalList::KnownFile{list.path, std::move(text)};
  }
  if (written && !list.path.empty()) SaveMarks(list.path, list.entries);
  if (contacts != nullptr) contacts->SaveContacts(list.dbf_path);
  return written;
}

void CopyPhoneToLocal(const PhoneBookList* phone_list, LocalList& local) {
  local.entries.Clear();
  if (phone_list != nullptr) {
    for (const PhoneBookEntry& entry : *phone_list) local.entries.Insert(UnchangedCopy(entry));
  }
  local.counts = CountStorages(local.entries);
}

std::size_t CopyReadStoragesToLocal(const PhoneBookList& phone_list, const PhoneBookState& state,
                                    StorageSet storages_read, LocalList& local) {
  StorageSet replaced = 0;
  for (int s = 0; s < kStorageCount; ++s) {
    if ((storages_read & StorageBit(s)) != 0 && state[s].read_to_end) replaced |= StorageBit(s);
  }
  std::size_t kept = 0;
  if (replaced != 0) {
    std::set<std::pair<int, int>> taken;
    std::set<std::tuple<int, std::string, std::string>> on_phone;
    for (const PhoneBookEntry& entry : phone_list) {
      if ((replaced & StorageBit(entry.storage)) == 0) continue;
      taken.emplace(entry.storage, entry.index);
      on_phone.emplace(entry.storage, entry.name, entry.number);
    }
    // An entry made or changed here and not sent yet (marked changed, also across runs) is
    // newer than anything the phone holds: it stays, unless the phone holds it already.
    std::vector<PhoneBookEntry> made_here;
    for (const PhoneBookEntry& entry : local.entries) {
      if ((replaced & StorageBit(entry.storage)) == 0 || !entry.changed) continue;
      if (on_phone.count({entry.storage, entry.name, entry.number}) != 0) continue;
      made_here.push_back(entry);
    }
    for (int s = 0; s < kStorageCount; ++s) {
      if ((replaced & StorageBit(s)) != 0) local.entries.EraseStorage(s);
    }
    for (const PhoneBookEntry& entry : phone_list) {
      if ((replaced & StorageBit(entry.storage)) != 0) local.entries.Insert(UnchangedCopy(entry));
    }
    // Those that keep their own index first, so that a moved one cannot take another's place;
    // one on the place of a phone entry moves to the first free index of its storage (within
    // the phone's size, when known), as the contacts made on the PC do.
    std::vector<PhoneBookEntry*> clashing;
    for (PhoneBookEntry& entry : made_here) {
      if (taken.count({entry.storage, entry.index}) != 0) {
        clashing.push_back(&entry);
      } else {
        taken.emplace(entry.storage, entry.index);
      }
    }
    for (PhoneBookEntry* entry : clashing) {
      const int total = state[entry->storage].total;
      int index = 1;
      while (taken.count({entry->storage, index}) != 0) ++index;
      if (total > 0 && index > total) continue;  // no room: it stays beside the phone's
      entry->index = static_cast<std::int16_t>(index);
      taken.emplace(entry->storage, index);
    }
    for (PhoneBookEntry& entry : made_here) {
      if (local.entries.Insert(std::move(entry)) != nullptr) ++kept;
    }
  }
  local.counts = CountStorages(local.entries);
  return kept;
}

void CopyLocalToPhone(const LocalList* local, PhoneBookList& phone_list, PhoneBookState& state) {
  phone_list.Clear();
  for (int s = 0; s < kStorageCount; ++s) state.Forget(s);
  if (local != nullptr) {
    for (const PhoneBookEntry& entry : local->entries) {
      if (phone_list.Insert(entry) == nullptr || entry.storage >= kStorageCount) continue;
      ++state[entry.storage].used;
      state.AddSupported(entry.storage);
    }
  }
  for (const int s : {kStorageFD, kStorageSM, kStorageME, kStorageAD, kStorageON}) {
    state.MarkFilled(s);
  }
}

LocalListLoad ImportLocalList(const std::string& file, LocalList& local,
                              LocalListContacts* contacts) {
  return LoadLocalList(file, local, contacts);
}

void ChangeLocalListFile(std::string_view chosen_file, Settings& settings) {
  settings.local_list_path = std::string(chosen_file);
  settings.local_dbf_path = ChangeExtension(chosen_file, "DBF");
}

}  // namespace tavoli
