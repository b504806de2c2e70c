#include "data/dbf_format.h"

#include <unistd.h>

#include <ctime>

namespace tavoli {

DbfDate LocalToday() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return DbfDate{1970, 1, 1};
  return DbfDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string DbfFileName(std::string_view name) {
  std::string path(name);
  if (path.find('.') == std::string::npos) path += ".DBF";
  return path;
}

namespace dbf {

void PutDate(unsigned char* p, const DbfDate& date) {
  // The year byte counts from 1900, as every dBASE III reader takes it; writing only the last
  // two digits would date every table of this century in the 1900s.
  int year = date.year - 1900;
  if (year < 0) year = 0;
  if (year > 255) year = 255;
  p[0] = static_cast<unsigned char>(year);
  p[1] = static_cast<unsigned char>(date.month);
  p[2] = static_cast<unsigned char>(date.day);
}

std::ptrdiff_t ReadFully(int fd, void* data, std::size_t size) {
  auto* out = static_cast<unsigned char*>(data);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::read(fd, out + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::ptrdiff_t>(done);
}

std::size_t WriteFully(int fd, const void* data, std::size_t size) {
  const auto* in = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, in + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::ptrdiff_t PreadFully(int fd, void* data, std::size_t size, std::int64_t offset) {
  auto* out = static_cast<unsigned char*>(data);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::ptrdiff_t>(done);
}

std::size_t PwriteFully(int fd, const void* data, std::size_t size, std::int64_t offset) {
  const auto* in = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::pwrite(fd, in + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace dbf
}  // namespace tavoli
