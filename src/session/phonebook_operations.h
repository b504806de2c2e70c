// The phonebook operations of the views and commands: what the phone list view and the calls
// view read when they are painted, what the deletion of the dialled numbers leaves to read
// again, and the sending of a phonebook to the phone.
//
//   if (ReadPhoneListView(context)) Repaint();             // connects on demand
//   SendPhonebook(context, SessionList::kPhoneList, StorageBit(kStorageSM), true, {});
//
// Storage AD (the vCards) goes through the context's contacts (PhoneContacts); the forms
// with a `contacts` argument take another carrier, and null leaves AD out.
#pragma once

#include <string>
#include <vector>

#include "services/phonebook/phonebook_storage.h"
#include "session/app_context.h"

namespace tavoli {

// The storages the phone list view reads, in its order: ON (unless NoLoadON), ME, FD
// (unless NoLoadFD), SM and AD.
std::vector<int> PhoneListViewStorages(const Settings& settings);
// The storages of the calls view, in its order: MC, RC, DC, LD.
std::vector<int> CallsViewStorages();

// Asks the phone which storages it has, connecting first, unless it was asked already.
// Returns false when it was not asked and the connection failed.
bool EnsureSupportedStorages(AppContext& context);

// The phone list view's reading: connects and asks the storages when not known yet,
// creates the phone list, and reads each of the view's storages not read yet. When one was
// read and the local list is loaded, the storages read to the end replace their entries in
// the local list. Returns whether a storage was read.
bool ReadPhoneListView(AppContext& context, ContactStorage* contacts);
bool ReadPhoneListView(AppContext& context);
// The same for the calls view and the calls list.
bool ReadCallsView(AppContext& context);
// The phone list view's heading: "Zoznam z telefónu (<entries>)".
std::string PhoneListHeading(const AppContext& context);

// The reload's part for the phonebooks: the phone list and the calls list are dropped and
// every storage, the supported set included, is forgotten, so that the views read again.
void ForgetPhonebooks(AppContext& context);

// After the phone deleted its dialled numbers (AT^SDLD): the calls list is dropped and the
// four calls storages count as unread, so that the calls view reads them again.
void ForgetDialledNumbers(AppContext& context);
// The command that deletes the dialled numbers: AT^SDLD, and when the phone reports success
// (or, without the maker's commands, at once and without sending anything) the calls list is
// dropped with ForgetDialledNumbers. Returns whether it succeeded; a refusal keeps the list.
bool ClearDialledNumbers(AppContext& context);

// The storages of `storages` (AD aside, whose cards come from the contacts table) of which
// `list` holds no entry: sending them deletes every position the phone has there.
std::vector<int> StoragesSentEmpty(const PhoneBookList& list, StorageSet storages);
// "Zoznam nemá žiadnu položku pamäte SM: odoslanie vymaže v telefóne všetky jej položky", cp1250.
std::string SentEmptyText(int storage);

// Sends `list` to the phone: each storage of `storages`, in the order FD, SM, ME, ON, AD,
// with WriteStorage inside WriteWithAccessCodes, which asks for PIN, PIN2 or PUK when the
// phone wants one. Nothing happens without a list or when the connection fails. Returns
// whether every storage was written.
bool SendPhonebook(AppContext& context, PhoneBookList* list, StorageSet storages, bool only_changed,
                   const IndexRange& range, ContactStorage* contacts);
bool SendPhonebook(AppContext& context, PhoneBookList* list, StorageSet storages, bool only_changed,
                   const IndexRange& range);
// The same for the session's phone list or local list (`which`), with the context's contacts;
// the list is told as edited when something was sent.
bool SendPhonebook(AppContext& context, SessionList which, StorageSet storages, bool only_changed,
                   const IndexRange& range);

}  // namespace tavoli
