#include "data/bmp_header.h"

#include <cstdlib>

namespace tavoli {
namespace {

std::uint32_t Le32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

std::uint16_t Le16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

constexpr std::uint32_t kOpaque = 0xFF000000u;

std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return kOpaque | (red << 16) | (green << 8) | blue;
}

}  // namespace

std::optional<BmpHeader> ParseBmpHeader(std::string_view bytes) {
  if (bytes.size() < kBmpFileHeaderSize + kBmpInfoHeaderSize) return std::nullopt;
  if (bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  const std::size_t info = kBmpFileHeaderSize;
  BmpHeader header;
  header.width = static_cast<std::int32_t>(Le32(bytes, info + 4));
  header.height = static_cast<std::int32_t>(Le32(bytes, info + 8));
  header.bit_count = Le16(bytes, info + 14);
  header.compression = Le32(bytes, info + 16);
  header.colors_used = Le32(bytes, info + 32);
  return header;
}

std::uint32_t LogoColorCount(const BmpHeader& header) {
  if (header.colors_used != 0) return header.colors_used;
  switch (header.bit_count) {
    case 1:
      return 2;
    case 2:
      return 4;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

bool AcceptedLogo(const BmpHeader& header) {
  // A width or height of zero or below has no rows to draw, and a height of INT32_MIN has no
  // magnitude at all: none of them is a logo.
  if (header.width < 1 || header.width > kLogoMaxWidth) return false;
  if (header.height == 0 || header.height < -kLogoMaxHeight || header.height > kLogoMaxHeight) {
    return false;
  }
  switch (header.bit_count) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      return false;
  }
  return header.compression == 0 && LogoColorCount(header) <= 256;
}

bool AcceptedLogoFile(std::string_view bytes) {
  const std::optional<BmpHeader> header = ParseBmpHeader(bytes);
  return header && AcceptedLogo(*header);
}

std::optional<LogoPixels> DecodeLogo(std::string_view bytes) {
  const std::optional<BmpHeader> header = ParseBmpHeader(bytes);
  if (!header || !AcceptedLogo(*header)) return std::nullopt;
  const std::size_t table_at = kBmpFileHeaderSize + kBmpInfoHeaderSize;
  const std::size_t colors = LogoColorCount(*header);
  const std::size_t rows_at = table_at + colors * 4;
  const int width = header->width;
  const int height = std::abs(header->height);
  const std::size_t row_bytes =
      ((static_cast<std::size_t>(width) * header->bit_count + 31) / 32) * 4;
  if (rows_at > bytes.size() ||
      (bytes.size() - rows_at) / row_bytes < static_cast<std::size_t>(height)) {
    return std::nullopt;
  }
  auto table_color = [&](std::size_t index) -> std::uint32_t {
    if (index >= colors) return kOpaque;
    const std::size_t at = table_at + index * 4;
    return Rgb(static_cast<unsigned char>(bytes[at + 2]), static_cast<unsigned char>(bytes[at + 1]),
               static_cast<unsigned char>(bytes[at]));
  };
  LogoPixels logo;
  logo.width = width;
  logo.height = height;
  logo.argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const bool top_down = header->height < 0;
  for (int row = 0; row < height; ++row) {
    const int file_row = top_down ? row : height - 1 - row;
    const std::size_t at = rows_at + static_cast<std::size_t>(file_row) * row_bytes;
    for (int x = 0; x < width; ++x) {
      const std::size_t ux = static_cast<std::size_t>(x);
      std::uint32_t color = kOpaque;
      switch (header->bit_count) {
        case 1:
        case 2:
        case 4:
        case 8: {
          const std::size_t bits = header->bit_count;
          const std::size_t bit = ux * bits;
          const unsigned byte = static_cast<unsigned char>(bytes[at + bit / 8]);
          const unsigned shift = static_cast<unsigned>(8 - bits - bit % 8);
          color = table_color((byte >> shift) & ((1u << bits) - 1));
          break;
        }
        case 16: {
          const std::uint16_t v = Le16(bytes, at + ux * 2);
          auto five = [](unsigned c) { return (c << 3) | (c >> 2); };
          color = Rgb(five((v >> 10) & 31u), five((v >> 5) & 31u), five(v & 31u));
          break;
        }
        default: {  // 24 and 32: blue, green, red (and a fourth byte)
          const std::size_t p = at + ux * (header->bit_count / 8);
          color =
              Rgb(static_cast<unsigned char>(bytes[p + 2]),
                  static_cast<unsigned char>(bytes[p + 1]), static_cast<unsigned char>(bytes[p]));
          break;
        }
      }
      logo.argb[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + ux] = color;
    }
  }
  return logo;
}

}  // namespace tavoli
