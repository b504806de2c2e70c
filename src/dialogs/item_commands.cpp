#include "dialogs/item_commands.h"

#include <QDateTime>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "app/contact_card_window.h"
#include "dialogs/calendar_dialog.h"
#include "dialogs/contact_dialog.h"
#include "dialogs/edit_entry_dialog.h"
#include "dialogs/preferred_operator_dialog.h"
#include "services/phonebook/phonebook_storage.h"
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

// The entries `which` names (the local list's or the phone list's), when held.
const PhoneBookList* HeldEntries(const Session& session, SessionList which) {
  if (which == SessionList::kLocalList) {
    return session.local_list() ? &session.local_list()->entries : nullptr;
  }
  return session.phone_list() ? &*session.phone_list() : nullptr;
}

// Runs `save` on the entries of `which` as one edit of that list, told when it saved.
bool SaveInto(Session& session, SessionList which,
              const std::function<bool(PhoneBookList&)>& save) {
  if (which == SessionList::kLocalList) {
    auto local = session.EditLocalList();
    if (!local) return false;
    const bool saved = save(local->entries);
    if (saved) {
      local->counts = CountStorages(local->entries);
    } else {
      local.Quiet();
    }
    return saved;
  }
  auto phone = session.EditPhoneList();
  if (!phone) return false;
  const bool saved = save(*phone);
  if (!saved) phone.Quiet();
  return saved;
}

void AfterChange(WindowServices& services) {
  services.Context().session.ForgetSelection();
  services.RefreshView();
}

// DL_EDIT on the entry at `position` of the list `which` (nothing: a new one with the preset
// texts).
void EditPhoneBookEntry(WindowServices& services, SessionList which,
                        std::optional<std::size_t> position, std::string_view name,
                        std::string_view number, bool send) {
  AppContext& context = services.Context();
  const PhoneBookList* list = HeldEntries(context.session, which);
  if (list == nullptr) return;
  const EntryForm start = position ? EntryFormOf((*list)[*position]) : NewEntryForm(name, number);
  // What the phone's storages take, when a connected phone can say: the name field holds no
  // more, so a name is not cut off by a refusal after OK.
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
  const bool saved = SaveInto(context.session, which, [&](PhoneBookList& entries) {
    return SaveEntryEdit(context, entries, position, dialog.Form(), send).result ==
           ItemSaveResult::kSaved;
  });
  if (saved) AfterChange(services);
}

void EditContactEntry(WindowServices& services, SessionList which,
                      std::optional<std::size_t> position, bool send) {
  AppContext& context = services.Context();
  const PhoneBookList* list = HeldEntries(context.session, which);
  if (list == nullptr) return;
  const ContactEditStart start = StartContactEdit(context, *list, position);
  ContactDialog dialog(services.Window(), start.values);
  if (dialog.exec() != QDialog::Accepted) return;
  SaveInto(context.session, which, [&](PhoneBookList& entries) {
    SaveContactDialog(context, entries, position, start, dialog.Values(), send);
    return true;
  });
  AfterChange(services);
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
    if (!context.session.calendar() || !s.calendar_entry) return;
    const int found = FindCalendarIndex(*context.session.calendar(), s.calendar_entry->index);
    if (found < 0) return;
    position = static_cast<std::size_t>(found);
  }
  // An organiser that was never read gets a list only when an entry is saved into it (it stays
  // not read: the view reads the phone's when it can, and keeps this entry).
  CalendarList unread;
  const bool held = context.session.calendar().has_value();
  const CalendarList& list = held ? *context.session.calendar() : unread;
  // Read now, not at start-up: a run left over midnight offers today's date.
  const QDateTime now = QDateTime::currentDateTime();
  const FormClock clock{now.date().year(), now.date().month(),  now.date().day(),
                        now.time().hour(), now.time().minute(), now.time().second()};
  const CalendarForm start = position ? CalendarFormOf(list[*position]) : NewCalendarForm(clock);
  const CalendarSlotRange range = OrganiserRange(context);
  CalendarDialog dialog(services.Window(), start, range, context.settings, now.date());
  if (dialog.exec() != QDialog::Accepted) return;
  // The dialog's loop may have read the organiser meanwhile (asking the phone for its slots
  // connects it, and the view reads what it lacks): the entry then goes into what was read.
  CalendarSaveResult result = CalendarSaveResult::kSaved;
  if (auto calendar = context.session.EditCalendar()) {
    result = SaveCalendarForm(*calendar, position, dialog.Form(), range, context.ui);
    if (result != CalendarSaveResult::kSaved) calendar.Quiet();
  } else if (held) {
    return;  // dropped while the dialog was open: nothing to save into
  } else {
    result = SaveCalendarForm(unread, position, dialog.Form(), range, context.ui);
    if (result == CalendarSaveResult::kSaved) {
      *context.session.EditCalendar(Session::Missing::kMake) = std::move(unread);
    }
  }
  if (result == CalendarSaveResult::kOrganiserFull) context.ui.ShowNotice(kOrganiserFullText);
  if (result != CalendarSaveResult::kSaved) return;
  AfterChange(services);
}

