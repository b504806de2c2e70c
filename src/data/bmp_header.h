// Operator logos as BMP files: the check that decides whether a file belongs in the logo
// gallery (headers only) and the pixels of an accepted logo, read from its own colour table
// and rows. Both work on bytes a file or the phone gave and read nothing past them.
//
//   std::optional<BmpHeader> header = ParseBmpHeader(bytes);
//   if (header && AcceptedLogo(*header)) gallery.Add(path);
//   std::optional<LogoPixels> logo = DecodeLogo(bytes);   // argb, top row first
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tavoli {

inline constexpr std::size_t kBmpFileHeaderSize = 14;
inline constexpr std::size_t kBmpInfoHeaderSize = 40;
// The largest logo the phone's display shows.
inline constexpr int kLogoMaxWidth = 151;
inline constexpr int kLogoMaxHeight = 83;

struct BmpHeader {
  std::int32_t width = 0;
  std::int32_t height = 0;  // negative: the rows run from the top down
  std::uint16_t bit_count = 0;
  std::uint32_t compression = 0;
  std::uint32_t colors_used = 0;
};

// Returns the fields of the 14-byte file header ("BM") and the 40-byte information header
// that follows it; nullopt when the bytes are shorter or do not start with "BM".
std::optional<BmpHeader> ParseBmpHeader(std::string_view bytes);

// Returns the colour count of the gallery's rule: the used-colours value, or when that is 0,
// 2, 4, 16 or 256 for 1, 2, 4 or 8 bits per pixel and 0 for other depths.
std::uint32_t LogoColorCount(const BmpHeader& header);

// Returns whether a logo with these headers goes into the gallery: 1 <= width <= 151,
// 1 <= |height| <= 83, a depth of 1, 2, 4, 8, 16, 24 or 32 bits, no compression and at most
// 256 colours. A width of 152 or run-length compression is refused.
bool AcceptedLogo(const BmpHeader& header);

// Returns whether these file bytes pass ParseBmpHeader and AcceptedLogo.
bool AcceptedLogoFile(std::string_view bytes);

struct LogoPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;  // width * height, opaque, the top row first
};

// Returns the pixels of an accepted logo: the colour table directly after the information
// header (LogoColorCount entries of blue, green, red, reserved), then the rows, each padded
// to 4 bytes, bottom row first unless the height is negative; 16 bits per pixel are 5-5-5.
// nullopt when the logo is not accepted or its table or rows run past the bytes; a colour
// index beyond the table gives black.
std::optional<LogoPixels> DecodeLogo(std::string_view bytes);

}  // namespace tavoli
