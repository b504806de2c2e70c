// Any bytes as a local phone list file: reading must not fault, and whatever entries it
// yields must come back unchanged from their own written lines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/local_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tavoli::PhoneBookList first;
  tavoli::ReadLocalListText(bytes, first);
  std::string written;
  for (const tavoli::PhoneBookEntry& entry : first)
    written += tavoli::PhoneListLine(entry, entry.name);
  tavoli::PhoneBookList second;
  tavoli::ReadLocalListText(written, second);
  if (!std::equal(first.begin(), first.end(), second.begin(), second.end())) std::abort();
  return 0;
}
