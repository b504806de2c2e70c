/*
 * Reads a file through one descriptor into a string that grows up to a limit, and words a failed
 * result in Slovak. The reader checks the kind and size of what it opened before it reads, then
 * loops until the end or one byte past the limit. The outcome and errno it leaves in the result
 * are what the wording is chosen from.
 */
#include "data/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "texts/cp1250.h"

namespace tavoli {

FileRead ReadFileBytes(const std::string& path, std::size_t max, bool keep_prefix) {
  FileRead result;
  // O_NONBLOCK: a FIFO under the name must not make the open wait for a writer; O_NOCTTY: a
  // terminal named by mistake does not become ours.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    result.error = errno;
    result.outcome = errno == ENOENT ? FileReadOutcome::kMissing : FileReadOutcome::kNotOpened;
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // The outcome stays at its initial kNotOpened here.
    result.error = errno;
    ::close(fd);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.error = S_ISDIR(info.st_mode) ? EISDIR : ENODEV;
    result.outcome = FileReadOutcome::kNotAFile;
    ::close(fd);
    return result;
  }
  // The size is a hint only (the file may grow while we read): the loop below holds the
  // limit whatever it says.
  const auto size = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
  if (size > max && !keep_prefix) {
    result.outcome = FileReadOutcome::kTooLarge;
    ::close(fd);
    return result;
  }
  // The spare byte lets a file of the expected size end with a read of 0 without growing the
  // buffer, and at the limit it shows that more follows: with max 100, a 101st byte means too
  // long.
  result.bytes.resize(std::min(size, max) + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == result.bytes.size()) {
      if (done > max) break;
      // Here done is at most max, so the buffer gains at least one byte; a read into no room would
      // return 0 and pass for the end. From 101 bytes it grows to 4298, or to max + 1 if that is
      // less.
      result.bytes.resize(std::min(done * 2 + 4096, max + 1));
    }
    const ssize_t n = ::read(fd, result.bytes.data() + done, result.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = errno;
      result.outcome = FileReadOutcome::kFailed;
      result.bytes.clear();
      ::close(fd);
      return result;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (done > max) {
    if (!keep_prefix) {
      result.bytes.clear();
      result.outcome = FileReadOutcome::kTooLarge;
      return result;
    }
    done = max;
  }
  result.bytes.resize(done);
  result.outcome = FileReadOutcome::kRead;
  return result;
}

std::string FileReadReason(const FileRead& read) {
  switch (read.outcome) {
    case FileReadOutcome::kRead:
      return {};
    case FileReadOutcome::kMissing:
      return std::string("súbor neexistuje"_cp);
    case FileReadOutcome::kNotAFile:
      return read.error == EISDIR ? std::string("je to priečinok, nie súbor"_cp)
                                  : std::string("nie je to obyčajný súbor"_cp);
    case FileReadOutcome::kTooLarge:
      return std::string("súbor je príliš veľký"_cp);
    case FileReadOutcome::kNotOpened:
    case FileReadOutcome::kFailed:
      break;
  }
  return read.error == EACCES ? std::string("chýba právo na čítanie"_cp)
                              : std::string("súbor nie je možné prečítať"_cp);
}

}  // namespace tavoli
