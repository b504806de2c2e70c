// The notices that go with replacing or dropping a list of the context: the front end learns
// that the list changed, and a selection in the view that shows it is forgotten, since its
// row and record may no longer exist.
//
//   context.phone_list.reset();
//   ListDropped(context, SessionList::kPhoneList);   // dropped notice; selection forgotten
#pragma once

#include "session/app_context.h"
#include "session/session_observer.h"
#include "texts/view_kind.h"

namespace tavoli {

// True when `view` shows (rows of) `list`: the local list view also shows the contacts.
bool ViewShows(ViewKind view, SessionList list);

// `list` was freed: one dropped notice, and a selection in the current view is forgotten
// (with its notice) when that view shows the list.
void ListDropped(AppContext& context, SessionList list);
// `list` was read or loaded whole in place of what it held: one filled notice, and a
// selection over it is forgotten as above.
void ListReplaced(AppContext& context, SessionList list);
// Entries of `list` were added, edited or deleted where they stand: one changed notice.
void ListEdited(AppContext& context, SessionList list);

// Which of the context's lists `list` is, if any (a list built for one command is none).
bool IsContextList(const AppContext& context, const PhoneBookList* list, SessionList& which);

}  // namespace tavoli
