#include "data/dbf_table.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace tavoli {
namespace {

// An open that failed with ENOENT says nothing about which part is missing; the caller is
// told whether the file or its folder is absent.
int OpenErrorCode(int error, const std::string& path) {
  if (error == ENOTDIR) return kDbfPathMissing;
  if (error != ENOENT) return -error;
  std::string::size_type slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kDbfFileMissing;
  return kDbfPathMissing;
}

}  // namespace

DbfTable::DbfTable(DbfToday today) : today_(today ? std::move(today) : DbfToday(LocalToday)) {}

DbfTable::~DbfTable() { Close(); }

DbfTable::DbfTable(DbfTable&& other) noexcept
    : today_(other.today_),
      fd_(std::exchange(other.fd_, -1)),
      mode_(other.mode_),
      record_count_(other.record_count_),
      header_length_(other.header_length_),
      record_length_(other.record_length_),
      byte29_(other.byte29_),
      fields_(std::move(other.fields_)),
      buffer_(std::move(other.buffer_)),
      spare_(std::move(other.spare_)),
      ahead_(std::move(other.ahead_)),
      ahead_at_(other.ahead_at_),
      current_(other.current_),
      position_(other.position_),
      modified_(other.modified_),
      last_error_(other.last_error_) {
  other.Reset();
}

DbfTable& DbfTable::operator=(DbfTable&& other) noexcept {
  if (this == &other) return *this;
  Close();
  today_ = other.today_;
  fd_ = std::exchange(other.fd_, -1);
  mode_ = other.mode_;
  record_count_ = other.record_count_;
  header_length_ = other.header_length_;
  record_length_ = other.record_length_;
  byte29_ = other.byte29_;
  fields_ = std::move(other.fields_);
  buffer_ = std::move(other.buffer_);
  spare_ = std::move(other.spare_);
  ahead_ = std::move(other.ahead_);
  ahead_at_ = other.ahead_at_;
  current_ = other.current_;
  position_ = other.position_;
  modified_ = other.modified_;
  last_error_ = other.last_error_;
  other.Reset();
  return *this;
}

void DbfTable::Reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  record_count_ = 0;
  header_length_ = 0;
  record_length_ = 0;
  byte29_ = 0;
  fields_.clear();
  fields_.shrink_to_fit();
  buffer_.clear();
  buffer_.shrink_to_fit();
  spare_.clear();
  spare_.shrink_to_fit();
  ahead_.clear();
  ahead_.shrink_to_fit();
  ahead_at_ = 0;
  current_ = -1;
  position_ = -1;
  modified_ = false;
}

std::size_t DbfHeaderBytes(const unsigned char (&fixed)[dbf::kHeaderSize]) {
  const std::size_t length = dbf::GetLe16(fixed + dbf::kHeaderLengthOffset);
  return std::max<std::size_t>(length, dbf::kHeaderSize);
}

