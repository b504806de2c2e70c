/*
 * Guards a data folder with a non-blocking exclusive flock on a file inside it, and words the
 * message for a folder in use. The open descriptor is the lock: it passes from Take to the
 * returned object, whose destructor closes it. The lock file itself stays in the folder.
 */
#include "data/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "texts/cp1250.h"

namespace tavoli {

std::string FolderLockPath(const std::string& folder) {
  std::string path = folder;
  // An empty folder gets no slash, which would make the path point at the root: "data" gives
  // "data/.Tavoli.lock", "" gives ".Tavoli.lock".
  if (!path.empty() && path.back() != '/') path += '/';
  return path + ".Tavoli.lock";
}

FolderLock FolderLock::Take(const std::string& folder) {
  const std::string path = FolderLockPath(folder);
  // O_NOFOLLOW: a link planted under the name does not make us create or lock another file.
  const int fd =
      ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, 0666);
  if (fd < 0) return FolderLock(-1, State::kUnavailable);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return FolderLock(-1, State::kUnavailable);
  }
  int result = 0;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // Judged before close, which may change errno.
    const bool taken = errno == EWOULDBLOCK;
    ::close(fd);
    return FolderLock(-1, taken ? State::kTaken : State::kUnavailable);
  }
  return FolderLock(fd, State::kHeld);
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::string FolderInUseText(std::string_view folder) {
  return std::string("Priečinok s údajmi "_cp) + Utf8ToCp1250(folder) +
         std::string(" používa iný spustený Tavoli. Zatvorte ho a spustite program znova, aby sa "
                     "zmeny jedného neprepísali zmenami druhého."_cp);
}

}  // namespace tavoli
