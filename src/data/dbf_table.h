// An open dBASE III table: reads, overwrites and appends fixed-length records through one
// record buffer, and gets and sets the buffer's fields as text (cp1250 bytes, stored as they
// come, padded with blanks).
//
//   DbfTable table;
//   table.Open(path, DbfMode::UpdateAppend);
//   if (table.LastError() != 0) return false;
//   table.BlankRecord();
//   table.SetField(1, "7");
//   table.Append();                         // record count in the header is now one more
//   for (table.GoTo(1), table.ReadRecord(); table.LastError() == 0; table.ReadRecord()) {
//     Use(table.GetFieldTrimmed(2));
//   }
//
// Operations never throw. Each one clears LastError first and sets it on failure; on a
// table that is not open they do nothing and leave LastError as Open left it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/dbf_format.h"

namespace tavoli {

// How a table is opened. The writers take an advisory lock (flock) on the file, so a second
// writer is refused with kDbfLocked while readers may always read.
enum class DbfMode {
  ReadOnly = 0,      // reading only; others may read and write
  Update = 1,        // reading and WriteRecord; others may only read
  UpdateAppend = 2,  // reading, WriteRecord and Append; others may only read
};

// One field of an open table as its descriptor gives it.
struct DbfField {
  std::string name;  // up to 10 bytes, as stored
  char type;         // 'C', 'N', 'L', 'D' or whatever another writer put there
  int length;        // bytes in the record
  int decimals;
  int offset;  // of the field in the record; 1 for the first field (byte 0 is the flag)
};

// What the start of a table file says: the header values and the field table.
struct DbfHeader {
  std::int64_t record_count = 0;
  int header_length = 0;
  int record_length = 0;
  unsigned char byte29 = 0;
  std::vector<DbfField> fields;
};

// Returns how many bytes of the file's start ParseDbfHeader wants, given its first 32 bytes:
// the header length the file gives (at least 32). DbfHeaderBytes of a table of two fields is
// 97.
std::size_t DbfHeaderBytes(const unsigned char (&fixed)[dbf::kHeaderSize]);

// Returns 0 and fills `header` from the bytes a table file starts with (the whole header,
// or less when the file is shorter), else the error code Open gives: kDbfNotATable for what
// is not a dBASE III table, kDbfDamaged when the header promises more records than
// `file_size` bytes can hold. Allocates nothing for the records; reads only `bytes`.
int ParseDbfHeader(std::string_view bytes, std::int64_t file_size, DbfHeader& header);

class DbfTable {
 public:
  explicit DbfTable(DbfToday today = LocalToday);
  ~DbfTable();
  DbfTable(DbfTable&& other) noexcept;
  DbfTable& operator=(DbfTable&& other) noexcept;
  DbfTable(const DbfTable&) = delete;
  DbfTable& operator=(const DbfTable&) = delete;

  // Opens DbfFileName(file_name). Afterwards record 1 (if any) is current and the buffer is
  // blank. Errors: kDbfFileMissing, kDbfPathMissing, kDbfNotATable, kDbfDamaged, kDbfLocked,
  // kDbfNoMemory or a negated errno.
  void Open(std::string_view file_name, DbfMode mode);
  // Stamps today's date into the header when anything was written, then closes the file.
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // Makes `record` (1 … RecordCount) the current record.
  void GoTo(std::int64_t record);
  // Reads the current record into the buffer and makes the next one current; after the last
  // record it fails with kDbfBadRecordNumber. On any failure the buffer is left as it was.
  // A table opened ReadOnly reads ahead many records at a time, so a pass over the table
  // costs a few reads, not one per record: what others write meanwhile into a record read
  // ahead is seen at the next pass.
  void ReadRecord();
  // Writes the buffer over the current record and makes the next one current.
  void WriteRecord();
  // Writes the buffer as a new last record, then the end-of-file mark, then the new record
  // count into the header; afterwards no record is current.
  void Append();
  // Fills the whole buffer, the flag byte included, with blanks.
  void BlankRecord();

  // Returns field n (1 … FieldCount) of the buffer at its full length.
  std::string GetField(int n);
  // Returns field n without its trailing blanks: "Jana" for "Jana      ".
  std::string GetFieldTrimmed(int n);
  // The same as a view into the buffer, valid until the buffer next changes; for a pass that
  // reads every field of many records without a copy of each.
  std::string_view GetFieldTrimmedView(int n);
  // Puts `text` into field n of the buffer, padded with blanks or cut to the field length.
  void SetField(int n, std::string_view text);

  // The field table; nullptr for a number outside 1 … FieldCount.
  const DbfField* Field(int n) const;
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  int RecordLength() const { return IsOpen() ? record_length_ : 0; }
  // The number of records, or -1 when the table is not open.
  std::int64_t RecordCount() const { return IsOpen() ? record_count_ : -1; }
  // The current record number, or -1 when there is none.
  std::int64_t CurrentRecord() const { return current_; }
  int HeaderLength() const { return IsOpen() ? header_length_ : 0; }
  // Byte 29 of the header as the file had it (other writers keep a code page mark there).
  unsigned char Byte29() const { return byte29_; }
  int LastError() const { return last_error_; }

 private:
  // Field n of an open table for a read or write of the record buffer: clears the last error,
  // or sets it (and gives nullptr) for a number outside 1 … FieldCount; nullptr when closed.
  const DbfField* BufferField(int n);
  bool Allows(DbfMode needed) const;
  std::int64_t RecordOffset(std::int64_t record) const;
  // Whether a write may start at `offset`: not past the file's end, so that a header that
  // claims more records than the file holds cannot make us write far beyond it.
  bool WithinFile(std::int64_t offset);
  void Reset();
  void ReadRecordAhead();

  DbfToday today_;
  int fd_ = -1;
  DbfMode mode_ = DbfMode::ReadOnly;
  std::int64_t record_count_ = 0;
  int header_length_ = 0;
  int record_length_ = 0;
  unsigned char byte29_ = 0;
  std::vector<DbfField> fields_;
  std::vector<char> buffer_;  // the record, then the end-of-file mark
  std::vector<char> spare_;   // ReadRecord reads here, so a failed read leaves buffer_ alone
  std::vector<char> ahead_;   // whole records read ahead (ReadOnly), from file offset ahead_at_
  std::int64_t ahead_at_ = 0;
  std::int64_t current_ = -1;
  std::int64_t position_ = -1;  // where the file stands, -1 when not known
  bool modified_ = false;
  int last_error_ = 0;
};

}  // namespace tavoli