int ParseDbfHeader(std::string_view bytes, std::int64_t file_size, DbfHeader& header) {
  header = DbfHeader{};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < dbf::kHeaderSize || (data[0] & 0x0F) != dbf::kVersion) return kDbfNotATable;
  const std::int64_t record_count = dbf::GetLe32(data + dbf::kRecordCountOffset);
  const int header_length = dbf::GetLe16(data + dbf::kHeaderLengthOffset);
  const int record_length = dbf::GetLe16(data + dbf::kRecordLengthOffset);
  const int max_fields = header_length / dbf::kDescriptorSize - 1;
  if (max_fields <= 0) return kDbfNotATable;

  // The descriptors the file holds of those the header length makes room for.
  const std::int64_t got =
      std::min<std::int64_t>(static_cast<std::int64_t>(bytes.size()) - dbf::kHeaderSize,
                             static_cast<std::int64_t>(max_fields) * dbf::kDescriptorSize);
  const unsigned char* descriptors = data + dbf::kHeaderSize;
  std::vector<DbfField> fields;
  // The header length gives the most descriptors there can be; writers that leave room after
  // the descriptors mark their end with the byte 13, and that mark ends the field table.
  int offset = 1;
  for (int i = 0; i < max_fields; ++i) {
    const std::int64_t at = static_cast<std::int64_t>(i) * dbf::kDescriptorSize;
    if (at < got && descriptors[at] == dbf::kHeaderEnd) break;
    // Name, type, length and decimals lie in the first 18 bytes of a descriptor.
    if (at + dbf::kFieldDecimalsOffset + 1 > got) return kDbfNotATable;
    const unsigned char* d = descriptors + at;
    DbfField field;
    const auto* name = reinterpret_cast<const char*>(d);
    field.name.assign(name, strnlen(name, dbf::kMaxNameLength));
    field.type = static_cast<char>(d[dbf::kFieldTypeOffset]);
    field.length = d[dbf::kFieldLengthOffset];
    field.decimals = d[dbf::kFieldDecimalsOffset];
    field.offset = offset;
    offset += field.length;
    fields.push_back(std::move(field));
  }
  // `offset` is now 1 + the sum of the field lengths, computed wide enough not to wrap.
  if (fields.empty() || offset != record_length) return kDbfNotATable;
  // Append writes the count only after its record, so a sound table never counts a record
  // it does not hold whole; a count beyond the file is a cut or overwritten header.
  if (record_count > 0 &&
      header_length + record_count * record_length > std::max<std::int64_t>(file_size, 0)) {
    return kDbfDamaged;
  }
  header.record_count = record_count;
  header.header_length = header_length;
  header.record_length = record_length;
  header.byte29 = data[dbf::kByte29Offset];
  header.fields = std::move(fields);
  return 0;
}

void DbfTable::Open(std::string_view file_name, DbfMode mode) {
  Close();
  last_error_ = 0;
  std::string path = DbfFileName(file_name);
  // O_NONBLOCK keeps a FIFO under the table's name from hanging the open; it changes nothing
  // for a regular file.
  int flags = (mode == DbfMode::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    last_error_ = OpenErrorCode(errno, path);
    return;
  }
  auto fail = [&](int code) {
    ::close(fd);
    last_error_ = code;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(-errno);
  // A folder fails the read-write open with EISDIR; the read-only one says the same.
  if (S_ISDIR(st.st_mode)) return fail(-EISDIR);
  if (!S_ISREG(st.st_mode)) return fail(kDbfNotATable);
  if (mode != DbfMode::ReadOnly && ::flock(fd, LOCK_EX | LOCK_NB) != 0) return fail(-errno);

  unsigned char fixed[dbf::kHeaderSize];
  if (dbf::PreadFully(fd, fixed, sizeof fixed, 0) != dbf::kHeaderSize) {
    return fail(kDbfNotATable);
  }
  // At most 64 KiB: the header length is 16 bits.
  std::string bytes;
  try {
    bytes.resize(DbfHeaderBytes(fixed));
  } catch (const std::bad_alloc&) {
    return fail(kDbfNoMemory);
  }
  const std::ptrdiff_t got = dbf::PreadFully(fd, bytes.data(), bytes.size(), 0);
  if (got < dbf::kHeaderSize) return fail(kDbfNotATable);
  bytes.resize(static_cast<std::size_t>(got));
  DbfHeader header;
  if (const int error = ParseDbfHeader(bytes, st.st_size, header); error != 0) return fail(error);

  try {
    // One byte more than a record: the end-of-file mark, so Append writes record and mark
    // in one go.
    buffer_.assign(static_cast<std::size_t>(header.record_length) + 1, dbf::kBlank);
    buffer_.back() = static_cast<char>(dbf::kEndOfFile);
    spare_ = buffer_;
  } catch (const std::bad_alloc&) {
    buffer_.clear();
    return fail(kDbfNoMemory);
  }
  fd_ = fd;
  mode_ = mode;
  record_count_ = header.record_count;
  header_length_ = header.header_length;
  record_length_ = header.record_length;
  byte29_ = header.byte29;
  fields_ = std::move(header.fields);
  current_ = -1;
  position_ = -1;
  modified_ = false;
  GoTo(1);  // fails harmlessly on an empty table
  last_error_ = 0;
}

void DbfTable::Close() {
  if (!IsOpen()) return;
  last_error_ = 0;
  if (modified_) {
    unsigned char date[3];
    dbf::PutDate(date, today_());
    if (dbf::PwriteFully(fd_, date, sizeof date, dbf::kDateOffset) != sizeof date) {
      last_error_ = kDbfShortWrite;
    }
    // One flush per job: the records are on disk before the caller takes the job as done.
    ::fdatasync(fd_);
  }
  Reset();
}

bool DbfTable::Allows(DbfMode needed) const {
  return static_cast<int>(mode_) >= static_cast<int>(needed);
}

std::int64_t DbfTable::RecordOffset(std::int64_t record) const {
  return header_length_ + (record - 1) * record_length_;
}

void DbfTable::GoTo(std::int64_t record) {
  if (!IsOpen()) return;
  last_error_ = 0;
  if (record < 1 || record > record_count_) {
    last_error_ = kDbfBadRecordNumber;
    return;
  }
  std::int64_t offset = RecordOffset(record);
  // A table open for reading only reads at offsets (ReadRecordAhead): its file position is
  // never used.
  if (mode_ != DbfMode::ReadOnly && (record != current_ || position_ != offset)) {
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
      position_ = -1;
      last_error_ = kDbfSeekFailed;
      return;
    }
    position_ = offset;
  }
  current_ = record;
}

