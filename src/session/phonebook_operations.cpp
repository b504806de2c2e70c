#include "session/phonebook_operations.h"

#include "data/local_list.h"
#include "services/phone_settings.h"
#include "services/phonebook/phonebook_commands.h"
#include "session/phone_contacts.h"
#include "texts/cp1250.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr int kMessagePhoneListHeading = 49;  // "Zoznam z telefónu"

PhonebookAccess AccessOf(AppContext& context, ContactStorage* contacts) {
  return PhonebookAccess{context.connection, context.phonebooks, context.object_caps, contacts};
}

// Whether every one of `storages` that the phone has was read to the end.
bool AllRead(const AppContext& context, const std::vector<int>& storages) {
  for (int storage : storages) {
    if (context.phonebooks.IsSupported(storage) && !context.phonebooks[storage].read) return false;
  }
  return true;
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
  // Asked again from inside its own read (a box's loop): the read in course does it.
  if (context.session.State(SessionList::kPhoneList) == ListState::kReading) return false;
  const PhoneLink::Operation reading(context.link);
  if (!EnsureSupportedStorages(context)) {
    context.session.ReadFailed(SessionList::kPhoneList);
    return false;
  }
  const std::vector<int> storages = PhoneListViewStorages(context.settings);
  const Session::PhonebookRead done = context.session.ReadPhoneList([&](PhoneBookList& phone_list) {
    PhonebookAccess access = AccessOf(context, contacts);
    StorageSet read = 0;
    for (int storage : storages) {
      if (ReadStorageIfNeeded(access, phone_list, storage)) read |= StorageBit(storage);
    }
    if (read != 0) {
      if (auto local = context.session.EditLocalList()) {
        const std::size_t kept =
            CopyReadStoragesToLocal(phone_list, context.phonebooks, read, *local);
        if (kept > 0) {
          context.ui.ShowNotice(
              std::string("Položky, ktoré telefón nemá, zostali v lokálnom zozname ("_cp) +
              std::to_string(kept) +
              std::string("), označené ako zmenené, kým ich neodošlete."_cp));
        }
        // The local entries of those storages were replaced: rows under the selection may
        // be gone.
        local.Replaced();
      }
    }
    return Session::PhonebookRead{read != 0, AllRead(context, storages)};
  });
  return done.read;
}

bool ReadPhoneListView(AppContext& context) {
  PhoneContacts contacts(context);
  return ReadPhoneListView(context, &contacts);
}

bool ReadCallsView(AppContext& context) {
  if (context.session.State(SessionList::kCallsList) == ListState::kReading) return false;
  const PhoneLink::Operation reading(context.link);
  if (!EnsureSupportedStorages(context)) {
    context.session.ReadFailed(SessionList::kCallsList);
    return false;
  }
  const std::vector<int> storages = CallsViewStorages();
  const Session::PhonebookRead done = context.session.ReadCallsList([&](PhoneBookList& calls_list) {
    PhonebookAccess access = AccessOf(context, nullptr);
    bool read = false;
    for (int storage : storages) {
      read = ReadStorageIfNeeded(access, calls_list, storage) || read;
    }
    return Session::PhonebookRead{read, AllRead(context, storages)};
  });
  return done.read;
}

std::string PhoneListHeading(const AppContext& context) {
  const auto& phone_list = context.session.phone_list();
  const std::size_t entries = phone_list ? phone_list->size() : 0;
  return std::string(MessageText(kMessagePhoneListHeading)) + " (" + std::to_string(entries) + ")";
}

void ForgetPhonebooks(AppContext& context) {
  context.phonebooks.Clear();
  context.session.Drop(SessionList::kPhoneList);
  context.session.Drop(SessionList::kCallsList);
}

void ForgetDialledNumbers(AppContext& context) {
  for (int storage : CallsViewStorages()) context.phonebooks.Forget(storage);
  context.session.Drop(SessionList::kCallsList);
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
  return all;
}

bool SendPhonebook(AppContext& context, SessionList which, StorageSet storages, bool only_changed,
                   const IndexRange& range) {
  // Sending marks what was written (and may number new entries): the list was edited, unless
  // nothing went out.
  const PhoneLink::Operation sending(context.link);
  PhoneContacts contacts(context);
  switch (which) {
    case SessionList::kPhoneList: {
      auto list = context.session.EditPhoneList();
      if (!list || !context.connection.Connect()) {
        list.Quiet();
        return false;
      }
      return SendPhonebook(context, &*list, storages, only_changed, range, &contacts);
    }
    case SessionList::kLocalList: {
      auto local = context.session.EditLocalList();
      if (!local || !context.connection.Connect()) {
        local.Quiet();
        return false;
      }
      return SendPhonebook(context, &local->entries, storages, only_changed, range, &contacts);
    }
    default:
      return false;
  }
}

bool SendPhonebook(AppContext& context, PhoneBookList* list, StorageSet storages, bool only_changed,
                   const IndexRange& range) {
  PhoneContacts contacts(context);
  return SendPhonebook(context, list, storages, only_changed, range, &contacts);
}

}  // namespace tavoli
