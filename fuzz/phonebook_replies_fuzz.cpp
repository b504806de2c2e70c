// Feeds arbitrary bytes from the phone to the phonebook and binary-object reply readers: an
// AT+CPBR line, an AT+CPBS? answer, an AT+CPBW=? answer, an AT^SBNR=? answer and an AT^SBNR
// reply. They must
// never read past their input, loop for ever, or store past the buffer they were given.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/binary_objects.h"
#include "services/phonebook/phonebook_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  using namespace tavoli;

  if (const auto entry = ParseEntryLine(bytes, kStorageSM)) {
    if (entry->number.empty() || entry->number.size() > kPhoneBookTextMax ||
        entry->name.size() > kPhoneBookTextMax) {
      std::abort();
    }
  }
  StorageStatus status;
  ParseStorageStatus(bytes, status);
  if (status.storage < -1 || status.storage >= kStorageCount) std::abort();

  if (const auto limits = ParseWriteLimits(bytes)) {
    if (limits->lowest_index < 1 || limits->highest_index < limits->lowest_index ||
        limits->number_length < 0 || limits->name_length < 0) {
      std::abort();
    }
  }

  const BinaryObjectCaps caps = ParseBinaryObjectCaps(bytes);
  if ((caps.kinds & ~(1 | 2 | 4 | 16)) != 0) std::abort();

  std::array<char, 64> buffer;
  for (bool ended_ok : {true, false}) {
    int headers = 0;
    const std::size_t n =
        CollectObjectSegments(bytes, ended_ok, buffer, [&](int, int) { ++headers; });
    if (n > buffer.size() || headers > static_cast<int>(size)) std::abort();
  }
  return 0;
}