void DbfTable::ReadRecord() {
  if (!IsOpen()) return;
  if (mode_ == DbfMode::ReadOnly) return ReadRecordAhead();
  GoTo(current_);
  if (last_error_ != 0) return;
  std::ptrdiff_t got = dbf::ReadFully(fd_, spare_.data(), record_length_);
  if (got != record_length_) {
    position_ = -1;
    last_error_ = kDbfShortRead;
    return;
  }
  buffer_.swap(spare_);
  position_ += record_length_;
  ++current_;
}

void DbfTable::ReadRecordAhead() {
  // About 64 KiB of whole records per read; pread leaves the file position (position_) alone.
  constexpr std::int64_t kReadAheadBytes = 64 * 1024;
  last_error_ = 0;
  if (current_ < 1 || current_ > record_count_) {
    last_error_ = kDbfBadRecordNumber;
    return;
  }
  const std::int64_t offset = RecordOffset(current_);
  const auto held = static_cast<std::int64_t>(ahead_.size());
  if (offset < ahead_at_ || offset + record_length_ > ahead_at_ + held) {
    // A record on its own (a look-up) is read alone; the one after the last read starts a
    // pass over the table.
    const bool pass = held > 0 && offset == ahead_at_ + held;
    const std::int64_t records =
        pass ? std::min(std::max<std::int64_t>(1, kReadAheadBytes / record_length_),
                        record_count_ - current_ + 1)
             : 1;
    ahead_.resize(static_cast<std::size_t>(records * record_length_));
    const std::ptrdiff_t got = dbf::PreadFully(fd_, ahead_.data(), ahead_.size(), offset);
    if (got < record_length_) {
      ahead_.clear();
      last_error_ = kDbfShortRead;
      return;
    }
    ahead_.resize(static_cast<std::size_t>(got));
    ahead_at_ = offset;
  }
  std::copy_n(ahead_.begin() + (offset - ahead_at_), record_length_, spare_.begin());
  buffer_.swap(spare_);
  ++current_;
}

bool DbfTable::WithinFile(std::int64_t offset) {
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || offset > st.st_size) {
    last_error_ = kDbfSeekFailed;
    return false;
  }
  return true;
}

