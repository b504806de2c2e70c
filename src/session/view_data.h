// What each view of the main window's list needs from the phone and the files, and the step
// that reads it. The list view runs this step queued, before it paints and never inside a
// paint: a paint only draws what is in memory.
//
//   if (ViewLacksData(context, ViewKind::kSms)) EnsureViewData(context, ViewKind::kSms);
//
// A failed read leaves the view's list missing, as the phone did not return it; whoever runs
// the step decides when to try again (the list view: at the next view switch, reload or
// connect, never because the error box of the failure made it repaint).
#pragma once

#include "session/app_context.h"
#include "texts/view_kind.h"

namespace tavoli {

// Returns whether `view` still lacks something it reads: the local list not loaded; the
// storages not asked, or one of the view's storages not read; no message list; the Info
// values not read since the reload; the available or the known networks not read; no
// calendar.
bool ViewLacksData(const AppContext& context, ViewKind view);

// Reads what `view` lacks, in the order its paint used to read it, and tells the observer
// which lists were filled:
// - local list: loads it from LocalListPath;
// - phone list: connects and asks the storages when not known, then ON (unless NoLoadON),
//   ME, FD (unless NoLoadFD), SM and AD; the storages read to the end replace their entries in
//   a loaded local list (entries changed there and not yet sent stay);
// - calls: the same for MC, RC, DC and LD, never copied into the local list;
// - SMS: connects and reads both storages; a failed read leaves no list;
// - Info: the phone's identity, once;
// - networks: the available networks, then the known networks with the preferred list;
// - calendar: connects and reads the organiser.
// Returns whether something was read or loaded.
bool EnsureViewData(AppContext& context, ViewKind view);

}  // namespace tavoli
