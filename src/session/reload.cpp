#include "session/reload.h"

namespace tavoli {

bool FreeAllLists(AppContext& context) {
  bool saved = true;
  if (context.local_list) {
    saved = SaveLocalList(*context.local_list, &context.contacts);
    context.local_list.reset();
    context.NotifyDropped(SessionList::kLocalList);
  }
  if (context.phone_list) context.NotifyDropped(SessionList::kPhoneList);
  if (context.calls_list) context.NotifyDropped(SessionList::kCallsList);
  // The phonebooks as ForgetPhonebooks drops them, with one notice per list for the reload.
  context.phone_list.reset();
  context.calls_list.reset();
  context.phonebooks.Clear();
  if (context.contacts.held()) context.NotifyDropped(SessionList::kContacts);
  context.contacts.Forget();
  if (context.messages) context.NotifyDropped(SessionList::kMessages);
  context.messages.reset();
  context.networks.Clear();
  context.NotifyDropped(SessionList::kNetworks);
  if (context.calendar) context.NotifyDropped(SessionList::kCalendar);
  context.calendar.reset();
  // Whatever view is current, its list is gone.
  if (context.view.selection.HasRow()) context.NotifySelectionForgotten();
  return saved;
}

void ReloadPhoneData(AppContext& context) {
  FreeAllLists(context);
  context.phone_info.info_read = false;
  context.NotifyChanged(SessionList::kPhoneInfo);
  context.local_list = OpenLocalList(context.settings.local_list_path,
                                     context.settings.local_dbf_path, &context.contacts);
  context.NotifyFilled(SessionList::kLocalList);
}

}  // namespace tavoli
