// Feeds arbitrary vCard values and message octets to the Unicode decoders: they must never
// read past their input nor return more than a short string.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "texts/unicode_decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (tavoli::DecodeQuotedUtf8(input).size() > tavoli::kDecodedTextMax) std::abort();
  const auto text = tavoli::DecodeUcs2Pairs(input);
  if (text.size() > tavoli::kDecodedTextMax || text.size() > size / 2) std::abort();
  return 0;
}
