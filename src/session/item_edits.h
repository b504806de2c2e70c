// What the item dialogs do with what the user confirmed, apart from their widgets: a
// phonebook entry (DL_EDIT), a contact (DL_EDITCONTACT) and a preferred operator
// (DL_PREFOPER) go back into their lists, with the index conflict question, the automatic
// index and, where the command says so, the write to the phone.
//
//   EntryForm form = EntryFormOf(context.session.local_list()->entries[3]);
//   form.name = "Jano";
//   auto local = context.session.EditLocalList();
//   SaveEntryEdit(context, local->entries, 3, form, /*send=*/false);
//
// A direct write to the phone goes only to a position the program read from the phone in
// this run (DirectWriteAllowed); otherwise the entry keeps its changed mark for a later send.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/contacts/contact_edit.h"
#include "session/app_context.h"

namespace tavoli {

// The fields of DL_EDIT.
struct EntryForm {
  std::string name;
  std::string number;
  std::string index;  // empty asks for an automatic index
  bool vip = false;
  int storage = kStorageSM;
};

// The form of an existing entry; a new one starts as SIM entry with the preset name and number.
EntryForm EntryFormOf(const PhoneBookEntry& entry);
EntryForm NewEntryForm(std::string_view name, std::string_view number);

enum class ItemSaveResult {
  kSaved,
  kCancelled,  // the user kept the item that held the wanted index: nothing changed
  kBadIndex,   // the index text is no index: nothing changed
  kNoCode,     // DL_PREFOPER: the operator text holds no five-digit code (error 37/38 shown)
};

struct EntrySaveOutcome {
  ItemSaveResult result = ItemSaveResult::kCancelled;
  // Where the entry now stands in the list (PhoneBookList::kNotFound unless saved).
  std::size_t position = PhoneBookList::kNotFound;
  bool written = false;  // the phone took the entry
};

// Returns the index an index field asks for: nothing for an empty (or blank) text, -1 for a
// text that is no index 0 … 32767. " 12 " gives 12.
std::optional<int> TypedItemIndex(std::string_view text);

// Returns whether an entry of `storage` at `index` may be written to the phone at once: the
// storage was read from the phone in this run (not filled from the local list) and the
// reading reached that position. A read cut short at position 41 allows 1 … 41 only.
bool DirectWriteAllowed(const PhoneBookState& state, int storage, int index);

// DL_EDIT confirmed for the entry at `position` of `list` (nothing: a new entry). An index
// or storage that differs from what the entry had (a new entry had SM, index 0) and is taken
// asks "Chcete prepísať existujúcu položku?"; OK removes the other entry. A new contact
// (storage AD) also counts as conflicting with an INDEX the contacts table uses, and its
// record is appended to the table with the entry's name and number. With `send` and a
// connection the entry is written to the phone where DirectWriteAllowed lets it, and after a
// successful write that moved the entry, its old position on the phone is emptied.
EntrySaveOutcome SaveEntryEdit(AppContext& context, PhoneBookList& list,
                               std::optional<std::size_t> position, const EntryForm& form,
                               bool send);

// DL_EDITCONTACT: what the dialog opens with for the AD entry at `position` (nothing: a new
// contact) and what it stores.
struct ContactEditStart {
  ContactEditValues values;
  std::int32_t record = 0;  // the table record, 0 when the contact will be appended
  int index = 0;            // the entry's index from now on
};
ContactEditStart StartContactEdit(AppContext& context, const PhoneBookList& list,
                                  std::optional<std::size_t> position);
// Puts the confirmed values into the entry (number: mobile, else home, else work; name:
// surname and given name, else the display name) and into the contacts table, then with
// `send` writes the card to the phone where DirectWriteAllowed lets it.
EntrySaveOutcome SaveContactDialog(AppContext& context, PhoneBookList& list,
                                   std::optional<std::size_t> position,
                                   const ContactEditStart& start, const ContactEditValues& values,
                                   bool send);

// DL_PREFOPER: the text of a network in the operator combo, "<country> <<name>> <code>",
// at most 39 characters: "Slovensko <Orange SK> 23101".
std::string OperatorChoiceText(std::int32_t code, std::string_view name);
// Applies a confirmed DL_PREFOPER to the preferred row at `position` (nothing: a new row).
ItemSaveResult SaveOperatorEdit(AppContext& context, OperatorList& preferred,
                                std::optional<std::size_t> position, std::string_view index_text,
                                std::string_view operator_text);

}  // namespace tavoli
