#include "services/phonebook/phonebook_storage.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "link/phone_link.h"
#include "services/phone_work.h"
#include "services/phonebook/phonebook_commands.h"
#include "services/storage_table.h"
#include "texts/cp1250.h"
#include "texts/message_text.h"
#include "texts/user_interface.h"

namespace tavoli {
namespace {

constexpr std::size_t kReadProgressMax = 15;
constexpr std::size_t kWriteProgressMax = 20;
constexpr int kMessageStorageNotSupported = 12;  // "Požadovaný zoznam nie je podporovaný"
constexpr int kPauseBeforeReadMs = 100;          // lets the busy box show before the phone work

std::string Cut(std::string text, std::size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

}  // namespace

std::string ReadProgressText(std::string_view code, int found, int used) {
  return Cut(std::string(code) + " " + std::to_string(found) + "/" + std::to_string(used),
             kReadProgressMax);
}

std::string WriteProgressText(std::string_view code, int index, int total, int written) {
  return Cut(std::string(code) + " " + std::to_string(index) + "/" + std::to_string(total) + "-" +
                 std::to_string(written),
             kWriteProgressMax);
}

void ReadStorage(const PhonebookAccess& access, PhoneBookList& list, int storage) {
  PhoneLink& link = access.link();
  PhoneBookState& state = access.state;
  link.SetTimeoutSeen(false);
  state.StartRead(storage);
  link.ClearBreak();
  if (storage == kStorageAD) {
    if (access.contacts != nullptr) {
      access.contacts->Read(list, state);
    } else {
      state.FinishRead(storage, false, 0);
    }
    return;
  }

  SelectStorage(link, state, storage);
  const StorageStatus status = QueryStorage(link);
  int found = 0;
  const auto progress = [&] {
    link.ShowProgress(ReadProgressText(state.current_storage_code(), found, status.used));
  };
  progress();
  bool to_end = false;
  std::int32_t known_through = 0;  // positions 1 .. this were answered and kept
  if (status.storage == storage && status.total == 0) to_end = true;
  if (status.storage == storage && status.total > 0) {
    bool unanswered = false;  // a position so far was refused or never answered
    bool dropped = false;     // an entry read so far did not fit the list
    for (int index = 1;; ++index) {
      progress();
      const Answer<std::optional<PhoneBookEntry>> entry = ReadEntry(link, index, storage);
      if (entry.value) {
        if (list.Insert(*entry.value) == nullptr) dropped = true;
        ++found;
      }
      // Such a position may hold an entry the list lacks: whatever lies beyond it counts
      // as unseen, even if the reading goes on.
      if (!entry.ok()) unanswered = true;
      if (!unanswered && !dropped) known_through = index;
      if (found == status.used) {
        // Every used position is found, so the refused ones were empty; a dropped entry
        // still leaves its position unknown to the list.
        to_end = !dropped;
        break;
      }
      if (link.TimeoutSeen() || !link.PhoneFound() || link.BreakPressed()) break;
      if (index >= status.total) {
        to_end = !unanswered && !dropped;
        break;
      }
    }
  }
  if (status.storage == storage) {
    state[storage].used = status.used;
    state[storage].total = status.total;
  }
  state.FinishRead(storage, to_end, known_through);
}

bool ReadStorageIfNeeded(const PhonebookAccess& access, PhoneBookList& list, int storage) {
  if (storage < 0 || storage >= kStorageCount || !access.state.IsSupported(storage) ||
      access.state[storage].read) {
    return false;
  }
  ScopedBusyBox busy(access.connection);
  access.link().Delay(kPauseBeforeReadMs);
  ReadStorage(access, list, storage);
  access.link().ui().RefreshStatus();
  return true;
}

namespace {

// "SM 3 Jano": the entry as the notices name it.
std::string EntryText(const PhoneBookEntry& entry) {
  return std::string(StorageCode(entry.storage)) + " " + std::to_string(entry.index) + " " +
         entry.name;
}

// Names, in one notice before anything is written, the entries the phone will not take: an
// index past the storage's total (the sending never reaches it) and a name longer than the
// phone's limit (the phone refuses it, and the sending stops there).
void WarnOfEntriesThePhoneWillNotTake(PhoneLink& link, const PhoneBookList& list, int storage,
                                      int total, bool only_changed, const IndexRange& range) {
  std::vector<const PhoneBookEntry*> sent;
  for (const PhoneBookEntry& entry : list) {
    if (entry.storage == storage && ShouldWriteEntry(entry, only_changed, range)) {
      sent.push_back(&entry);
    }
  }
  if (sent.empty()) return;
  const std::optional<PhonebookWriteLimits> limits = QueryWriteLimits(link);
  std::vector<std::string> lines;
  for (const PhoneBookEntry* entry : sent) {
    if (entry->index < 1 || entry->index > total) {
      lines.push_back(EntryText(*entry) + std::string(": pozícia mimo 1 až "_cp) +
                      std::to_string(total) + std::string(", nezapíše sa"_cp));
    } else if (limits &&
               WrittenNameLength(*entry) > static_cast<std::size_t>(limits->name_length)) {
      lines.push_back(EntryText(*entry) + std::string(": telefón neprijme meno dlhšie ako "_cp) +
                      std::to_string(limits->name_length) +
                      std::string(" znakov, zápis sa pri ňom zastaví"_cp));
    }
  }
  if (lines.empty()) return;
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  link.ui().ShowNotice(text);
}

}  // namespace

bool WriteStorage(const PhonebookAccess& access, PhoneBookList* list, int storage,
                  bool only_changed, const IndexRange& range) {
  PhoneLink& link = access.link();
  PhoneBookState& state = access.state;
  link.SetTimeoutSeen(false);
  link.ClearBreak();
  if (storage == kStorageAD) {
    if (access.contacts == nullptr || list == nullptr) return true;
    return access.contacts->Write(*list, only_changed, range);
  }

  if (!SelectStorage(link, state, storage)) {
    link.ui().ShowError(MessageText(kMessageStorageNotSupported));
  }
  const StorageStatus status = QueryStorage(link);
  if (list == nullptr) return true;
  // Not selected, or the phone would not say which storage it has: nothing was written, and
  // the refusal (which may name the PIN2 it wants) goes back to the caller.
  if (status.storage != storage) return false;

  WarnOfEntriesThePhoneWillNotTake(link, *list, storage, status.total, only_changed, range);

  int written = 0;
  bool deleted = false;
  bool broken = false;
  const std::string code = state.current_storage_code();
  for (int index = 1; index <= status.total; ++index) {
    link.ShowProgress(WriteProgressText(code, index, status.total, written));
    const std::size_t position = list->Find(storage, index);
    if (position != PhoneBookList::kNotFound) {
      const PhoneBookEntry& entry = (*list)[position];
      if (ShouldWriteEntry(entry, only_changed, range)) {
        ++written;
        link.ShowProgress(WriteProgressText(code, index, status.total, written));
        if (!WriteEntry(link, entry)) return false;
        list->SetChanged(position, false);
      }
    } else if (ShouldDeletePosition(state[storage], index, only_changed, status.used, range)) {
      if (!DeleteEntry(link, index)) return false;
      deleted = true;
    }
    if (link.TimeoutSeen()) return false;
    // Stopped half way: the phone holds part of the list, which is no success.
    if (link.BreakPressed()) {
      broken = true;
      break;
    }
  }
  if (deleted) {
    const StorageStatus after = QueryStorage(link);
    if (after.storage == storage) state[storage].used = after.used;
  }
  return !broken;
}

int StorageNameLength(const PhonebookAccess& access, int storage) {
  if (storage < 0 || storage >= kStorageCount || storage == kStorageAD) return 0;
  StorageState& known = access.state[storage];
  if (known.name_length > 0) return known.name_length;
  PhoneLink& link = access.link();
  if (!access.connection.Connected() || link.Busy()) return 0;
  // A phone that will not say is no error to the user: the editor does without the length.
  // A re-initialisation that a refusal here leads to shows no box of its own either way.
  if (SelectStorage(link, access.state, storage, Boxes::kQuiet)) {
    const std::optional<PhonebookWriteLimits> limits = QueryWriteLimits(link, Boxes::kQuiet);
    if (limits && limits->name_length > 0) {
      known.name_length = static_cast<std::uint16_t>(std::min(limits->name_length, 255));
    }
  }
  return known.name_length;
}

bool WriteEntryChecked(const PhonebookAccess& access, const PhoneBookEntry& entry) {
  if (entry.storage == kStorageAD) return false;
  SelectStorage(access.link(), access.state, entry.storage);
  if (QueryStorage(access.link()).storage != entry.storage) return false;
  return WriteEntry(access.link(), entry);
}

bool DeleteEntryAt(const PhonebookAccess& access, int storage, int index) {
  if (storage == kStorageAD) return access.contacts != nullptr && access.contacts->Erase(index);
  SelectStorage(access.link(), access.state, storage);
  const StorageStatus status = QueryStorage(access.link());
  if (status.storage != storage || index > status.total) return false;
  return DeleteEntry(access.link(), index);
}

}  // namespace tavoli
