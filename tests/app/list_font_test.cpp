// The list font between the lf* keys and QFont.
#include "app/list/list_font.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace tavoli {
namespace {

LogicalFont Font(std::int16_t height, std::int16_t weight, std::uint8_t italic, std::string face) {
  LogicalFont f;
  f.height = height;
  f.weight = weight;
  f.italic = italic;
  f.face_name = std::move(face);
  return f;
}

TEST(ListFont, AFontConfirmedUnchangedKeepsEveryKey) {
  LogicalFont full = Font(-13, 400, 0, "DejaVu Sans");
  full.width = 7;
  full.escapement = 0;
  full.char_set = 238;
  full.out_precision = 3;
  full.clip_precision = 2;
  full.quality = 1;
  full.pitch_and_family = 34;
  const LogicalFont cases[] = {
      full,
      Font(-16, 700, 1, "DejaVu Serif"),
      Font(15, 400, 0, "DejaVu Sans"),  // a cell height stays a cell height
      Font(0, 0, 0, "DejaVu Sans"),     // default size and weight stay "don't care"
      Font(-11, 550, 0, "DejaVu Sans Mono"),
  };
  for (const LogicalFont& lf : cases) {
    const LogicalFont back = LogicalFromFont(FontFromLogical(lf), lf);
    const auto row =
        lf.face_name + " " + std::to_string(lf.height) + "/" + std::to_string(lf.weight);
    EXPECT_EQ(back.height, lf.height) << "row: " << row;
    EXPECT_EQ(back.width, lf.width) << "row: " << row;
    EXPECT_EQ(back.weight, lf.weight) << "row: " << row;
    EXPECT_EQ(back.italic, lf.italic) << "row: " << row;
    EXPECT_EQ(back.char_set, lf.char_set) << "row: " << row;
    EXPECT_EQ(back.out_precision, lf.out_precision) << "row: " << row;
    EXPECT_EQ(back.clip_precision, lf.clip_precision) << "row: " << row;
    EXPECT_EQ(back.quality, lf.quality) << "row: " << row;
    EXPECT_EQ(back.pitch_and_family, lf.pitch_and_family) << "row: " << row;
    EXPECT_EQ(back.face_name, lf.face_name) << "row: " << row;
  }
}

TEST(ListFont, AChosenFontBecomesItsKeys) {
  QFont chosen(QStringLiteral("DejaVu Serif"));
  chosen.setPixelSize(18);
  chosen.setWeight(QFont::Bold);
  chosen.setUnderline(true);
  const LogicalFont lf = LogicalFromFont(chosen, Font(-13, 400, 0, "DejaVu Sans"));
  EXPECT_EQ(lf.height, -18);
  EXPECT_EQ(lf.weight, 700);
  EXPECT_EQ(lf.underline, 1);
  EXPECT_EQ(lf.face_name, "DejaVu Serif");
  const QFont back = FontFromLogical(lf);
  EXPECT_EQ(back.pixelSize(), 18);
  EXPECT_EQ(back.weight(), QFont::Bold);
  QFont points(QStringLiteral("DejaVu Sans"), 12);  // a point size counts at 96 dpi
  EXPECT_EQ(LogicalFromFont(points).height, -16);
}

TEST(ListFont, WithoutACustomFontTheListUsesTheDefault) {
  Settings settings;
  settings.list_font = Font(-20, 700, 0, "DejaVu Serif");
  EXPECT_EQ(ListFont(settings), QApplication::font());
  settings.custom_font = true;
  EXPECT_EQ(ListFont(settings).pixelSize(), 20);
}

}  // namespace
}  // namespace tavoli
