// The painter's geometry on a recording canvas: where each column of a record row goes, how it
// is clipped and coloured, the selected row, the wrapped lines, and the same on paper at a
// print scale.
// clang-format off
#include "view_fixture.h"  // first: the simulated phone's headers before Qt's
// clang-format on

#include "app/list/list_painter.h"

#include <gtest/gtest.h>

#include "app/qt_text.h"
#include "data/settings.h"

namespace tavoli {
namespace {

using testing::RecordingCanvas;

std::array<int, 6> Positions(const Settings& settings) {
  std::array<int, 6> p{};
  for (int i = 0; i < 6; ++i) p[i] = settings.column_positions[i];
  return p;
}

ViewLayout OneRecordAndAText() {
  ViewLayout layout;
  ViewRow& row = layout.rows.emplace_back();
  row.kind = RowKind::kRecord;
  row.number = 7;
  row.bitmap = "tbDirSM";
  row.bitmap5 = "tbVIP";
  row.col3 = QStringLiteral("Meno");
  row.col4 = QStringLiteral("0905123456");
  row.col5 = QStringLiteral("piaty");
  row.index = 12;
  row.suffix = QStringLiteral(" SM");
  row.record = 0;
  ViewRow& text = layout.rows.emplace_back();
  text.kind = RowKind::kText;
  text.col3 = QStringLiteral("Riadok textu");
  return layout;
}

const RecordingCanvas::Text* Find(const RecordingCanvas& canvas, const QString& text) {
  for (const auto& t : canvas.texts) {
    if (t.text == text) return &t;
  }
  return nullptr;
}

TEST(ListPainter, ColumnsSitAtTheirPositionsClippedButTheLast) {
  const Settings settings;
  const ViewColors colors = ViewColors::From(settings);
  const ViewLayout layout = OneRecordAndAText();
  struct Case {
    const char* name;
    double scale;
    bool selected;
  };
  for (const Case& c : {Case{"screen", 1.0, false}, Case{"screen, selected", 1.0, true},
                        Case{"paper at scale 4", 4.0, false}}) {
    SCOPED_TRACE(c.name);
    const int h = 16;
    RecordingCanvas canvas(h);
    PaintBand band;
    band.last_row = 5;  // past the layout: the extra ruled row and nothing more
    band.scale = c.scale;
    band.selected_row = c.selected ? 0 : -1;
    EXPECT_EQ(PaintListRows(canvas, layout, Positions(settings), colors, band, {}), 2);
    std::array<int, 6> x{};
    for (int i = 0; i < 6; ++i) {
      x[i] = static_cast<int>(std::lround(settings.column_positions[i] * c.scale));
    }
    auto own = [&](const QColor& color) { return c.selected ? colors.selected_text : color; };
    struct Column {
      QString text;
      int x, clip_left, clip_right;
      QColor color;
    };
    const Column columns[] = {
        {QStringLiteral("   7"), x[0], x[0], x[1], own(colors.column1)},
        {QStringLiteral("Meno"), x[2], x[2], x[3], own(colors.column3)},
        {QStringLiteral("0905123456"), x[3], x[3], x[4], own(colors.column4)},
        // After the bitmap and 4 pixels (scaled), within column 5.
        {QStringLiteral("piaty"), x[4] + 16 + static_cast<int>(std::lround(4 * c.scale)), x[4],
         x[5], own(colors.column5)},
        {QStringLiteral("(12) SM"), x[5], 0, 0, own(colors.column6)},  // never clipped
    };
    for (const Column& column : columns) {
      SCOPED_TRACE(column.text.toStdString());
      const RecordingCanvas::Text* t = Find(canvas, column.text);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->x, column.x);
      EXPECT_EQ(t->top, 0);
      EXPECT_EQ(t->clip_left, column.clip_left);
      EXPECT_EQ(t->clip_right, column.clip_right);
      EXPECT_EQ(t->color, column.color);
    }
    ASSERT_EQ(canvas.bitmaps.size(), 2u);
    const int bitmap_top = static_cast<int>(std::lround(3 * c.scale));
    EXPECT_EQ(canvas.bitmaps[0].name, "tbDirSM");
    EXPECT_EQ(canvas.bitmaps[0].x, x[1]);
    EXPECT_EQ(canvas.bitmaps[0].top, bitmap_top);
    EXPECT_EQ(canvas.bitmaps[0].clip_left, x[1]);
    EXPECT_EQ(canvas.bitmaps[0].clip_right, x[2]);
    EXPECT_EQ(canvas.bitmaps[1].name, "tbVIP");
    EXPECT_EQ(canvas.bitmaps[1].x, x[4]);
    EXPECT_EQ(canvas.bitmaps[1].clip_right, x[5]);
    // A wrapped line: column 3, the text colour of its own, never highlighted or clipped.
    const RecordingCanvas::Text* line = Find(canvas, QStringLiteral("Riadok textu"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->x, x[2]);
    EXPECT_EQ(line->top, h);
    EXPECT_EQ(line->color, colors.wrapped);
    EXPECT_EQ(line->clip_right, 0);
    // The selected row's rectangle runs from column 3 to x 1000 (scaled) over the row.
    if (c.selected) {
      ASSERT_EQ(canvas.fills.size(), 1u);
      EXPECT_EQ(canvas.fills[0].first, QRect(x[2], 0, 1000 - x[2], h));
      EXPECT_EQ(canvas.fills[0].second, colors.selected_back);
    } else {
      EXPECT_TRUE(canvas.fills.empty());
    }
    // The ruled background: a line through the middle of each row and of one more.
    EXPECT_EQ(canvas.rules, (std::vector<int>{h / 2, h + h / 2, 2 * h + h / 2}));
  }
}

}  // namespace
}  // namespace tavoli
