#include "session/reload.h"

#include "session/phonebook_operations.h"

namespace tavoli {

bool FreeAllLists(AppContext& context) {
  bool saved = true;
  if (context.local_list) {
    saved = SaveLocalList(*context.local_list, &context.contacts);
    context.local_list.reset();
  }
  ForgetPhonebooks(context);
  context.contacts.Forget();
  context.messages.reset();
  context.networks.Clear();
  context.calendar.reset();
  return saved;
}

void ReloadPhoneData(AppContext& context) {
  FreeAllLists(context);
  context.phone_info.info_read = false;
  context.local_list = OpenLocalList(context.settings.local_list_path,
                                     context.settings.local_dbf_path, &context.contacts);
}

}  // namespace tavoli
