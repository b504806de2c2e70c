#include "services/storage_state.h"

#include <gtest/gtest.h>

namespace tavoli {
namespace {

TEST(StorageState, ReadingRecordsHowFarItGot) {
  PhoneBookState state;
  EXPECT_FALSE(state[kStorageSM].read);
  EXPECT_EQ(state[kStorageSM].known_through, 0) << "a storage never read is unknown";

  state.StartRead(kStorageSM);
  EXPECT_TRUE(state[kStorageSM].read);
  EXPECT_EQ(state[kStorageSM].known_through, 0) << "nothing is known while the read runs";

  state.FinishRead(kStorageSM, false, 41);
  EXPECT_TRUE(state[kStorageSM].read) << "a cut-short storage is not read again";
  EXPECT_FALSE(state[kStorageSM].read_to_end);
  EXPECT_EQ(state[kStorageSM].known_through, 41);

  state.StartRead(kStorageME);
  state.FinishRead(kStorageME, true, 7);
  EXPECT_TRUE(state[kStorageME].read_to_end);
  EXPECT_EQ(state[kStorageME].known_through, StorageState::kWholeStorage);

  state.MarkFilled(kStorageSM);
  EXPECT_TRUE(state[kStorageSM].read);
  EXPECT_FALSE(state[kStorageSM].read_to_end) << "filled from the local list, not read";
  EXPECT_EQ(state[kStorageSM].known_through, StorageState::kWholeStorage);

  state[kStorageMC].used = 5;
  state.StartRead(kStorageMC);
  state.Forget(kStorageMC);
  EXPECT_FALSE(state[kStorageMC].read);
  EXPECT_EQ(state[kStorageMC].used, 0);

  state.set_supported_storages(StorageBit(kStorageSM));
  state.AddSupported(kStorageAD);
  EXPECT_TRUE(state.IsSupported(kStorageAD));
  EXPECT_FALSE(state.IsSupported(kStorageFD));
  state.set_current_storage_code("SM");
  state.Clear();
  EXPECT_EQ(state.supported_storages(), 0);
  EXPECT_EQ(state.current_storage_code(), "");
  EXPECT_FALSE(state[kStorageME].read);
}

TEST(StorageState, SendingWritesAndDeletes) {
  StorageState read_whole;  // read to the end
  read_whole.read = true;
  read_whole.read_to_end = true;
  read_whole.known_through = StorageState::kWholeStorage;
  const StorageState never_read;
  PhoneBookState filled_state;
  filled_state.MarkFilled(kStorageON);
  const StorageState& filled = filled_state[kStorageON];
  StorageState cut_at_40;
  cut_at_40.read = true;
  cut_at_40.known_through = 40;
  const IndexRange all;
  const IndexRange one_to_50{true, 1, 50};

  struct Row {
    const char* name;
    const StorageState& state;
    int index;
    bool only_changed;
    int used;
    const IndexRange& range;
    bool deleted;
  };
  const Row rows[] = {
      {"only changed, a gap above used is left alone", read_whole, 5, true, 4, all, false},
      {"only changed, a gap within used is deleted", read_whole, 5, true, 6, all, true},
      {"all entries delete every gap up to total", read_whole, 200, false, 4, all, true},
      {"range limits deletions too", read_whole, 51, false, 100, one_to_50, false},
      {"inside the range", read_whole, 50, false, 100, one_to_50, true},
      {"a cut-short read keeps what it never saw", cut_at_40, 41, true, 100, all, false},
      {"a cut-short read keeps it when sending all", cut_at_40, 41, false, 100, all, false},
      {"what the cut-short read saw may go", cut_at_40, 40, true, 100, all, true},
      {"a storage never read deletes nothing", never_read, 1, false, 100, all, false},
      {"nor when sending only changes", never_read, 3, true, 100, all, false},
      {"a storage filled on purpose deletes its gaps", filled, 200, false, 4, all, true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ShouldDeletePosition(r.state, r.index, r.only_changed, r.used, r.range), r.deleted)
        << "row: " << r.name;
  }

  PhoneBookEntry entry;
  entry.index = 60;
  EXPECT_TRUE(ShouldWriteEntry(entry, false, all));
  EXPECT_FALSE(ShouldWriteEntry(entry, true, all)) << "unchanged";
  EXPECT_FALSE(ShouldWriteEntry(entry, false, one_to_50));
  entry.changed = true;
  EXPECT_TRUE(ShouldWriteEntry(entry, true, all));
  entry.index = 1;
  EXPECT_TRUE(ShouldWriteEntry(entry, true, one_to_50));
}

}  // namespace
}  // namespace tavoli
