#include "session/item_edits.h"

#include "data/contacts/contact_list.h"
#include "services/phone_work.h"
#include "services/phonebook/phonebook_lookup.h"
#include "services/phonebook/phonebook_storage.h"
#include "session/contact_transfer.h"
#include "session/phone_contacts.h"
#include "session/phone_object_stores.h"
#include "texts/countries.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr int kQuestionCaption = 34;  // "Dotaz"
constexpr int kOverwriteText = 39;    // "Chcete prepísať existujúcu položku?"
constexpr int kErrorCaption = 37;     // "Chyba"
constexpr int kNoCodeText = 38;       // "Názov musí obsahovať päťmiestné číslo siete!"
constexpr std::size_t kOperatorChoiceMax = 39;
constexpr int kEntryIndexMax = 32767;  // indexes are 16-bit

bool AskOverwrite(UserInterface& ui) {
  return ui.ShowMessage(MessageText(kQuestionCaption), MessageText(kOverwriteText)) ==
         UserInterface::Button::kOk;
}

// The contacts held for the local list's table. What is done with them here is told by the
// save that does it, once.
ContactList& Contacts(AppContext& context) {
  auto contacts = context.session.EditContacts();
  contacts.Quiet();
  return contacts->For(context.settings.local_dbf_path);
}

// The smallest index from 1 up that neither an entry of the list nor, for a contact, a
// record of the contacts table uses: a new card must not hide behind another's record.
int FreeIndex(AppContext& context, const PhoneBookList& list, int storage) {
  if (storage != kStorageAD) return FirstFreeIndex(list, storage);
  ContactList& contacts = Contacts(context);
  for (int index = 1;; ++index) {
    if (list.Find(storage, index) == PhoneBookList::kNotFound &&
        FindContactRecord(contacts, index) <= 0) {
      return index;
    }
  }
}

// Writes one entry to the phone at once (a card for a contact), inside the busy box, when
// the position is one this run read. Returns whether the phone took it.
bool WriteDirectly(AppContext& context, const PhoneBookEntry& entry) {
  if (!DirectWriteAllowed(context.phonebooks, entry.storage, entry.index)) return false;
  ScopedBusyBox busy(context.connection);
  bool written = false;
  if (entry.storage == kStorageAD) {
    PhoneVCardStore store(context.link, context.object_caps);
    written = SendContact(Contacts(context), store, entry.index);
  } else {
    PhoneContacts contacts(context);
    PhonebookAccess access{context.connection, context.phonebooks, context.object_caps, &contacts};
    written = WriteEntryChecked(access, entry);
  }
  return written;
}

void EraseOnPhone(AppContext& context, int storage, int index) {
  if (!DirectWriteAllowed(context.phonebooks, storage, index)) return;
  ScopedBusyBox busy(context.connection);
  PhoneContacts contacts(context);
  PhonebookAccess access{context.connection, context.phonebooks, context.object_caps, &contacts};
  DeleteEntryAt(access, storage, index);
}

// After the dialog: the entry goes back into the list; with `send` it is written, and the
// position it left on the phone (another index or storage) is emptied once the write worked.
EntrySaveOutcome Finish(AppContext& context, PhoneBookList& list, PhoneBookEntry entry,
                        std::optional<std::pair<int, int>> left, bool send) {
  EntrySaveOutcome out;
  out.result = ItemSaveResult::kSaved;
  const PhoneBookEntry* stored = list.Insert(entry);
  if (!stored) {
    // Only a new entry can find the list full (an edited one left its place first).
    context.ui.ShowError(std::to_string(PhoneBookList::kMaxEntries) +
                         std::string(" položiek je najviac, čo zoznam pojme: nová položka sa "
                                     "nepridala. Najprv niektorú vymažte."_cp));
    out.result = ItemSaveResult::kCancelled;
    return out;
  }
  out.position = list.PositionOf(stored);
  if (send && context.connection.Connect()) {
    out.written = WriteDirectly(context, entry);
    if (out.written) {
      list.SetChanged(out.position, false);
      if (left && list.Find(left->first, left->second) == PhoneBookList::kNotFound) {
        EraseOnPhone(context, left->first, left->second);
      }
    }
  }
  return out;
}

}  // namespace

