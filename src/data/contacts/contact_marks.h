// Which contacts were created or changed on the PC since the phone's address book was last
// read or written: the contacts a read of the phone's cards must keep. Other programs read
// the contacts table, so its fields stay as they are; the marks live in a small file of their
// own beside it, "<table>.pc", one index a line, replaced whole on every change.
//
//   MarkPcChanged(list.table_path(), {7, 8});          // two cards imported
//   std::set<int> keep = LoadPcChanged(list.table_path());
//   ForgetPcChanged(list.table_path(), {7});           // card 7 went to the phone
#pragma once

#include <set>
#include <string>

namespace tavoli {

// Returns the marks' file of the table at `table_path`: "/d/TAVOLI.DBF" → "/d/TAVOLI.DBF.pc".
std::string PcChangedPath(const std::string& table_path);

// Returns the marked indexes; none when the file is missing or unreadable. Lines that are not
// an index a contact may have are skipped.
std::set<int> LoadPcChanged(const std::string& table_path);

// Makes `indexes` the marks; with none the file is removed. Returns false when the file
// could not be written (the old one then stays).
bool SavePcChanged(const std::string& table_path, const std::set<int>& indexes);

// Adds / removes marks (a no-op that writes nothing when nothing changes).
bool MarkPcChanged(const std::string& table_path, const std::set<int>& indexes);
bool ForgetPcChanged(const std::string& table_path, const std::set<int>& indexes);

}  // namespace tavoli
