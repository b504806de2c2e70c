#include "session/list_notices.h"

namespace tavoli {

namespace {

void ForgetSelectionOver(AppContext& context, SessionList list) {
  if (ViewShows(context.view.current_view, list) && context.view.selection.HasRow()) {
    context.NotifySelectionForgotten();
  }
}

}  // namespace

bool ViewShows(ViewKind view, SessionList list) {
  switch (list) {
    case SessionList::kPhoneList:
      return view == ViewKind::kPhoneList;
    case SessionList::kCallsList:
      return view == ViewKind::kCalls;
    case SessionList::kLocalList:
    case SessionList::kContacts:
      return view == ViewKind::kLocalList;
    case SessionList::kMessages:
      return view == ViewKind::kSms;
    case SessionList::kCalendar:
      return view == ViewKind::kCalendar;
    case SessionList::kNetworks:
      return view == ViewKind::kNetworks;
    case SessionList::kPhoneInfo:
      return view == ViewKind::kInfo;
  }
  return false;
}

void ListDropped(AppContext& context, SessionList list) {
  context.NotifyDropped(list);
  ForgetSelectionOver(context, list);
}

void ListReplaced(AppContext& context, SessionList list) {
  context.NotifyFilled(list);
  ForgetSelectionOver(context, list);
}

void ListEdited(AppContext& context, SessionList list) { context.NotifyChanged(list); }

bool IsContextList(const AppContext& context, const PhoneBookList* list, SessionList& which) {
  if (list == nullptr) return false;
  if (context.phone_list && list == &*context.phone_list) {
    which = SessionList::kPhoneList;
  } else if (context.calls_list && list == &*context.calls_list) {
    which = SessionList::kCallsList;
  } else if (context.local_list && list == &context.local_list->entries) {
    which = SessionList::kLocalList;
  } else {
    return false;
  }
  return true;
}

}  // namespace tavoli
