// Any bytes as Tavoli.ini: the store must parse them without fault, and its own written form
// must be stable once written (the first rewrite may still cut lines that grew past 255).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/ini_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tavoli::IniStore store = tavoli::IniStore::FromText(bytes);
  store.ReadInteger("Tavoli", "Port", 1);
  store.ReadBool("Tavoli", "NoLoadON", false);
  const std::string once = tavoli::IniStore::FromText(store.Text()).Text();
  const std::string twice = tavoli::IniStore::FromText(once).Text();
  if (once != twice) std::abort();
  return 0;
}
