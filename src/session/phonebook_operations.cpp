#include "session/phonebook_operations.h"

#include "data/local_list.h"
#include "services/phone_settings.h"
#include "services/phonebook_commands.h"
#include "session/list_notices.h"
#include "session/phone_contacts.h"
#include "texts/cp1250.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr int kMessagePhoneListHeading = 49;  // "Zoznam z telefónu"

PhonebookAccess AccessOf(AppContext& context, ContactStorage* contacts) {
  return PhonebookAccess{context.connection, context.phonebooks, context.object_caps, contacts};
}

}  // namespace

std::vector<int> PhoneListViewStorages(const Settings& settings) {
  std::vector<int> storages;
  if (!settings.no_load_on) storages.push_back(kStorageON);
  storages.push_back(kStorageME);
  if (!settings.no_load_fd) storages.push_back(kStorageFD);
  storages.push_back(kStorageSM);
  storages.push_back(kStorageAD);
  return storages;
}

std::vector<int> CallsViewStorages() { return {kStorageMC, kStorageRC, kStorageDC, kStorageLD}; }

bool EnsureSupportedStorages(AppContext& context) {
  if (context.phonebooks.supported_storages() != 0) return true;
  const PhoneLink::Operation asking(context.link);
  if (!context.connection.Connect()) return false;
  QuerySupportedStorages(context.link, context.phonebooks, context.object_caps);
  return true;
}

bool ReadPhoneListView(AppContext& context, ContactStorage* contacts) {
  const PhoneLink::Operation reading(context.link);
  if (!EnsureSupportedStorages(context)) return false;
  const bool created = !context.phone_list;
  if (created) context.phone_list.emplace(PhoneBookOrder::kPhoneList);
  PhonebookAccess access = AccessOf(context, contacts);
  StorageSet read = 0;
  for (int storage : PhoneListViewStorages(context.settings)) {
    if (ReadStorageIfNeeded(access, *context.phone_list, storage)) read |= StorageBit(storage);
  }
  if (read != 0 && context.local_list) {
    const std::size_t kept = CopyReadStoragesToLocal(*context.phone_list, context.phonebooks,
                                                     read, *context.local_list);
    if (kept > 0) {
      context.ui.ShowNotice(
          std::string("Položky, ktoré telefón nemá, zostali v lokálnom zozname ("_cp) +
          std::to_string(kept) +
          std::string("), označené ako zmenené, kým ich neodošlete."_cp));
    }
    // The local entries of those storages were replaced: rows under the selection may be gone.
    ListReplaced(context, SessionList::kLocalList);
  }
  if (created || read != 0) context.NotifyFilled(SessionList::kPhoneList);
  return read != 0;
}

bool ReadPhoneListView(AppContext& context) {
  PhoneContacts contacts(context);
  return ReadPhoneListView(context, &contacts);
}

bool ReadCallsView(AppContext& context) {
  const PhoneLink::Operation reading(context.link);
  if (!EnsureSupportedStorages(context)) return false;
  const bool created = !context.calls_list;
  if (created) context.calls_list.emplace(PhoneBookOrder::kCallsList);
  PhonebookAccess access = AccessOf(context, nullptr);
  bool read = false;
  for (int storage : CallsViewStorages()) {
    read = ReadStorageIfNeeded(access, *context.calls_list, storage) || read;
  }
  if (created || read) context.NotifyFilled(SessionList::kCallsList);
  return read;
}

std::string PhoneListHeading(const AppContext& context) {
  const std::size_t entries = context.phone_list ? context.phone_list->size() : 0;
  return std::string(MessageText(kMessagePhoneListHeading)) + " (" + std::to_string(entries) + ")";
}

void ForgetPhonebooks(AppContext& context) {
  const bool had_phone_list = context.phone_list.has_value();
  const bool had_calls_list = context.calls_list.has_value();
  context.phone_list.reset();
  context.calls_list.reset();
  context.phonebooks.Clear();
  if (had_phone_list) ListDropped(context, SessionList::kPhoneList);
  if (had_calls_list) ListDropped(context, SessionList::kCallsList);
}

void ForgetDialledNumbers(AppContext& context) {
  const bool had_calls_list = context.calls_list.has_value();
  context.calls_list.reset();
  for (int storage : CallsViewStorages()) context.phonebooks.Forget(storage);
  if (had_calls_list) ListDropped(context, SessionList::kCallsList);
}

bool ClearDialledNumbers(AppContext& context) {
  const PhoneLink::Operation deleting(context.link);
  if (!DeleteDialledNumbers(context.link)) return false;
  ForgetDialledNumbers(context);
  return true;
}

std::vector<int> StoragesSentEmpty(const PhoneBookList& list, StorageSet storages) {
  const StorageCounts counts = CountStorages(list);
  std::vector<int> empty;
  for (int storage : {kStorageFD, kStorageSM, kStorageME, kStorageON}) {
    if ((storages & StorageBit(storage)) != 0 && counts[storage] == 0) empty.push_back(storage);
  }
  return empty;
}

std::string SentEmptyText(int storage) {
  return std::string("Zoznam nemá žiadnu položku pamäte "_cp) + std::string(StorageCode(storage)) +
         std::string(": odoslanie vymaže v telefóne všetky jej položky"_cp);
}

bool SendPhonebook(AppContext& context, PhoneBookList* list, StorageSet storages, bool only_changed,
                   const IndexRange& range, ContactStorage* contacts) {
  const PhoneLink::Operation sending(context.link);
  if (list == nullptr || !context.connection.Connect()) return false;
  PhonebookAccess access = AccessOf(context, contacts);
  bool all = true;
  for (int storage : {kStorageFD, kStorageSM, kStorageME, kStorageON, kStorageAD}) {
    if ((storages & StorageBit(storage)) == 0) continue;
    all = WriteWithAccessCodes(
              context.connection,
              [&] { return WriteStorage(access, list, storage, only_changed, range); }) &&
          all;
  }
  // Sending marks what was written (and may number new entries): the list was edited.
  SessionList which;
  if (IsContextList(context, list, which)) ListEdited(context, which);
  return all;
}

bool SendPhonebook(AppContext& context, PhoneBookList* list, StorageSet storages, bool only_changed,
                   const IndexRange& range) {
  PhoneContacts contacts(context);
  return SendPhonebook(context, list, storages, only_changed, range, &contacts);
}

}  // namespace tavoli
