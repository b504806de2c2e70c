#include "data/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace tavoli {
namespace {

// Writes everything, going on after short writes and interrupted calls.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes the rename itself durable; a failure here does not undo a save that has happened.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Creates a fresh temporary file beside `target`. O_EXCL with a name of our own (rather than
// mkstemp's fixed 0600) lets the umask decide the mode of a file that did not exist before.
int CreateTemporary(const std::string& target, std::string* temp_path) {
  const std::string stem = target + ".tmp" + std::to_string(::getpid()) + "-";
  // A crash may have left an earlier temporary file of the same process id behind.
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temp_path = stem + std::to_string(attempt);
    const int fd = ::open(temp_path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes,
                         const BeforeReplaceHook& before_replace) {
  std::string target = path;
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    target = resolved;
    std::free(resolved);
  }
  struct stat old_file {};
  const bool had_old = ::stat(target.c_str(), &old_file) == 0;

  std::string temp_path;
  const int fd = CreateTemporary(target, &temp_path);
  if (fd < 0) return false;

  bool ok = WriteAll(fd, bytes);
  if (ok && had_old && S_ISREG(old_file.st_mode)) {
    // Only root may give a file away; for anyone else the owner is already the same.
    if (old_file.st_uid != ::geteuid() || old_file.st_gid != ::getegid()) {
      [[maybe_unused]] const int ignored = ::fchown(fd, old_file.st_uid, old_file.st_gid);
    }
    ok = ::fchmod(fd, old_file.st_mode & 07777) == 0;
  }
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok && before_replace) ok = before_replace(temp_path);
  if (ok) ok = ::rename(temp_path.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp_path.c_str());
    return false;
  }
  SyncFolder(FolderOf(target));
  return true;
}

}  // namespace tavoli
