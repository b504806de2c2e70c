#include "session/phone_contacts.h"

#include <algorithm>

#include "session/contact_transfer.h"

namespace tavoli {

PhoneContacts::PhoneContacts(AppContext& context)
    : context_(context), store_(context.link, context.object_caps) {}

void PhoneContacts::Read(PhoneBookList& list, PhoneBookState& state) {
  auto contacts = context_.session.EditContacts();
  const ContactReadResult result = ReadContactsFromPhone(
      contacts->For(context_.settings.local_dbf_path), store_, context_.link, list);
  StorageState& ad = state[kStorageAD];
  ad.used = static_cast<std::uint16_t>(std::clamp(result.read, 0, 65535));
  ad.total = static_cast<std::uint16_t>(std::clamp(result.size, 0, 65535));
  state.FinishRead(kStorageAD, result.outcome == ContactReadOutcome::kComplete, 0);
  // Only a read to the end replaces the contacts (and their table).
  if (result.outcome == ContactReadOutcome::kComplete) {
    contacts.Replaced();
  } else {
    contacts.Quiet();
  }
}

bool PhoneContacts::Write(PhoneBookList& list, bool only_changed, const IndexRange& range) {
  // The cards go out as they are; what the send marks in the list is told by its sender.
  auto contacts = context_.session.EditContacts();
  contacts.Quiet();
  return SendContactsToPhone(contacts->For(context_.settings.local_dbf_path), store_, context_.link,
                             list, only_changed, range);
}

bool PhoneContacts::Erase(int index) { return store_.Erase(index); }

}  // namespace tavoli
