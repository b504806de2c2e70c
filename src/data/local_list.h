// The local phone list: the user's phonebook kept on the PC in a CSV file beside the contacts
// table, and the phone-list line format that file, the exports and `tavolictl phonebook read`
// share.
//
// A line of the file (cp1250, CR LF, no header):
//
//   "SM",7,"Jano","'+421905123456","!",145
//
// storage code, index, name, the number behind an apostrophe (so that a spreadsheet keeps it
// as text, leading zeros and "+" included), "!" for a VIP entry or a blank, the number type.
//
//   LocalList local = OpenLocalList(settings.local_list_path, settings.local_dbf_path, contacts);
//   ...                                    // edits, copies, imports
//   SaveLocalList(local, contacts);        // when the list is freed: reload, exit
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "data/atomic_file.h"
#include "data/file_read.h"
#include "services/phonebook/phonebook_list.h"
#include "services/phonebook/phonebook_lookup.h"
#include "services/storage_state.h"
#include "services/storage_table.h"

namespace tavoli {

struct Settings;

// How many entries of each storage a list holds: the group headers of the local list view.
using StorageCounts = std::array<std::uint16_t, kStorageCount>;

StorageCounts CountStorages(const PhoneBookList& list);

// The contacts table beside the local list file. The contacts are not kept in the list file:
// they are rows of storage AD that come from the table and go back to it.
class LocalListContacts {
 public:
  virtual ~LocalListContacts() = default;
  // Loads the contacts from the table at `dbf_path` and adds one row of storage AD per
  // contact to `rows`. Returns how many contacts of the table the rows leave out: records
  // the contacts did not take (ContactList::left_out) and contacts past the rows' capacity.
  virtual std::size_t AddContactRows(const std::string& dbf_path, PhoneBookList& rows) = 0;
  // Runs after the list file was written: writes the contacts held in memory to the table,
  // or, when none are held, loads them from it.
  virtual void SaveContacts(const std::string& dbf_path) = 0;
};

struct LocalList {
  PhoneBookList entries{PhoneBookOrder::kPhoneList};  // duplicates allowed
  std::string path;      // the file it was created from, and is saved to
  std::string dbf_path;  // its contacts table
  StorageCounts counts{};
  // What the file at `path` holds as this list would write it, when that is known: set by
  // the load that created the list and by every save. A list whose text is still this has not
  // changed since and is not written back, so the lines of another program that our reader
  // skips (other columns, comments) stay in a file the user only looked at.
  struct KnownFile {
    std::string path;
    std::string text;
  };
  std::optional<KnownFile> known_file;
  // How the load of `path` went. A file that exists but could not be read (a folder, a
  // device, no permission) is never written over: the save refuses, so the user's file stays.
  FileReadOutcome file_outcome = FileReadOutcome::kMissing;
  int file_error = 0;  // the errno behind it
  // The lines of `path` past the list's capacity, as they stood: written back after the
  // entries, so a save never makes the file shorter than what was read plus the edits.
  std::string lines_beyond;
  std::size_t left_out = 0;  // how many entries those lines hold
  // The contacts of the table at `dbf_path` that have no row (AddContactRows): they stay in
  // the table.
  std::size_t contacts_left_out = 0;
};

// What a load of a local list file found.
struct LocalListLoad {
  FileReadOutcome outcome = FileReadOutcome::kMissing;
  FileRead read;             // the read itself, for the reason shown when it failed
  std::size_t taken = 0;     // entries added to the list
  std::size_t left_out = 0;  // entries that did not fit: the list was full
  std::string lines_beyond;  // the lines of those entries, CR LF each
  std::size_t contacts_left_out = 0;  // what AddContactRows returned
};

// The largest local list file read: 15000 lines of the longest fields come far below it, and
// a file past it is not a list of ours (nor a device that never ends).
inline constexpr std::size_t kLocalListFileMax = 64u << 20;

// True when the file of `list` could not be read although something stands at its path:
// such a list is not saved over it.
bool LocalListFileUnreadable(const LocalList& list);

// True when saving `list` would write something else than its file holds as far as we know
// (always for a list that was not loaded from a file).
bool LocalListChanged(const LocalList& list);

// Returns one line of the phone-list format, CR LF included, with `name` in the name field.
std::string PhoneListLine(const PhoneBookEntry& entry, std::string_view name);

// Writes every entry of `list`, in list order and of every storage, in the phone-list format;
// an entry without a name gets the one NameForNumber finds for its number. Returns whether
// the stream took it all.
bool ExportPhoneList(const PhoneBookList& list, const NameSources& names, std::ostream& out);
// The same into the file at `path`: appended when `append` and the file can be opened for
// appending, otherwise the file is replaced whole (an interrupted export leaves the old file).
// Returns false when the file could not be written; the caller then says "Súbor nie je možné
// vytvoriť".
bool ExportPhoneListToFile(const PhoneBookList& list, const NameSources& names,
                           const std::string& path, bool append);

// Reads the lines of a local list file into `list` and returns how many entries it took.
// Fields may be separated by commas or semicolons; a storage code that is none of the nine
// (compared on its first 4 characters, a-z upper-cased) is FD; one leading apostrophe of the
// number goes; the VIP mark is a "!" in the first 4 characters of its field. A line with a
// negative index, an empty name or number, or of storage AD is skipped. A line of an entry the
// full list cannot take is appended to `beyond` (when given) as it stood, and counted there.
std::size_t ReadLocalListText(std::string_view text, PhoneBookList& list,
                              std::string* beyond = nullptr, std::size_t* left_out = nullptr);

// Adds the entries of `file` to the list (the list stays as it was when the file cannot be
// read), then replaces the list's contact rows with those of its contacts table, and counts
// the storages again. Only a regular file is read (ReadFileBytes).
LocalListLoad LoadLocalList(const std::string& file, LocalList& list, LocalListContacts* contacts);

// Creates the local list of `path`: its entries and its contacts. A missing file gives a list
// of the contacts alone; the file is created at the next save. How the read went, and the
// lines past the capacity, stay in the list (file_outcome, lines_beyond, left_out).
LocalList OpenLocalList(std::string path, std::string dbf_path, LocalListContacts* contacts);

// Writes the list to its file, every entry except the contacts (AD), when it changed since it
// was loaded or last saved (LocalListChanged), then lets the contacts table be saved. The file is
// written beside the old one and renamed over it, keeping its permissions, so a save that fails or
// is interrupted leaves the old file whole (a path that names a device such as /dev/null is written
// to instead). The lines past the capacity that the load kept follow the entries. A list whose
// file could not be read is not written (LocalListFileUnreadable). Returns whether the list
// file was written or had nothing new to write; nobody is told when it was not.
bool SaveLocalList(LocalList& list, LocalListContacts* contacts,
                   const BeforeReplaceHook& before_replace = {});

// "Zoznamy mobilu -> Lokálny zoznam": the local list becomes a copy of the phone list, every
// entry unchanged-marked; without a phone list it becomes empty.
void CopyPhoneToLocal(const PhoneBookList* phone_list, LocalList& local);

// The copy that follows a paint of the phone list view which read `storages_read`: of those,
// the storages read to the end replace the local list's entries of the same storage. A
// storage that was not read (NoLoadFD) or whose read was cut short keeps the local entries.
// A local entry marked changed (made or edited on the PC and not sent yet; the mark outlives
// the run in a file beside the list's) survives the copy unless the phone holds the same
// name and number: it keeps its index, or moves to the first free one of its storage when the
// phone (or another kept entry) has that place. Returns how many were kept so.
std::size_t CopyReadStoragesToLocal(const PhoneBookList& phone_list, const PhoneBookState& state,
                             StorageSet storages_read, LocalList& local);

// "Lokálny zoznam -> Zoznamy mobilu": the phone list becomes a copy of the local list (empty
// without one). Every storage is forgotten; then each copied entry counts as used in its
// storage and makes it supported, and FD, SM, ME, AD and ON count as read, so that the next
// paint does not read the copied entries over.
void CopyLocalToPhone(const LocalList* local, PhoneBookList& phone_list, PhoneBookState& state);

// Import of a phone-list file into the local list: its entries are added beside the list's
// own. The caller then reloads, which saves the list, imported entries included, to its file.
LocalListLoad ImportLocalList(const std::string& file, LocalList& local,
                              LocalListContacts* contacts);

// A change of the local list file: the settings take the chosen file and the contacts table
// beside it (its extension replaced by "DBF"). The caller then reloads, which saves the old
// list to its old file and reads the new one.
void ChangeLocalListFile(std::string_view chosen_file, Settings& settings);

}  // namespace tavoli
