// Dropping what was read from the phone: the reload command (also run after a profile
// change, a changed local list file and an import) and the end of a run.
#pragma once

#include <string>
#include <string_view>

#include "session/app_context.h"
#include "texts/cp1250.h"

namespace tavoli {

// The questions asked when a list that changed could not be saved, under "Súbor nie je možné
// vytvoriť" and the file's path: at the end of the run, and before a reload (a change of
// profile or of the list file, an import) would drop it.
inline constexpr std::string_view kQuitWithoutSaving =
    "Zmeny v zozname sa neuložia. Ukončiť program bez uloženia?"_cp;
inline constexpr std::string_view kDropWithoutSaving =
    "Zmeny v zozname sa neuložia. Pokračovať bez uloženia?"_cp;

// Saves the local list and the contacts held for its table, each only when it changed.
// Returns the path of the first file that could not be written, empty when all went well.
std::string SaveChangedLists(AppContext& context);

// Before the lists are dropped: SaveChangedLists, and when a file could not be written the
// user is asked `question` (OK / Zrušiť) in a box naming it. Zrušiť keeps everything as it is
// and returns false; OK gives the changes up: the local list and the contacts are dropped
// without another save, and true is returned. True at once when everything was saved.
bool SaveListsOrAsk(AppContext& context, std::string_view question);

// Opens the local list of the settings into the context (OpenLocalList), then tells the user
// what the load could not take: a file that is there but cannot be read, in a box naming its
// path; entries past the list's capacity and contacts of the table left out of it, once, in
// the progress field and on stderr.
void OpenContextLocalList(AppContext& context);
// The telling alone, for a list opened before the window could show a box.
void TellLocalListLoad(AppContext& context);
// The same for any phone-list file read at `path` (an import): `kept_out` says that the lines
// which did not fit stay in the file, and that the list is not saved over an unreadable one.
void TellFileLoad(AppContext& context, std::string_view path, const FileRead& read,
                  std::size_t left_out, bool kept_out);
// "N položiek sa nezmestilo" with the file's path, or empty when every entry fitted.
std::string LeftOutText(std::size_t left_out, std::string_view path);
// "N kontaktov sa nenačítalo do zoznamu; v súbore zostanú (PATH)" for the contacts of the
// table at `dbf_path`, or empty for none.
std::string LeftOutContactsText(std::size_t left_out, std::string_view dbf_path);

// "Znovu načítať údaje": every list is freed — the local list is written to its
// file on the way (and the contacts table with it) — the phonebook storages, the supported
// set and the object kinds are forgotten, the Info values count as unread (their texts stay
// until the next read), and the local list is loaded again from LocalListPath. The link
// stays as it is; each view reads its data again when it is next shown. A list that changed
// and cannot be saved is asked about first (SaveListsOrAsk): Zrušiť ends the reload with
// nothing dropped, and false is returned.
bool ReloadPhoneData(AppContext& context);

// The end of a run: the local list and the contacts table are written, and every list is
// freed. Returns whether the local list file was written (true when none was loaded).
bool FreeAllLists(AppContext& context);

}  // namespace tavoli
