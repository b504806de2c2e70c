// What the program knows of the phone's phonebook storages between two reloads, and the rules
// a sending of a phonebook follows with that knowledge.
//
// The phone list reading road (one storage at a time):
//
//   state.StartRead(s);                    // counts as read from now on, even if cut short
//   ... SelectStorage, QueryStorage, AT+CPBR=1, 2, ... ...
//   state.FinishRead(s, /*to_end=*/false, /*last_index=*/41);   // Esc after position 41
//
// A read that stopped early (time-out, Esc, a lost link, or a storage the phone would not
// select) leaves the positions after the last one it reached unknown: the program holds none
// of their entries, yet the phone may. A later sending must not take the list's silence about
// them for a deletion, so ShouldDeletePosition never deletes beyond that position. A storage
// never read in this run is unknown as a whole and a sending deletes none of its positions
// (with "NoLoadON" the own numbers are never read, and sending them must not erase the
// phone's); only a storage read to the end, or filled on purpose from the local list or a
// file (MarkFilled), keeps no such limit.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "services/phonebook/phonebook_entry.h"
#include "services/storage_table.h"

namespace tavoli {

struct StorageState {
  // No position limit: every position of the storage is known (or none was ever in doubt).
  static constexpr std::int32_t kWholeStorage = std::numeric_limits<std::int32_t>::max();

  bool read = false;               // reading started (or the storage was filled); not read again
  std::uint16_t used = 0;          // as the phone last reported it
  std::uint16_t total = 0;         // as the phone last reported it
  bool read_to_end = false;        // the last reading found every used position or reached total
  std::int32_t known_through = 0;  // positions 1 .. this are known to the program
  std::uint16_t name_length = 0;   // the longest name it takes (AT+CPBW=?); 0 while unknown
};

class PhoneBookState {
 public:
  const StorageState& operator[](int storage) const { return storages_.at(Slot(storage)); }
  StorageState& operator[](int storage) { return storages_.at(Slot(storage)); }

  // 0 while the phone has not been asked which storages it has (AT+CPBS=?).
  StorageSet supported_storages() const { return supported_; }
  void set_supported_storages(StorageSet set) { supported_ = set; }
  void AddSupported(int storage) { supported_ |= StorageBit(storage); }
  bool IsSupported(int storage) const { return (supported_ & StorageBit(storage)) != 0; }

  // The code of the storage selected last with success; it leads the progress texts.
  const std::string& current_storage_code() const { return current_code_; }
  void set_current_storage_code(std::string code) { current_code_ = std::move(code); }

  // The reload: forgets every storage, the supported set and the current code.
  void Clear();
  // Forgets one storage, so that it is read again (after the dialled numbers were deleted).
  void Forget(int storage);
  // Reading of `storage` begins: it counts as read, and until FinishRead nothing of it is known.
  void StartRead(int storage);
  // Reading ended: `to_end` when it found all used positions, reached the total, or the
  // storage is empty; otherwise `last_index` is the last position whose answer came whole
  // (0 when the storage could not even be selected).
  void FinishRead(int storage, bool to_end, std::int32_t last_index);
  // The storage's entries came from the local list (Lokálny zoznam -> Zoznamy mobilu) or a file the user sends
  // as the whole storage, not from reading the phone: positions they lack may be deleted.
  void MarkFilled(int storage);

 private:
  static std::size_t Slot(int storage) { return static_cast<std::size_t>(storage); }

  std::array<StorageState, kStorageCount> storages_{};
  StorageSet supported_ = 0;
  std::string current_code_;
};

// The index range of the sending dialog ("Odoslať len v rozsahu indexou:" with "Od", "Do").
struct IndexRange {
  bool limited = false;
  std::int32_t first = 0;
  std::int32_t last = 0;

  // Every index passes an unlimited range; otherwise first <= index <= last.
  bool Contains(std::int32_t index) const { return !limited || (index >= first && index <= last); }
};

// Returns whether sending a storage writes the list's entry at its position: an entry that
// was changed, or any entry when not only changed ones are sent, and only inside the range.
bool ShouldWriteEntry(const PhoneBookEntry& entry, bool only_changed, const IndexRange& range);

// Returns whether sending storage `state` deletes position `index`, which the list holds no
// entry for. Sending all entries deletes every such position; sending only changed ones
// deletes those up to the phone's `used` count (where an entry of the phone may have been
// deleted in the list). Either way the position must lie inside the range, since the user
// limited the sending to it, and within what the last reading of the storage reached.
bool ShouldDeletePosition(const StorageState& state, std::int32_t index, bool only_changed,
                          std::int32_t used, const IndexRange& range);

}  // namespace tavoli
