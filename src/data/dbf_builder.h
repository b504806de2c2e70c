// Creates a new, empty dBASE III table from a list of field definitions.
//
//   DbfBuilder builder;
//   builder.Create(path);
//   builder.AddField("INDEX", DbfFieldType::Numeric, 8, 0);
//   builder.AddField("NAME", DbfFieldType::Character, 64, 0);
//   builder.Finish();                 // the table now exists, with no record
//   if (builder.LastError() != 0) …   // and on failure the old file is as it was
//
// The new table is written beside the old file and renamed over it only by a Finish that
// succeeded, so a failed or abandoned build never costs the table that was there before.
// While the build runs it holds the writers' lock of the old file, so it cannot replace a
// table that a writer has open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/dbf_format.h"

namespace tavoli {

class DbfBuilder {
 public:
  explicit DbfBuilder(DbfToday today = LocalToday);
  // Drops a build that was not finished; the old file stays.
  ~DbfBuilder();
  DbfBuilder(const DbfBuilder&) = delete;
  DbfBuilder& operator=(const DbfBuilder&) = delete;

  // Starts a table at DbfFileName(file_name), which is created or replaced by Finish.
  // Errors: kDbfCannotCreate, kDbfNoMemory.
  void Create(std::string_view file_name);
  // Adds a field. The name is cut to 10 characters, its trailing blanks dropped and its
  // letters upper-cased; it must then be 1-10 characters of A-Z, 0-9 and "_", not beginning
  // with a digit. A date field is 8 bytes and a logical field 1 byte whatever `length` says;
  // other fields take 1-255 bytes. Only a numeric field keeps decimals, at most length - 2.
  // Errors: kDbfTooManyFields, kDbfBadFieldName, kDbfDuplicateField.
  void AddField(std::string_view name, DbfFieldType type, int length, int decimals = 0);
  // Writes the header, the descriptors, the header end and the end-of-file mark, and puts the
  // table in place. Errors: kDbfNoFields, kDbfShortWrite, kDbfCannotCreate.
  void Finish();

  bool IsOpen() const { return fd_ >= 0; }
  // 1 (the flag byte) + the lengths of the fields added so far.
  int RecordLength() const { return record_length_; }
  int LastError() const { return last_error_; }

 private:
  struct Field {
    std::string name;
    char type;
    int length;
    int decimals;
  };

  // Closes the new file and removes it, releasing the old file's lock.
  void Abandon();

  DbfToday today_;
  std::string path_;       // the table's own name
  std::string temp_path_;  // the new file beside it until Finish renames it
  int fd_ = -1;
  int old_fd_ = -1;  // the file being replaced, held for its lock
  std::vector<Field> fields_;
  int record_length_ = 1;
  int last_error_ = 0;
};

}  // namespace tavoli
