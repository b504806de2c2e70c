// Helpers of the table tests: a scratch folder, whole-file reads and writes, fixed days, and
// a composer of tables laid out as other programs write them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "data/dbf_format.h"

namespace tavoli::dbftest {

// A fresh folder, removed with everything in it at the end of the test.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = ::testing::TempDir() + "tavoli-dbf-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    EXPECT_FALSE(path_.empty()) << "no scratch folder";
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // The names in the folder, to see that nothing was left behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

// Lowers the largest file this process may write, so that a write fails part-way the way it
// does on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline DbfToday FixedDay(int year, int month, int day) {
  return [=] { return DbfDate{year, month, day}; };
}

inline std::string Le16(unsigned v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
inline std::string Le32(std::uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

struct ForeignField {
  std::string name;
  char type;
  int length;
  int decimals = 0;
};

// A table as another program lays it out, with the variants real writers produce.
struct ForeignTable {
  unsigned char version = 0x03;
  std::vector<ForeignField> fields;
  std::vector<std::string> records;            // each the flag byte and the field bytes
  bool end_mark = true;                        // the byte 26 after the last record
  int header_padding = 0;                      // bytes after the header end, counted in its length
  unsigned char byte29 = 0;                    // a code page mark
  bool field_offsets = false;                  // the field's offset in descriptor bytes 12-15
  std::optional<std::uint32_t> record_count;   // a header that lies
  std::optional<std::uint16_t> record_length;  // a header that lies
  std::optional<std::uint16_t> header_length;  // a header that lies

  std::string Bytes() const {
    unsigned sum = 1;
    for (const auto& f : fields) sum += static_cast<unsigned>(f.length);
    unsigned header =
        32 + 32 * static_cast<unsigned>(fields.size()) + 1 + static_cast<unsigned>(header_padding);
    std::string out;
    out += static_cast<char>(version);
    out += std::string("\x7C\x05\x11", 3);  // 1900 + 124 = 2024, May 17
    out += Le32(record_count.value_or(static_cast<std::uint32_t>(records.size())));
    out += Le16(header_length.value_or(static_cast<std::uint16_t>(header)));
    out += Le16(record_length.value_or(static_cast<std::uint16_t>(sum)));
    out += std::string(17, '\0');
    out += static_cast<char>(byte29);
    out += std::string(2, '\0');
    unsigned offset = 1;
    for (const auto& f : fields) {
      std::string d = f.name;
      d.resize(11, '\0');
      d += f.type;
      d += field_offsets ? Le32(offset) : std::string(4, '\0');
      d += static_cast<char>(f.length);
      d += static_cast<char>(f.decimals);
      d += std::string(14, '\0');
      out += d;
      offset += static_cast<unsigned>(f.length);
    }
    out += '\r';
    out += std::string(static_cast<std::size_t>(header_padding), '\0');
    for (const auto& r : records) out += r;
    if (end_mark) out += '\x1A';
    return out;
  }
};

}  // namespace tavoli::dbftest
