#include "services/storage_state.h"

namespace tavoli {

void PhoneBookState::Clear() {
  storages_.fill(StorageState{});
  supported_ = 0;
  current_code_.clear();
}

void PhoneBookState::Forget(int storage) { (*this)[storage] = StorageState{}; }

void PhoneBookState::StartRead(int storage) {
  StorageState& s = (*this)[storage];
  s.read = true;
  s.read_to_end = false;
  s.known_through = 0;
}

void PhoneBookState::FinishRead(int storage, bool to_end, std::int32_t last_index) {
  StorageState& s = (*this)[storage];
  s.read_to_end = to_end;
  s.known_through = to_end ? StorageState::kWholeStorage : std::max<std::int32_t>(last_index, 0);
}

void PhoneBookState::MarkFilled(int storage) {
  StorageState& s = (*this)[storage];
  s.read = true;
  s.read_to_end = false;
  s.known_through = StorageState::kWholeStorage;
}

bool ShouldWriteEntry(const PhoneBookEntry& entry, bool only_changed, const IndexRange& range) {
  return (entry.changed || !only_changed) && range.Contains(entry.index);
}

bool ShouldDeletePosition(const StorageState& state, std::int32_t index, bool only_changed,
                          std::int32_t used, const IndexRange& range) {
  if (only_changed && index > used) return false;
  return range.Contains(index) && index <= state.known_through;
}

}  // namespace tavoli
