#include "dialogs/item_commands.h"

#include <QDateTime>
#include <limits>
#include <optional>
#include <vector>

#include "app/contact_card_window.h"
#include "dialogs/calendar_dialog.h"
#include "dialogs/contact_dialog.h"
#include "dialogs/edit_entry_dialog.h"
#include "dialogs/preferred_operator_dialog.h"
#include "services/phonebook_storage.h"
#include "session/app_context.h"
#include "session/item_deletion.h"
#include "session/item_edits.h"
#include "session/phone_object_stores.h"

namespace tavoli {
namespace {

// The list the selection's entry belongs to and its position there, when it is still there.
std::optional<std::size_t> SelectedPosition(const PhoneBookList& list, const ViewSelection& s) {
  if (!s.entry) return std::nullopt;
  const int at = s.list_index;
  if (at >= 0 && static_cast<std::size_t>(at) < list.size() && list[at] == *s.entry) {
    return static_cast<std::size_t>(at);
  }
  const std::size_t found = list.Find(s.entry->storage, s.entry->index);
  if (found == PhoneBookList::kNotFound) return std::nullopt;
  return found;
}

void AfterChange(WindowServices& services, SessionList list) {
  AppContext& context = services.Context();
  if (context.local_list && list == SessionList::kLocalList) {
    context.local_list->counts = CountStorages(context.local_list->entries);
  }
  context.NotifyChanged(list);
  context.NotifySelectionForgotten();
  services.RefreshView();
}

// DL_EDIT on the entry at `position` of `list` (nothing: a new one with the preset texts).
void EditPhoneBookEntry(WindowServices& services, PhoneBookList& list,
                        std::optional<std::size_t> position, std::string_view name,
                        std::string_view number, bool send, SessionList which) {
  const EntryForm start = position ? EntryFormOf(list[*position]) : NewEntryForm(name, number);
  // What the phone's storages take, when a connected phone can say: the name field holds no
  // more, so a name is not cut off by a refusal after OK.
  AppContext& context = services.Context();
  std::array<int, kStorageCount> name_lengths{};
  if (context.connection.Connected()) {
    const PhonebookAccess access{context.connection, context.phonebooks, context.object_caps};
    for (const int storage : {kStorageFD, kStorageSM, kStorageME, kStorageON}) {
      if (context.phonebooks.supported_storages() == 0 || context.phonebooks.IsSupported(storage)) {
        name_lengths[storage] = StorageNameLength(access, storage);
      }
    }
  }
  EditEntryDialog dialog(services.Window(), start, name_lengths, send);
  if (dialog.exec() != QDialog::Accepted) return;
  const EntrySaveOutcome out =
      SaveEntryEdit(services.Context(), list, position, dialog.Form(), send);
  if (out.result != ItemSaveResult::kSaved) return;
  if (dialog.Form().storage == kStorageAD) services.Context().NotifyChanged(SessionList::kContacts);
  AfterChange(services, which);
}

void EditContactEntry(WindowServices& services, PhoneBookList& list,
                      std::optional<std::size_t> position, bool send, SessionList which) {
  AppContext& context = services.Context();
  const ContactEditStart start = StartContactEdit(context, list, position);
  ContactDialog dialog(services.Window(), start.values);
  if (dialog.exec() != QDialog::Accepted) return;
  SaveContactDialog(context, list, position, start, dialog.Values(), send);
  context.NotifyChanged(SessionList::kContacts);
  AfterChange(services, which);
}

// The phone's organiser slots, asking the phone when they are not known yet. Without a phone
// to ask, any slot from 1 up (the entry waits in the list for the next upload): an unknown
// range must not read as a full organiser.
CalendarSlotRange OrganiserRange(AppContext& context) {
  if (context.object_caps.Has(BinaryObjectType::kVcs)) {
    const Range range = context.object_caps.RangeOf(BinaryObjectType::kVcs);
    if (range.first >= 0 && range.last >= range.first) {
      return {static_cast<std::uint16_t>(range.first), static_cast<std::uint16_t>(range.last)};
    }
    return {};
  }
  if (!context.connection.Connect()) return {1, std::numeric_limits<std::uint16_t>::max()};
  PhoneCalendarStore store(context.link, context.object_caps);
  return store.Range().value_or(CalendarSlotRange{});
}

void EditCalendarEntry(WindowServices& services, bool is_new) {
  AppContext& context = services.Context();
  std::optional<std::size_t> position;
  if (!is_new) {
    const ViewSelection& s = context.view.selection;
    if (!context.calendar || !s.calendar_entry) return;
    const int found = FindCalendarIndex(*context.calendar, s.calendar_entry->index);
    if (found < 0) return;
    position = static_cast<std::size_t>(found);
  }
  // An organiser that was never read gets a list only when an entry is saved into it: an
  // empty list left behind would stand for a read organiser, and the view would never read
  // the phone's.
  CalendarList unread;
  CalendarList& list = context.calendar ? *context.calendar : unread;
  // Read now, not at start-up: a run left over midnight offers today's date.
  const QDateTime now = QDateTime::currentDateTime();
  const FormClock clock{now.date().year(), now.date().month(),  now.date().day(),
                        now.time().hour(), now.time().minute(), now.time().second()};
  const CalendarForm start = position ? CalendarFormOf(list[*position]) : NewCalendarForm(clock);
  const CalendarSlotRange range = OrganiserRange(context);
  CalendarDialog dialog(services.Window(), start, range, context.settings, now.date());
  if (dialog.exec() != QDialog::Accepted) return;
  const CalendarSaveResult result =
      SaveCalendarForm(list, position, dialog.Form(), range, context.ui);
  if (result == CalendarSaveResult::kOrganiserFull) context.ui.ShowNotice(kOrganiserFullText);
  if (result != CalendarSaveResult::kSaved) return;
  if (&list == &unread) context.calendar.emplace(std::move(unread));
  AfterChange(services, SessionList::kCalendar);
}

void EditPreferredOperator(WindowServices& services, bool is_new) {
  AppContext& context = services.Context();
  if (!context.networks.preferred) return;
  OperatorList& preferred = *context.networks.preferred;
  std::optional<std::size_t> position;
  std::string index;
  std::string text;
  if (!is_new) {
    const ViewSelection& s = context.view.selection;
    if (!s.preferred_operator) return;
    const int found = preferred.Find(s.preferred_operator->status);
    if (found < 0) return;
    position = static_cast<std::size_t>(found);
    const OperatorEntry& row = preferred[*position];
    index = std::to_string(row.status);
    text = OperatorChoiceText(row.code, row.name);
  }
  std::vector<std::string> choices;
  if (context.networks.known) {
    for (const OperatorEntry& network : context.networks.known->entries()) {
      choices.push_back(OperatorChoiceText(network.code, network.name));
    }
  }
  PreferredOperatorDialog dialog(services.Window(), index, text, choices);
  if (dialog.exec() != QDialog::Accepted) return;
  if (SaveOperatorEdit(context, preferred, position, dialog.IndexText(), dialog.OperatorText()) !=
      ItemSaveResult::kSaved) {
    return;
  }
  AfterChange(services, SessionList::kNetworks);
}

bool IsContact(const ViewSelection& s) { return s.entry && s.entry->storage == kStorageAD; }

void NewItem(WindowServices& services) {
  AppContext& context = services.Context();
  const ViewSelection& s = context.view.selection;
  switch (context.view.current_view) {
    case ViewKind::kLocalList:
      if (!context.local_list) return;
      if (IsContact(s)) {
        EditContactEntry(services, context.local_list->entries, std::nullopt, false,
                         SessionList::kLocalList);
      } else {
        EditPhoneBookEntry(services, context.local_list->entries, std::nullopt, {}, {}, false,
                           SessionList::kLocalList);
      }
      return;
    case ViewKind::kPhoneList:
      if (!context.phone_list) return;
      if (IsContact(s)) {
        EditContactEntry(services, *context.phone_list, std::nullopt, true,
                         SessionList::kPhoneList);
      } else {
        EditPhoneBookEntry(services, *context.phone_list, std::nullopt, {}, {}, true,
                           SessionList::kPhoneList);
      }
      return;
    case ViewKind::kCalls:
      if (!context.local_list) return;
      EditPhoneBookEntry(services, context.local_list->entries, std::nullopt, {}, {}, true,
                         SessionList::kLocalList);
      return;
    case ViewKind::kSms:
      // A new message: the SMS dialog starts empty when nothing is selected.
      context.view.selection.sms.reset();
      services.RunCommand(Command::kSendSms);
      return;
    case ViewKind::kCalendar:
      EditCalendarEntry(services, true);
      return;
    case ViewKind::kNetworks:
      EditPreferredOperator(services, true);
      return;
    case ViewKind::kInfo:
      return;
  }
}

void EditItem(WindowServices& services) {
  AppContext& context = services.Context();
  const ViewSelection& s = context.view.selection;
  switch (context.view.current_view) {
    case ViewKind::kLocalList:
    case ViewKind::kPhoneList: {
      const bool local = context.view.current_view == ViewKind::kLocalList;
      PhoneBookList* list = local ? (context.local_list ? &context.local_list->entries : nullptr)
                                  : (context.phone_list ? &*context.phone_list : nullptr);
      if (!list) return;
      const std::optional<std::size_t> position = SelectedPosition(*list, s);
      if (!position) return;
      const SessionList which = local ? SessionList::kLocalList : SessionList::kPhoneList;
      if ((*list)[*position].storage == kStorageAD) {
        EditContactEntry(services, *list, position, !local, which);
      } else {
        EditPhoneBookEntry(services, *list, position, {}, {}, !local, which);
      }
      return;
    }
    case ViewKind::kCalls:
      if (!context.local_list || !s.entry) return;
      // The name the view shows for the call, looked up when the call has none.
      EditPhoneBookEntry(services, context.local_list->entries, std::nullopt,
                         ShownEntryName(context, *s.entry), s.entry->number, false,
                         SessionList::kLocalList);
      return;
    case ViewKind::kSms:
      // The selected message, shown in the SMS dialog; without one there is nothing to edit.
      if (s.sms) services.RunCommand(Command::kSendSms);
      return;
    case ViewKind::kCalendar:
      EditCalendarEntry(services, false);
      return;
    case ViewKind::kNetworks:
      EditPreferredOperator(services, false);
      return;
    case ViewKind::kInfo:
      return;
  }
}

void EditContact(WindowServices& services) {
  AppContext& context = services.Context();
  if (context.view.current_view != ViewKind::kLocalList || !context.local_list) return;
  if (!IsContact(context.view.selection)) return;
  PhoneBookList& list = context.local_list->entries;
  const std::optional<std::size_t> position = SelectedPosition(list, context.view.selection);
  if (!position) return;
  EditContactEntry(services, list, position, false, SessionList::kLocalList);
}

void DeleteItem(WindowServices& services) {
  if (DeleteSelectedItem(services.Context())) services.RefreshView();
}

}  // namespace

CommandBindings ItemCommands() {
  return {
      {Command::kNewItem, NewItem},
      {Command::kEditItem, EditItem},
      {Command::kDeleteItem, DeleteItem},
      {Command::kEditContact, EditContact},
  };
}

}  // namespace tavoli
