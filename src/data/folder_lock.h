// One Tavoli at a time on a data folder: the window and tavolictl take an exclusive lock on a
// file in the folder for as long as they run (flock, so it goes with the process, however it
// ends). The second one learns at start that the folder is in use, instead of overwriting the
// first one's files when both end.
//
//   FolderLock lock = FolderLock::Take(settings.data_dir);
//   if (lock.state() == FolderLock::State::kTaken) { Tell(FolderInUseText(dir)); return 1; }
#pragma once

#include <string>
#include <string_view>

namespace tavoli {

class FolderLock {
 public:
  enum class State {
    kHeld,         // ours until this object goes
    kTaken,        // another running program holds it
    kUnavailable,  // no lock file can be made there (a read-only folder): nothing to guard
  };

  static FolderLock Take(const std::string& folder);

  FolderLock(FolderLock&& other) noexcept : fd_(other.fd_), state_(other.state_) {
    other.fd_ = -1;
  }
  FolderLock& operator=(FolderLock&&) = delete;
  FolderLock(const FolderLock&) = delete;
  ~FolderLock();

  State state() const { return state_; }

 private:
  FolderLock(int fd, State state) : fd_(fd), state_(state) {}
  int fd_ = -1;
  State state_ = State::kUnavailable;
};

// The lock file's path in `folder` (which ends in "/" or is empty for the current folder).
std::string FolderLockPath(const std::string& folder);

// "Priečinok s údajmi … používa iný spustený Tavoli", cp1250, with the folder's path (as the
// system spells it, UTF-8, converted).
std::string FolderInUseText(std::string_view folder);

}  // namespace tavoli