void EditPreferredOperator(WindowServices& services, bool is_new) {
  AppContext& context = services.Context();
  if (!context.session.networks().preferred) return;
  const OperatorList& preferred = *context.session.networks().preferred;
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
  if (context.session.networks().known) {
    for (const OperatorEntry& network : context.session.networks().known->entries()) {
      choices.push_back(OperatorChoiceText(network.code, network.name));
    }
  }
  PreferredOperatorDialog dialog(services.Window(), index, text, choices);
  if (dialog.exec() != QDialog::Accepted) return;
  {
    auto networks = context.session.EditNetworks();
    if (!networks->preferred ||
        SaveOperatorEdit(context, *networks->preferred, position, dialog.IndexText(),
                         dialog.OperatorText()) != ItemSaveResult::kSaved) {
      networks.Quiet();
      return;
    }
  }
  AfterChange(services);
}

bool IsContact(const ViewSelection& s) { return s.entry && s.entry->storage == kStorageAD; }

void NewItem(WindowServices& services) {
  AppContext& context = services.Context();
  const ViewSelection& s = context.view.selection;
  switch (context.view.current_view) {
    case ViewKind::kLocalList:
      if (IsContact(s)) {
        EditContactEntry(services, SessionList::kLocalList, std::nullopt, false);
      } else {
        EditPhoneBookEntry(services, SessionList::kLocalList, std::nullopt, {}, {}, false);
      }
      return;
    case ViewKind::kPhoneList:
      if (IsContact(s)) {
        EditContactEntry(services, SessionList::kPhoneList, std::nullopt, true);
      } else {
        EditPhoneBookEntry(services, SessionList::kPhoneList, std::nullopt, {}, {}, true);
      }
      return;
    case ViewKind::kCalls:
      EditPhoneBookEntry(services, SessionList::kLocalList, std::nullopt, {}, {}, true);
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
      const SessionList which = local ? SessionList::kLocalList : SessionList::kPhoneList;
      const PhoneBookList* list = HeldEntries(context.session, which);
      if (!list) return;
      const std::optional<std::size_t> position = SelectedPosition(*list, s);
      if (!position) return;
      if ((*list)[*position].storage == kStorageAD) {
        EditContactEntry(services, which, position, !local);
      } else {
        EditPhoneBookEntry(services, which, position, {}, {}, !local);
      }
      return;
    }
    case ViewKind::kCalls:
      if (!s.entry) return;
      // The name the view shows for the call, looked up when the call has none.
      EditPhoneBookEntry(services, SessionList::kLocalList, std::nullopt,
                         ShownEntryName(context, *s.entry), s.entry->number, false);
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
  if (context.view.current_view != ViewKind::kLocalList || !context.session.local_list()) return;
  if (!IsContact(context.view.selection)) return;
  const PhoneBookList& list = context.session.local_list()->entries;
  const std::optional<std::size_t> position = SelectedPosition(list, context.view.selection);
  if (!position) return;
  EditContactEntry(services, SessionList::kLocalList, position, false);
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