void DbfTable::WriteRecord() {
  if (!IsOpen()) return;
  last_error_ = 0;
  if (!Allows(DbfMode::Update)) {
    last_error_ = kDbfNotAllowed;
    return;
  }
  GoTo(current_);
  if (last_error_ != 0 || !WithinFile(position_)) return;
  std::size_t size = static_cast<std::size_t>(record_length_);
  std::size_t written = dbf::WriteFully(fd_, buffer_.data(), size);
  if (written > 0) modified_ = true;
  if (written != size) {
    position_ = -1;
    last_error_ = kDbfShortWrite;
    return;
  }
  position_ += record_length_;
  ++current_;
}

void DbfTable::Append() {
  if (!IsOpen()) return;
  last_error_ = 0;
  if (!Allows(DbfMode::UpdateAppend)) {
    last_error_ = kDbfNotAllowed;
    return;
  }
  current_ = -1;
  std::int64_t offset = RecordOffset(record_count_ + 1);
  if (!WithinFile(offset)) return;
  if (position_ != offset) {
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
      position_ = -1;
      last_error_ = kDbfSeekFailed;
      return;
    }
    position_ = offset;
  }
  std::size_t written = dbf::WriteFully(fd_, buffer_.data(), buffer_.size());
  if (written > 0) modified_ = true;
  if (written != buffer_.size()) {
    position_ = -1;
    last_error_ = kDbfShortWrite;
    return;
  }
  position_ += record_length_ + 1;
  // The count follows the record, so a program stopped in between leaves a table that is
  // still consistent: the extra record is simply not counted yet.
  unsigned char count[4];
  dbf::PutLe32(count, static_cast<std::uint32_t>(record_count_ + 1));
  if (dbf::PwriteFully(fd_, count, sizeof count, dbf::kRecordCountOffset) != sizeof count) {
    last_error_ = kDbfShortWrite;
    return;
  }
  ++record_count_;
}

void DbfTable::BlankRecord() {
  if (!IsOpen()) return;
  last_error_ = 0;
  std::fill_n(buffer_.begin(), record_length_, dbf::kBlank);
}

const DbfField* DbfTable::Field(int n) const {
  if (n < 1 || n > FieldCount()) return nullptr;
  return &fields_[static_cast<std::size_t>(n - 1)];
}

const DbfField* DbfTable::BufferField(int n) {
  if (!IsOpen()) return nullptr;
  last_error_ = 0;
  const DbfField* field = Field(n);
  if (field == nullptr) last_error_ = kDbfBadFieldNumber;
  return field;
}

std::string DbfTable::GetField(int n) {
  const DbfField* field = BufferField(n);
  if (field == nullptr) return {};
  return std::string(buffer_.data() + field->offset, static_cast<std::size_t>(field->length));
}

std::string_view DbfTable::GetFieldTrimmedView(int n) {
  const DbfField* field = BufferField(n);
  if (field == nullptr) return {};
  const char* text = buffer_.data() + field->offset;
  auto end = static_cast<std::size_t>(field->length);
  // Most fields of a table are mostly blanks: eight of them are skipped at a time.
  constexpr std::uint64_t kEightBlanks =
      0x0101010101010101ULL * static_cast<unsigned char>(dbf::kBlank);
  for (std::uint64_t word = 0; end >= sizeof word; end -= sizeof word) {
    std::memcpy(&word, text + end - sizeof word, sizeof word);
    if (word != kEightBlanks) break;
  }
  while (end > 0 && text[end - 1] == dbf::kBlank) --end;
  return {text, end};
}

std::string DbfTable::GetFieldTrimmed(int n) { return std::string(GetFieldTrimmedView(n)); }

void DbfTable::SetField(int n, std::string_view text) {
  const DbfField* field = BufferField(n);
  if (field == nullptr) return;
  std::size_t length = static_cast<std::size_t>(field->length);
  std::size_t copied = std::min(text.size(), length);
  char* at = buffer_.data() + field->offset;
  if (copied > 0) std::memcpy(at, text.data(), copied);
  std::fill(at + copied, at + length, dbf::kBlank);
}

}  // namespace tavoli
