// Dropping what was read from the phone: the reload command (1107, also run after a profile
// change, a changed local list file and an import) and the end of a run.
#pragma once

#include "session/app_context.h"

namespace tavoli {

// Command 1107 "Znovu načítať údaje": every list is freed — the local list is written to its
// file on the way (and the contacts table with it) — the phonebook storages, the supported
// set and the object kinds are forgotten, the Info values count as unread (their texts stay
// until the next read), and the local list is loaded again from LocalListPath. The link
// stays as it is; each view reads its data again when it is next shown.
void ReloadPhoneData(AppContext& context);

// The end of a run: the local list and the contacts table are written, and every list is
// freed. Returns whether the local list file was written (true when none was loaded).
bool FreeAllLists(AppContext& context);

}  // namespace tavoli
