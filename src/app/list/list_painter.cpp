/*
 * Draws a band of laid-out rows on a canvas, in two passes: first the ruled lines, then the row
 * contents over them. PaintListRows turns the document's column positions into canvas positions
 * once, then handles rows by kind and hands record rows to PaintRecordRow. Row heights come from
 * the canvas and are not scaled here, while x positions and the fixed offsets are multiplied by
 * the band's scale.
 */
#include "app/list/list_painter.h"

#include <algorithm>
#include <cmath>

#include "app/qt_text.h"
#include "data/settings.h"

namespace tavoli {
namespace {

constexpr int kHighlightRight = 1000;  // the selected row's rectangle ends here
constexpr int kRuleRight = 2000;
constexpr int kRuleWidth = 2;
constexpr int kBitmapTop = 3;    // a bitmap sits this far below its row's top
constexpr int kBitmapGap = 4;    // between column 5's bitmap and its text
constexpr int kNumberWidth = 4;  // column 1 right-aligns its number in this many characters

// Rounds to the nearest whole unit, halves away from zero: 3 at a scale of 1.5 is 4.5 and gives 5.
int Scaled(int x, double scale) { return static_cast<int>(std::lround(x * scale)); }

void PaintRecordRow(Canvas& canvas, const ViewRow& row, const std::array<int, 6>& x, int top,
                    bool selected, const ViewColors& colors, const PaintBand& band,
                    const Column3Source& column3) {
  const int h = canvas.RowHeight();
  if (selected) {
    // The highlight starts at column 3, so the number and the first bitmap stay outside it. The
    // width is held at 0 when column 3 begins beyond the right end.
    const int right = band.x_origin + Scaled(kHighlightRight, band.scale);
    canvas.FillRect(QRect(x[2], top, std::max(0, right - x[2]), h), colors.selected_back);
  }
  auto color = [&](const QColor& own) { return selected ? colors.selected_text : own; };
  const int bitmap_top = top + Scaled(kBitmapTop, band.scale);
  if (row.number >= 0) {
    // 42 becomes two blanks and "42"; a number longer than four characters is kept whole.
    const QString number = QString::number(row.number).rightJustified(kNumberWidth, u' ');
    canvas.DrawText(x[0], top, number, color(colors.column1), x[0], x[1]);
  }
  if (!row.bitmap.empty()) canvas.DrawBitmap(x[1], bitmap_top, row.bitmap, x[1], x[2]);
  const QString col3 = column3 ? column3(row) : row.col3;
  canvas.DrawText(x[2], top, col3, color(colors.column3), x[2], x[3]);
  canvas.DrawText(x[3], top, row.col4, color(colors.column4), x[3], x[4]);
  int col5_x = x[4];
  if (!row.bitmap5.empty()) {
    canvas.DrawBitmap(x[4], bitmap_top, row.bitmap5, x[4], x[5]);
    // Only the text's start moves right past the bitmap; the column edges passed with it stay the
    // same.
    col5_x += canvas.BitmapWidth(row.bitmap5) + Scaled(kBitmapGap, band.scale);
  }
  canvas.DrawText(col5_x, top, row.col5, color(colors.column5), x[4], x[5]);
  QString col6 = row.index >= 0 ? QStringLiteral("(%1)").arg(row.index) : QString();
  col6 += row.suffix;
  canvas.DrawText(x[5], top, col6, color(colors.column6), 0, 0);
}

}  // namespace

ViewColors ViewColors::From(const Settings& settings) {
  ViewColors colors;
  // The setting's entry 1 is not read: the second column holds a bitmap and needs no text colour.
  const auto& c = settings.text_colors;
  colors.column1 = ColorFromSetting(c[0]);
  colors.column3 = ColorFromSetting(c[2]);
  colors.column4 = ColorFromSetting(c[3]);
  colors.column5 = ColorFromSetting(c[4]);
  colors.column6 = ColorFromSetting(c[5]);
  colors.wrapped = ColorFromSetting(c[6]);
  colors.selected_text = ColorFromSetting(settings.selected_text_color);
  colors.selected_back = ColorFromSetting(settings.selected_background_color);
  return colors;
}

int PaintListRows(Canvas& canvas, const ViewLayout& layout, const std::array<int, 6>& positions,
                  const ViewColors& colors, const PaintBand& band, const Column3Source& column3) {
  const int h = canvas.RowHeight();
  if (h <= 0) return 0;
  std::array<int, 6> x{};
  for (std::size_t i = 0; i < x.size(); ++i) {
    x[i] = band.x_origin + Scaled(positions[i], band.scale);
  }
  const int first = std::max(0, band.first_row);
  // A layout of 3 rows has rules in rows 0 to 3, one below its last row.
  const int ruled_last = std::min(band.last_row, RuledRowCount(layout) - 1);
  for (int r = first; r <= ruled_last; ++r) {
    // The rule runs at mid-height: with rows 20 high and the origin at 0, row 2 has it at 50. Its
    // width is at least 1, so a small scale cannot make it vanish.
    canvas.DrawRule(band.x_origin, band.x_origin + Scaled(kRuleRight, band.scale),
                    band.y_origin + r * h + h / 2, std::max(1, Scaled(kRuleWidth, band.scale)),
                    colors.rule);
  }
  // Blank rows draw nothing but still count in the result; rows past the layout do not.
  const int last = std::min(band.last_row, static_cast<int>(layout.rows.size()) - 1);
  int drawn = 0;
  for (int r = first; r <= last; ++r) {
    const ViewRow& row = layout.rows[static_cast<std::size_t>(r)];
    const int top = band.y_origin + r * h;
    switch (row.kind) {
      case RowKind::kBlank:
        break;
      case RowKind::kText:
        canvas.DrawText(x[2], top, row.col3, colors.wrapped, 0, 0);
        break;
      case RowKind::kRecord:
        PaintRecordRow(canvas, row, x, top, r == band.selected_row, colors, band, column3);
        break;
    }
    ++drawn;
  }
  return drawn;
}

}  // namespace tavoli
