#include "data/bmp_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tavoli {
namespace {

void PutLe32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutLe16(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

struct Shape {
  std::int32_t width = 4;
  std::int32_t height = 2;
  std::uint16_t bits = 1;
  std::uint32_t compression = 0;
  std::uint32_t colors_used = 0;
};

// A BMP file as a paint program writes it: headers, colour table, rows (all zero).
std::string MakeBmp(const Shape& s) {
  std::string b(54, '\0');
  b[0] = 'B';
  b[1] = 'M';
  PutLe32(b, 14, 40);
  PutLe32(b, 18, static_cast<std::uint32_t>(s.width));
  PutLe32(b, 22, static_cast<std::uint32_t>(s.height));
  PutLe16(b, 26, 1);
  PutLe16(b, 28, s.bits);
  PutLe32(b, 30, s.compression);
  PutLe32(b, 46, s.colors_used);
  BmpHeader h{s.width, s.height, s.bits, s.compression, s.colors_used};
  const std::uint32_t colors = LogoColorCount(h);
  if (colors <= 256) b.append(colors * 4, '\0');
  const std::int64_t w = s.width > 0 ? s.width : 0;
  const std::int64_t rows = s.height < 0 ? -static_cast<std::int64_t>(s.height) : s.height;
  const std::int64_t row_bytes = ((w * s.bits + 31) / 32) * 4;
  if (rows <= 100 && row_bytes <= 1000) b.append(static_cast<std::size_t>(rows * row_bytes), '\0');
  PutLe32(b, 2, static_cast<std::uint32_t>(b.size()));
  PutLe32(b, 10, 54 + (colors <= 256 ? colors * 4 : 0));
  return b;
}

TEST(BmpHeader, AcceptanceRule) {
  struct Row {
    const char* name;
    Shape shape;
    bool accepted;
  };
  const Row rows[] = {
      {"monochrome 101x64", {101, 64, 1}, true},
      {"largest 151x83", {151, 83, 8}, true},
      {"top-down rows", {20, -30, 4}, true},
      {"24 bits", {10, 10, 24}, true},
      {"16 bits", {10, 10, 16}, true},
      {"32 bits", {10, 10, 32}, true},
      {"2 bits", {10, 10, 2}, true},
      {"width 152", {152, 10, 1}, false},
      {"height 84", {10, 84, 1}, false},
      {"height -84", {10, -84, 1}, false},
      {"width 0", {0, 10, 1}, false},
      {"width -5", {-5, 10, 1}, false},
      {"height 0", {10, 0, 1}, false},
      {"height INT32_MIN", {10, INT32_MIN, 1}, false},
      {"run-length compression", {10, 10, 8, 1}, false},
      {"depth 0", {10, 10, 0}, false},
      {"depth 3", {10, 10, 3}, false},
      {"257 colours used", {10, 10, 8, 0, 257}, false},
      {"256 colours used", {10, 10, 8, 0, 256}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(AcceptedLogoFile(MakeBmp(row.shape)), row.accepted);
  }
}

TEST(BmpHeader, DamagedFilesAreRefused) {
  const std::string good = MakeBmp({10, 10, 1});
  ASSERT_TRUE(AcceptedLogoFile(good));
  struct Row {
    const char* name;
    std::string bytes;
  };
  std::string not_bm = good;
  not_bm[1] = 'A';
  const Row rows[] = {
      {"empty", ""},
      {"file header only", good.substr(0, 14)},
      {"information header cut", good.substr(0, 53)},
      {"not BM", not_bm},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(AcceptedLogoFile(row.bytes));
    EXPECT_FALSE(DecodeLogo(row.bytes).has_value());
  }
}

TEST(BmpHeader, DecodesColourTableAndRowsBottomUp) {
  // 2x2, 1 bit: table black, red; bottom row "10", top row "01".
  std::string b = MakeBmp({2, 2, 1});
  b[54 + 4 + 2] = static_cast<char>(0xFF);  // entry 1: red
  b[62] = static_cast<char>(0x80);          // bottom row: pixel 0 = 1
  b[66] = static_cast<char>(0x40);          // top row: pixel 1 = 1
  const auto logo = DecodeLogo(b);
  ASSERT_TRUE(logo.has_value());
  ASSERT_EQ(logo->argb.size(), 4u);
  EXPECT_EQ(logo->argb[0], 0xFF000000u);  // top left
  EXPECT_EQ(logo->argb[1], 0xFFFF0000u);  // top right
  EXPECT_EQ(logo->argb[2], 0xFFFF0000u);  // bottom left
  EXPECT_EQ(logo->argb[3], 0xFF000000u);
}

TEST(BmpHeader, RowsPastTheFileAreNotDrawn) {
  // A logo from the phone may be cut short: the headers pass, but the rows are missing.
  const std::string b = MakeBmp({100, 43, 8});
  ASSERT_TRUE(DecodeLogo(b).has_value());
  for (std::size_t cut : {b.size() - 1, std::size_t{54 + 1024}, std::size_t{60}}) {
    SCOPED_TRACE(cut);
    EXPECT_TRUE(AcceptedLogoFile(b.substr(0, cut)));
    EXPECT_FALSE(DecodeLogo(b.substr(0, cut)).has_value());
  }
}

}  // namespace
}  // namespace tavoli