EntryForm EntryFormOf(const PhoneBookEntry& entry) {
  return {entry.name, entry.number, std::to_string(entry.index), entry.vip, entry.storage};
}

EntryForm NewEntryForm(std::string_view name, std::string_view number) {
  return {std::string(name), std::string(number), {}, false, kStorageSM};
}

std::optional<int> TypedItemIndex(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
    if (value > kEntryIndexMax) return -1;
  }
  return value;
}

bool DirectWriteAllowed(const PhoneBookState& state, int storage, int index) {
  if (storage < 0 || storage >= kStorageCount || index < 1) return false;
  const StorageState& s = state[storage];
  // A storage filled from the local list counts as read without a position limit, yet the
  // program never saw what the phone holds there.
  const bool read_from_phone =
      s.read && (s.read_to_end || s.known_through != StorageState::kWholeStorage);
  return read_from_phone && index <= s.known_through;
}

EntrySaveOutcome SaveEntryEdit(AppContext& context, PhoneBookList& list,
                               std::optional<std::size_t> position, const EntryForm& form,
                               bool send) {
  // A saved contact changes the contacts table: told once when the save is over.
  auto told = context.session.EditContacts();
  told.Quiet();
  const std::optional<int> wanted = TypedItemIndex(form.index);
  if (wanted && *wanted < 0) return {ItemSaveResult::kBadIndex};
  if (position && *position >= list.size()) return {ItemSaveResult::kCancelled};
  // A new entry counts as having had SIM index 0, so a typed index is always looked up.
  PhoneBookEntry entry = position ? list[*position] : PhoneBookEntry{.storage = kStorageSM};
  const int had_storage = entry.storage;
  const int had_index = entry.index;
  const int storage = form.storage;

  bool replace = false;
  if (wanted && (*wanted != had_index || storage != had_storage)) {
    bool taken = list.Find(storage, *wanted) != PhoneBookList::kNotFound;
    if (storage == kStorageAD) taken = taken || FindContactRecord(Contacts(context), *wanted) > 0;
    if (taken) {
      if (!AskOverwrite(context.ui)) return {ItemSaveResult::kCancelled};
      replace = true;
    }
  }

  if (position) list.Erase(*position);
  if (replace) {
    const std::size_t other = list.Find(storage, *wanted);
    if (other != PhoneBookList::kNotFound) list.Erase(other);
    if (storage == kStorageAD) DeleteContact(Contacts(context), *wanted);
  }
  entry.name = form.name;
  entry.number = form.number;
  entry.storage = static_cast<std::uint8_t>(storage);
  entry.index = static_cast<std::int16_t>(wanted ? *wanted : FreeIndex(context, list, storage));
  entry.vip = form.vip;
  entry.changed = true;

  if (storage == kStorageAD) {
    ContactList& contacts = Contacts(context);
    if (FindContactRecord(contacts, entry.index) <= 0) {
      ContactEditValues values;
      values.display_name = entry.name;
      values.last_name = entry.name;
      values.tel_cell = entry.number;
      values.vip = entry.vip;
      SaveContactEdit(contacts, 0, entry.index, values, RevisionNow());
    }
  }

  std::optional<std::pair<int, int>> left;
  if (position && (had_storage != entry.storage || had_index != entry.index)) {
    left = std::pair{had_storage, had_index};
  }
  EntrySaveOutcome out = Finish(context, list, std::move(entry), left, send);
  if (out.result == ItemSaveResult::kSaved && storage == kStorageAD) told.Changed();
  return out;
}

