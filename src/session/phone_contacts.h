// Storage AD of the phonebook operations: the contacts of the context (the table beside the local
// list) read from and sent to the phone's vCard objects.
//
//   PhoneContacts contacts(context);
//   ReadPhoneListView(context, &contacts);
#pragma once

#include "services/phonebook/phonebook_storage.h"
#include "session/app_context.h"
#include "session/phone_object_stores.h"

namespace tavoli {

class PhoneContacts final : public ContactStorage {
 public:
  // The context must outlive this object.
  explicit PhoneContacts(AppContext& context);

  // Reads every card index; used is the cards read, total the phone's indexes, and the
  // storage counts as read to the end only when every index was read.
  void Read(PhoneBookList& list, PhoneBookState& state) override;
  bool Write(PhoneBookList& list, bool only_changed, const IndexRange& range) override;
  bool Erase(int index) override;

 private:
  AppContext& context_;
  PhoneVCardStore store_;
};

}  // namespace tavoli
