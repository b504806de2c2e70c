#include "session/item_deletion.h"

#include "services/phone_work.h"
#include "services/phonebook/phonebook_storage.h"
#include "services/sms/sms_reading.h"
#include "session/phone_contacts.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr int kQuestionCaption = 34;  // "Dotaz"
constexpr int kDeleteItemText = 35;   // "Chcete vymazať vybranú položku?"
constexpr int kDeleteSmsText = 36;    // "Chcete vymazať vybranú správu?"

bool Confirm(AppContext& context, int text) {
  return context.ui.ShowMessage(MessageText(kQuestionCaption), MessageText(text)) ==
         UserInterface::Button::kOk;
}

// The selected entry's position in `list`: the selection's own position when it still holds
// that entry, else the entry of its storage and index.
std::size_t EntryPosition(const PhoneBookList& list, const ViewSelection& selection) {
  const PhoneBookEntry& entry = *selection.entry;
  const int at = selection.list_index;
  if (at >= 0 && static_cast<std::size_t>(at) < list.size() && list[at] == entry) {
    return static_cast<std::size_t>(at);
  }
  return list.Find(entry.storage, entry.index);
}

void DeleteOnPhone(AppContext& context, int storage, int index) {
  ScopedBusyBox busy(context.connection);
  PhoneContacts contacts(context);
  PhonebookAccess access{context.connection, context.phonebooks, context.object_caps, &contacts};
  DeleteEntryAt(access, storage, index);
}

const PhoneBookList* HeldList(const Session& session, SessionList which) {
  switch (which) {
    case SessionList::kLocalList:
      return session.local_list() ? &session.local_list()->entries : nullptr;
    case SessionList::kPhoneList:
      return session.phone_list() ? &*session.phone_list() : nullptr;
    case SessionList::kCallsList:
      return session.calls_list() ? &*session.calls_list() : nullptr;
    default:
      return nullptr;
  }
}

bool DeleteEntry(AppContext& context, SessionList which) {
  const ViewSelection& selection = context.view.selection;
  const PhoneBookList* list = HeldList(context.session, which);
  if (!list || !selection.entry) return false;
  const std::size_t position = EntryPosition(*list, selection);
  if (position == PhoneBookList::kNotFound) return false;
  if (!Confirm(context, kDeleteItemText)) return false;
  const PhoneBookEntry entry = (*list)[position];
  Session& session = context.session;
  switch (which) {
    case SessionList::kCallsList: {
      auto calls = session.EditCallsList();
      if (context.connection.Connect()) DeleteOnPhone(context, entry.storage, entry.index);
      calls->Erase(position);
      return true;
    }
    case SessionList::kLocalList:
    case SessionList::kPhoneList:
      if (entry.storage == kStorageAD) {
        auto contacts = session.EditContacts();
        DeleteContact(contacts->For(context.settings.local_dbf_path), entry.index);
      }
      if (which == SessionList::kLocalList) {
        auto local = session.EditLocalList();
        local->entries.Erase(position);
        local->counts = CountStorages(local->entries);
      } else {
        auto phone = session.EditPhoneList();
        phone->Erase(position);
        if (context.connection.Connect()) DeleteOnPhone(context, entry.storage, entry.index);
      }
      return true;
    default:
      return false;
  }
}

bool DeleteMessage(AppContext& context) {
  const ViewSelection& selection = context.view.selection;
  if (!context.session.messages() || !selection.sms) return false;
  const SmsList& messages = *context.session.messages();
  std::size_t position = messages.size();
  const int at = selection.list_index;
  if (at >= 0 && static_cast<std::size_t>(at) < messages.size() &&
      messages[at].index == selection.sms->index &&
      messages[at].storage == selection.sms->storage) {
    position = static_cast<std::size_t>(at);
  } else {
    for (std::size_t i = 0; i < messages.size(); ++i) {
      if (messages[i].index == selection.sms->index &&
          messages[i].storage == selection.sms->storage) {
        position = i;
        break;
      }
    }
  }
  if (position == messages.size()) return false;
  if (!Confirm(context, kDeleteSmsText)) return false;
  if (!context.connection.Connect()) return false;
  bool deleted = false;
  {
    ScopedBusyBox busy(context.connection);
    // Every part in its own storage, and the message stays listed unless the phone took each
    // delete: a refused one leaves a message that is still on the phone.
    deleted = DeleteSms(context.link, messages[position]);
  }
  if (!deleted) return false;
  context.session.EditMessages()->RemoveAt(position);
  return true;
}

bool DeleteCalendarEntry(AppContext& context) {
  const ViewSelection& selection = context.view.selection;
  const auto& calendar = context.session.calendar();
  if (!calendar || !selection.calendar_entry) return false;
  const int position = FindCalendarIndex(*calendar, selection.calendar_entry->index);
  if (position < 0) return false;
  if (!Confirm(context, kDeleteItemText)) return false;
  context.session.EditCalendar()->Delete(static_cast<std::size_t>(position));
  return true;
}

bool DeletePreferredOperator(AppContext& context) {
  const ViewSelection& selection = context.view.selection;
  const NetworkLists& networks = context.session.networks();
  if (!networks.preferred || !selection.preferred_operator) return false;
  const int position = networks.preferred->Find(selection.preferred_operator->status);
  if (position < 0) return false;
  if (!Confirm(context, kDeleteItemText)) return false;
  context.session.EditNetworks()->preferred->Take(static_cast<std::size_t>(position));
  return true;
}

}  // namespace

bool DeleteSelectedItem(AppContext& context) {
  bool removed = false;
  switch (context.view.current_view) {
    case ViewKind::kLocalList:
      removed = DeleteEntry(context, SessionList::kLocalList);
      break;
    case ViewKind::kPhoneList:
      removed = DeleteEntry(context, SessionList::kPhoneList);
      break;
    case ViewKind::kCalls:
      removed = DeleteEntry(context, SessionList::kCallsList);
      break;
    case ViewKind::kSms:
      removed = DeleteMessage(context);
      break;
    case ViewKind::kCalendar:
      removed = DeleteCalendarEntry(context);
      break;
    case ViewKind::kNetworks:
      removed = DeletePreferredOperator(context);
      break;
    case ViewKind::kInfo:
      break;
  }
  if (removed) context.session.ForgetSelection();
  return removed;
}

}  // namespace tavoli