ContactEditStart StartContactEdit(AppContext& context, const PhoneBookList& list,
                                  std::optional<std::size_t> position) {
  ContactList& contacts = Contacts(context);
  ContactEditStart start;
  if (!position || *position >= list.size()) {
    start.index = FreeIndex(context, list, kStorageAD);
    return start;
  }
  const PhoneBookEntry& entry = list[*position];
  start.index = entry.index;
  start.record = FindContactRecord(contacts, entry.index);
  start.values = LoadContactEdit(contacts, start.record, entry.name, entry.number);
  if (start.record <= 0) start.values.vip = entry.vip;
  return start;
}

EntrySaveOutcome SaveContactDialog(AppContext& context, PhoneBookList& list,
                                   std::optional<std::size_t> position,
                                   const ContactEditStart& start, const ContactEditValues& values,
                                   bool send) {
  if (position && *position >= list.size()) return {ItemSaveResult::kCancelled};
  // The contact's values go into the table whatever becomes of the entry: one notice.
  auto told = context.session.EditContacts();
  PhoneBookEntry entry = position ? list[*position] : PhoneBookEntry{.storage = kStorageAD};
  const std::string_view cell = TrimBlanks(values.tel_cell);
  const std::string_view home = TrimBlanks(values.tel_home);
  entry.number = std::string(!cell.empty()   ? cell
                             : !home.empty() ? home
                                             : TrimBlanks(values.tel_work));
  const std::string_view last = TrimBlanks(values.last_name);
  const std::string_view first = TrimBlanks(values.first_name);
  if (last.empty() && first.empty()) {
    entry.name = std::string(TrimBlanks(values.display_name));
  } else {
    entry.name = std::string(last) + " " + std::string(first);
  }
  entry.vip = values.vip;
  entry.index = static_cast<std::int16_t>(start.index);
  entry.changed = true;
  SaveContactEdit(Contacts(context), start.record, start.index, values, RevisionNow());
  if (position) list.Erase(*position);
  return Finish(context, list, std::move(entry), std::nullopt, send);
}

std::string OperatorChoiceText(std::int32_t code, std::string_view name) {
  std::string text =
      std::string(CountryName(code)) + " <" + std::string(name) + "> " + std::to_string(code);
  if (text.size() > kOperatorChoiceMax) text.resize(kOperatorChoiceMax);
  return text;
}

ItemSaveResult SaveOperatorEdit(AppContext& context, OperatorList& preferred,
                                std::optional<std::size_t> position, std::string_view index_text,
                                std::string_view operator_text) {
  const std::int32_t code = NetworkCodeInText(operator_text);
  if (code == 0) {
    context.ui.ShowMessage(MessageText(kErrorCaption), MessageText(kNoCodeText));
    return ItemSaveResult::kNoCode;
  }
  const std::optional<int> wanted = TypedItemIndex(index_text);
  if (wanted && *wanted < 0) return ItemSaveResult::kBadIndex;
  if (position && *position >= preferred.size()) return ItemSaveResult::kCancelled;
  const int had = position ? preferred[*position].status : 0;
  bool replace = false;
  if (wanted && *wanted != had && preferred.Find(*wanted) >= 0) {
    if (!AskOverwrite(context.ui)) return ItemSaveResult::kCancelled;
    replace = true;
  }
  OperatorEntry entry = position ? preferred.Take(*position) : OperatorEntry{};
  if (replace) {
    const int other = preferred.Find(*wanted);
    if (other >= 0) preferred.Take(static_cast<std::size_t>(other));
  }
  entry.name = KnownNetworkName(context.session.networks(), code);
  if (entry.name.size() > kOperatorNameMax) entry.name.resize(kOperatorNameMax);
  entry.status = static_cast<std::int16_t>(wanted ? *wanted : FirstFreePosition(preferred));
  entry.code = code;
  preferred.Insert(std::move(entry));
  return ItemSaveResult::kSaved;
}

}  // namespace tavoli
