#include "session/phone_contacts.h"

#include <algorithm>

#include "session/contact_transfer.h"
#include "session/list_notices.h"

namespace tavoli {

PhoneContacts::PhoneContacts(AppContext& context)
    : context_(context), store_(context.link, context.object_caps) {}

ContactList& PhoneContacts::Contacts() {
  return context_.contacts.For(context_.settings.local_dbf_path);
}

void PhoneContacts::Read(PhoneBookList& list, PhoneBookState& state) {
  const ContactReadResult result = ReadContactsFromPhone(Contacts(), store_, context_.link, list);
  StorageState& ad = state[kStorageAD];
  ad.used = static_cast<std::uint16_t>(std::clamp(result.read, 0, 65535));
  ad.total = static_cast<std::uint16_t>(std::clamp(result.size, 0, 65535));
  state.FinishRead(kStorageAD, result.outcome == ContactReadOutcome::kComplete, 0);
  // Only a read to the end replaces the contacts (and their table).
  if (result.outcome == ContactReadOutcome::kComplete) {
    ListReplaced(context_, SessionList::kContacts);
  }
}

bool PhoneContacts::Write(PhoneBookList& list, bool only_changed, const IndexRange& range) {
  return SendContactsToPhone(Contacts(), store_, context_.link, list, only_changed, range);
}

bool PhoneContacts::Erase(int index) { return store_.Erase(index); }

}  // namespace tavoli
