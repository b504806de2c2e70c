// Any bytes as a logo file or a logo read from the phone: the gallery's check and the pixels
// of an accepted logo must stay inside them, and a logo drawn has the size its header gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "data/bmp_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool accepted = tavoli::AcceptedLogoFile(bytes);
  const std::optional<tavoli::LogoPixels> logo = tavoli::DecodeLogo(bytes);
  if (logo && !accepted) std::abort();
  if (logo) {
    if (logo->width < 1 || logo->width > tavoli::kLogoMaxWidth || logo->height < 1 ||
        logo->height > tavoli::kLogoMaxHeight) {
      std::abort();
    }
    if (logo->argb.size() != static_cast<std::size_t>(logo->width * logo->height)) std::abort();
  }
  return 0;
}
