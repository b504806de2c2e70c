#include "data/dbf_builder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <utility>

namespace tavoli {
namespace {

// The file a table name stands for: a symbolic link is followed, so that replacing the table
// replaces what the link points to and keeps the link.
std::string ResolveLink(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

std::string FolderOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

void SyncFolder(const std::string& path) {
  int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

char TypeLetter(DbfFieldType type) {
  switch (type) {
    case DbfFieldType::Character:
      return 'C';
    case DbfFieldType::Numeric:
      return 'N';
    case DbfFieldType::Logical:
      return 'L';
    case DbfFieldType::Date:
      return 'D';
  }
  return 0;
}

bool ValidFieldName(const std::string& name) {
  if (name.empty() || name.size() > static_cast<std::size_t>(dbf::kMaxNameLength)) return false;
  if (name[0] >= '0' && name[0] <= '9') return false;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

DbfBuilder::DbfBuilder(DbfToday today) : today_(today ? std::move(today) : DbfToday(LocalToday)) {}

DbfBuilder::~DbfBuilder() { Abandon(); }

void DbfBuilder::Abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temp_path_.c_str());
  }
  if (old_fd_ >= 0) ::close(old_fd_);
  fd_ = -1;
  old_fd_ = -1;
  temp_path_.clear();
  fields_.clear();
  fields_.shrink_to_fit();
  record_length_ = 1;
}

void DbfBuilder::Create(std::string_view file_name) {
  Abandon();
  last_error_ = 0;
  path_ = ResolveLink(DbfFileName(file_name));

  // An existing table must be a plain file we may write, and no writer may have it open.
  int old_fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  struct stat old_st {};
  if (old_fd >= 0) {
    if (::fstat(old_fd, &old_st) != 0 || !S_ISREG(old_st.st_mode) ||
        ::flock(old_fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(old_fd);
      last_error_ = kDbfCannotCreate;
      return;
    }
  } else if (errno != ENOENT) {
    last_error_ = kDbfCannotCreate;
    return;
  }

  std::random_device random;
  int fd = -1;
  std::string temp_path;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    temp_path = path_ + suffix;
    fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    if (old_fd >= 0) ::close(old_fd);
    last_error_ = kDbfCannotCreate;
    return;
  }
  if (old_fd >= 0) {
    // The replacement keeps the old table's owner and permissions; the owner can only be
    // carried over when we may, which is fine to miss.
    ::fchmod(fd, old_st.st_mode & 07777);
    if (::fchown(fd, old_st.st_uid, old_st.st_gid) != 0) {
    }
  }
  fd_ = fd;
  old_fd_ = old_fd;
  temp_path_ = std::move(temp_path);
  try {
    fields_.reserve(dbf::kMaxFields);
  } catch (const std::bad_alloc&) {
    Abandon();
    last_error_ = kDbfNoMemory;
  }
}

void DbfBuilder::AddField(std::string_view name, DbfFieldType type, int length, int decimals) {
  if (!IsOpen()) return;
  last_error_ = 0;
  if (fields_.size() >= static_cast<std::size_t>(dbf::kMaxFields)) {
    last_error_ = kDbfTooManyFields;
    return;
  }
  char letter = TypeLetter(type);
  if (type == DbfFieldType::Date) length = 8;
  if (type == DbfFieldType::Logical) length = 1;
  if (type == DbfFieldType::Numeric) {
    int most = length <= 1 ? 0 : length - 2;
    decimals = std::clamp(decimals, 0, most);
  } else {
    decimals = 0;
  }

  std::string field_name(name.substr(0, dbf::kMaxNameLength));
  field_name.erase(field_name.find_last_not_of(' ') + 1);
  for (char& c : field_name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  // A width outside one byte would not survive the descriptor and leave a table that no
  // reader, ours included, accepts.
  if (!ValidFieldName(field_name) || letter == 0 || length < 1 || length > 255) {
    last_error_ = kDbfBadFieldName;
    return;
  }
  for (const Field& field : fields_) {
    if (field.name == field_name) {
      last_error_ = kDbfDuplicateField;
      return;
    }
  }
  fields_.push_back(Field{std::move(field_name), letter, length, decimals});
  record_length_ += length;
}

void DbfBuilder::Finish() {
  if (!IsOpen()) return;
  last_error_ = 0;
  if (fields_.empty()) {
    last_error_ = kDbfNoFields;
    Abandon();
    return;
  }

  const std::size_t n = fields_.size();
  const int header_length = static_cast<int>(dbf::kHeaderSize + dbf::kDescriptorSize * n + 1);
  // The header, the descriptors, the header end, and the end-of-file mark of a table with
  // no record yet; everything not set below is zero.
  std::vector<unsigned char> bytes(static_cast<std::size_t>(header_length) + 1, 0);
  bytes[0] = dbf::kVersion;
  dbf::PutDate(&bytes[dbf::kDateOffset], today_());
  dbf::PutLe32(&bytes[dbf::kRecordCountOffset], 0);
  dbf::PutLe16(&bytes[dbf::kHeaderLengthOffset], static_cast<std::uint16_t>(header_length));
  dbf::PutLe16(&bytes[dbf::kRecordLengthOffset], static_cast<std::uint16_t>(record_length_));
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char* d = &bytes[dbf::kHeaderSize + dbf::kDescriptorSize * i];
    const Field& field = fields_[i];
    std::copy(field.name.begin(), field.name.end(), d);
    d[dbf::kFieldTypeOffset] = static_cast<unsigned char>(field.type);
    d[dbf::kFieldLengthOffset] = static_cast<unsigned char>(field.length);
    d[dbf::kFieldDecimalsOffset] = static_cast<unsigned char>(field.decimals);
    d[dbf::kFieldWorkAreaOffset] = 1;  // work area id, 1 as dBASE III writes it
  }
  bytes[header_length - 1] = dbf::kHeaderEnd;
  bytes[header_length] = dbf::kEndOfFile;

  if (dbf::WriteFully(fd_, bytes.data(), bytes.size()) != bytes.size() || ::fsync(fd_) != 0) {
    last_error_ = kDbfShortWrite;
    Abandon();
    return;
  }
  int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) {
    last_error_ = kDbfShortWrite;
  } else if (::rename(temp_path_.c_str(), path_.c_str()) != 0) {
    last_error_ = kDbfCannotCreate;
  }
  if (last_error_ != 0) {
    ::unlink(temp_path_.c_str());
  } else {
    SyncFolder(path_);
  }
  Abandon();
}

}  // namespace tavoli
