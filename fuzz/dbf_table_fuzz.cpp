// Any bytes as a contacts table: the header parser takes them as they are and must promise
// only records the bytes hold; on disk, opening must refuse or accept them without fault,
// reading must visit only records the file holds and give every field at its length, the
// contacts must load as the program loads them, and an append to whatever header the file
// claims must not write beyond one record past its end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "data/contacts/contact_list.h"
#include "data/contacts/contact_table.h"
#include "data/dbf_format.h"
#include "data/dbf_table.h"

namespace {

using tavoli::DbfMode;
using tavoli::DbfTable;

// One scratch file per process, on tmpfs when there is one: the table engine flushes after
// writing, and a flush to a real disk would cost more than the rest of a run.
const std::string& ScratchPath() {
  static const std::string path = [] {
    std::error_code error;
    std::filesystem::path dir = "/dev/shm";
    if (!std::filesystem::is_directory(dir, error)) dir = std::filesystem::temp_directory_path();
    return (dir / ("tavoli-dbf-fuzz-" + std::to_string(::getpid()) + ".dbf")).string();
  }();
  return path;
}

bool WriteWhole(const std::string& path, const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool whole = tavoli::dbf::WriteFully(fd, data, size) == size;
  ::close(fd);
  return whole;
}

std::int64_t FileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

tavoli::DbfDate FixedDay() { return {2004, 3, 5}; }

void ReadEveryField(DbfTable& table, std::size_t file_size) {
  const int fields = table.FieldCount();
  if (fields < 1 || table.RecordLength() < 1) std::abort();
  for (int n = 1; n <= fields; ++n) {
    const tavoli::DbfField* field = table.Field(n);
    if (field == nullptr || field->offset < 1 ||
        field->offset + field->length > table.RecordLength()) {
      std::abort();
    }
  }
  if (table.Field(0) != nullptr || table.Field(fields + 1) != nullptr) std::abort();

  std::int64_t records = 0;
  for (table.GoTo(1), table.ReadRecord(); table.LastError() == 0; table.ReadRecord()) {
    ++records;
    for (int n = 1; n <= fields; ++n) {
      if (table.GetField(n).size() != static_cast<std::size_t>(table.Field(n)->length)) {
        std::abort();
      }
    }
    if (table.GetFieldTrimmed(1).size() > static_cast<std::size_t>(table.Field(1)->length)) {
      std::abort();
    }
  }
  // Only records that lie whole inside the file can have been read.
  const std::int64_t end = table.HeaderLength() + records * table.RecordLength();
  if (records > table.RecordCount() || (records > 0 && end > std::int64_t(file_size))) {
    std::abort();
  }
  table.GetField(fields + 1);
  if (table.LastError() != tavoli::kDbfBadFieldNumber) std::abort();
}

// The header as the bytes give it: a header that parses describes fields inside its records
// and records inside the bytes.
void ParseHeaderBytes(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tavoli::DbfHeader header;
  if (tavoli::ParseDbfHeader(bytes, static_cast<std::int64_t>(size), header) != 0) {
    if (!header.fields.empty()) std::abort();
    return;
  }
  if (header.fields.empty() || header.record_length < 1) std::abort();
  for (const tavoli::DbfField& field : header.fields) {
    if (field.offset < 1 || field.offset + field.length > header.record_length) std::abort();
  }
  if (header.record_count > 0 && header.header_length + header.record_count * header.record_length >
                                     static_cast<std::int64_t>(size)) {
    std::abort();
  }
}

// The contacts as the program loads them: every record read once, the look-up of the
// table's INDEX field built, a record's fields read; nothing may grow with the count the
// header claims rather than with the records the file holds.
void LoadAsContacts(const std::string& path, std::size_t size) {
  tavoli::ContactList list(path);
  if (!tavoli::LoadContacts(list)) {
    if (list.load_error() == 0 || !list.empty()) std::abort();
    return;
  }
  if (list.size() > size) std::abort();
  const std::int32_t record = tavoli::FindContactRecord(list, list.empty() ? 1 : list[0].index);
  if (record < 0) std::abort();
  if (record > 0) {
    const tavoli::ContactRecord contact = tavoli::ContactFromTable(list, record, 1);
    if (contact.display_name.size() > size) std::abort();
  }
  if (tavoli::FreeContactIndex(list) < 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ParseHeaderBytes(data, size);
  const std::string& path = ScratchPath();
  if (!WriteWhole(path, data, size)) return 0;
  LoadAsContacts(path, size);
  {
    DbfTable table(FixedDay);
    table.Open(path, DbfMode::ReadOnly);
    if (table.LastError() == 0) ReadEveryField(table, size);
  }
  {
    DbfTable table(FixedDay);
    table.Open(path, DbfMode::UpdateAppend);
    if (table.LastError() == 0) {
      const std::int64_t limit = static_cast<std::int64_t>(size) + table.RecordLength() + 1;
      table.BlankRecord();
      table.SetField(1, "7");
      table.Append();
      const bool appended = table.LastError() == 0;
      table.Close();
      if (FileSize(path) > limit) std::abort();
      if (appended) {
        // What was appended is the last record when the table is opened again.
        DbfTable again(FixedDay);
        again.Open(path, DbfMode::ReadOnly);
        again.GoTo(again.RecordCount());
        again.ReadRecord();
        const std::string first = again.GetField(1);
        if (again.LastError() != 0 || (!first.empty() && first[0] != '7')) std::abort();
      }
    }
  }
  ::unlink(path.c_str());
  return 0;
}
