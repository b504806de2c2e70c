// Reading a whole file the user named, safely: only a regular file is read, and never more
// than the caller can use. A folder, a device, a FIFO or a socket in the file's place counts
// as a file that cannot be opened, so nothing waits on a pipe, reads /dev/zero for ever or
// throws on a folder.
//
//   FileRead read = ReadFileBytes(path, kMaxBytes);
//   if (read.outcome != FileReadOutcome::kRead) Tell(path, read.outcome);
#pragma once

#include <cstddef>
#include <string>

namespace tavoli {

enum class FileReadOutcome {
  kRead,       // `bytes` holds the file (or its first `max` bytes when kTruncated was allowed)
  kMissing,    // nothing of that name
  kNotAFile,   // a folder, a device, a FIFO, a socket
  kNotOpened,  // no permission, or another reason the open failed
  kTooLarge,   // longer than the caller's limit: nothing is kept
  kFailed,     // the read itself failed part way
};

struct FileRead {
  FileReadOutcome outcome = FileReadOutcome::kNotOpened;
  std::string bytes;
  int error = 0;  // the errno behind a failed open or read, 0 otherwise
  bool ok() const { return outcome == FileReadOutcome::kRead; }
};

// Reads the regular file at `path` whole. A file longer than `max` bytes is kTooLarge, unless
// `keep_prefix`: then its first `max` bytes are kept and the outcome is kRead (the caller
// asked for a head only).
FileRead ReadFileBytes(const std::string& path, std::size_t max, bool keep_prefix = false);

// A short reason in Slovak (cp1250) for a read that did not give the file, for the message
// that names the path.
std::string FileReadReason(const FileRead& read);

}  // namespace tavoli
