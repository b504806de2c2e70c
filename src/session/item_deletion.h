// The delete command of every view: the selected entry, message, organiser entry or
// preferred operator leaves its list after the user confirmed, and where the phone holds it,
// the phone's copy goes too.
//
//   context.view.current_view = ViewKind::kCalls;   // the list view filled the selection
//   if (DeleteSelectedItem(context)) RefreshView();
#pragma once

#include "session/app_context.h"

namespace tavoli {

// Asks "Chcete vymazať vybranú položku?" (a message: "Chcete vymazať vybranú správu?") and on
// OK removes the selected item of the current view. A message leaves the list only when the
// phone deleted every part of it, each in its own storage. Returns whether something was
// removed; the selection is then forgotten and the list's observers told.
bool DeleteSelectedItem(AppContext& context);

}  // namespace tavoli
