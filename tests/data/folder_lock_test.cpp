#include "data/folder_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_dir.h"

namespace tavoli {
namespace {

TEST(FolderLock, OneHolderAtATimeAndTheLockGoesWithIt) {
  testing::TempDir dir;
  {
    const FolderLock first = FolderLock::Take(dir.path());
    ASSERT_EQ(first.state(), FolderLock::State::kHeld);
    const FolderLock second = FolderLock::Take(dir.path());
    EXPECT_EQ(second.state(), FolderLock::State::kTaken) << "the second is told";
  }
  EXPECT_EQ(FolderLock::Take(dir.path()).state(), FolderLock::State::kHeld)
      << "free again once the first is gone";
  EXPECT_EQ(FolderLock::Take(dir.File("no/such/folder/")).state(),
            FolderLock::State::kUnavailable);
}

}  // namespace
}  // namespace tavoli
