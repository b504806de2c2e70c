// What DbfTable and DbfBuilder share: the error codes callers test, the field types, the
// date stamped into the header, the file-name rule and the little-endian byte helpers.
//
// A table is a dBASE III file: a 32-byte header, one 32-byte descriptor per field, the byte
// 13, the fixed-length records (a flag byte, then the fields), and the byte 26 at the end.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tavoli {

// LastError of DbfTable and DbfBuilder. 0 is success; Open reports any file-system failure
// not listed here as the negated errno.
inline constexpr int kDbfFileMissing = 31;      // open: the file does not exist
inline constexpr int kDbfNotATable = 32;        // open: not a dBASE III table (or damaged)
inline constexpr int kDbfSeekFailed = 33;       // the record's place cannot be reached
inline constexpr int kDbfBadRecordNumber = 34;  // outside 1 … record count
inline constexpr int kDbfShortRead = 35;        // fewer bytes read than a record
inline constexpr int kDbfShortWrite = 36;       // fewer bytes written than requested
inline constexpr int kDbfNotAllowed = 37;       // not allowed in the open mode
inline constexpr int kDbfCannotCreate = 38;     // create: the file cannot be created
inline constexpr int kDbfDuplicateField = 39;   // add field: a field of that name exists
inline constexpr int kDbfTooManyFields = 41;    // add field: 255 fields exist
inline constexpr int kDbfNoFields = 42;         // finish: no field was added
inline constexpr int kDbfBadFieldNumber = 43;   // field number outside 1 … field count
inline constexpr int kDbfBadFieldName = 44;     // add field: invalid name or width
inline constexpr int kDbfNoMemory = 45;         // not enough memory
inline constexpr int kDbfPathMissing = 46;      // open: a folder of the path does not exist
// open: the header promises more records than the file holds (a cut or damaged table, whose
// intact records must stay: such a file is never re-created or rewritten)
inline constexpr int kDbfDamaged = 47;
// Open for writing while another writer (another program, or another DbfTable of ours) has
// the table open for writing: the advisory lock is taken.
inline constexpr int kDbfLocked = -EWOULDBLOCK;

// The field types AddField takes; in the file they are the letters C, N, L and D.
enum class DbfFieldType { Character = 0, Numeric = 1, Logical = 2, Date = 3 };

// A calendar day, stamped into bytes 1-3 of the header when a table is created or changed.
struct DbfDate {
  int year;
  int month;
  int day;
};
// Where a table takes "today" from; tests pass a fixed day.
using DbfToday = std::function<DbfDate()>;

// Returns today's date in local time.
DbfDate LocalToday();

// Returns the path a table name stands for: the name with ".DBF" appended when it contains
// no dot anywhere, else the name itself. DbfFileName("kontakty") is "kontakty.DBF";
// DbfFileName("data.d/kontakty") stays as it is.
std::string DbfFileName(std::string_view name);

namespace dbf {

inline constexpr int kHeaderSize = 32;           // the fixed part of the header
inline constexpr int kDescriptorSize = 32;       // one field descriptor
inline constexpr int kMaxFields = 255;           // the most fields a table of ours gets
inline constexpr int kMaxNameLength = 10;        // a field name, without its zero byte
inline constexpr unsigned char kVersion = 3;     // dBASE III without memo file
inline constexpr unsigned char kHeaderEnd = 13;  // ends the descriptors
inline constexpr unsigned char kEndOfFile = 26;  // follows the last record
inline constexpr char kBlank = ' ';

// Offsets in the fixed header.
inline constexpr int kDateOffset = 1;
inline constexpr int kRecordCountOffset = 4;
inline constexpr int kHeaderLengthOffset = 8;
inline constexpr int kRecordLengthOffset = 10;
inline constexpr int kByte29Offset = 29;  // a code page mark in some writers' files

// Offsets in a field descriptor.
inline constexpr int kFieldTypeOffset = 11;
inline constexpr int kFieldLengthOffset = 16;
inline constexpr int kFieldDecimalsOffset = 17;
inline constexpr int kFieldWorkAreaOffset = 20;

inline std::uint16_t GetLe16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t GetLe32(const unsigned char* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}
inline void PutLe16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
inline void PutLe32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The three date bytes of the header: year modulo 100, month, day.
void PutDate(unsigned char* p, const DbfDate& date);

// Reads up to `size` bytes at the file's current position, going on after EINTR and short
// reads; returns the bytes read (less at the end of the file), or -1 on an error.
std::ptrdiff_t ReadFully(int fd, void* data, std::size_t size);
// Writes `size` bytes at the file's current position; returns the bytes written, which is
// less than `size` only when the system refused the rest.
std::size_t WriteFully(int fd, const void* data, std::size_t size);
// The same at an absolute offset, leaving the file position alone.
std::ptrdiff_t PreadFully(int fd, void* data, std::size_t size, std::int64_t offset);
std::size_t PwriteFully(int fd, const void* data, std::size_t size, std::int64_t offset);

}  // namespace dbf
}  // namespace tavoli
