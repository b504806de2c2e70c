// The one painter of the list views: the ruled background, the six columns of a record row
// (PaintRow), the lines of wrapped texts, titles and group headers (PaintWrappedText) and the
// selected row, for a band of a laid-out view, on any canvas.
//
//   ScreenCanvas canvas(painter, font);
//   PaintListRows(canvas, layout, positions, ViewColors::From(settings), band, &names);
#pragma once

#include <QColor>
#include <array>
#include <functional>

#include "app/canvas.h"
#include "app/list/view_rows.h"

namespace tavoli {

struct Settings;

struct ViewColors {
  QColor column1, column3, column4, column5, column6;  // "KEY_Color1", 3, 4, 5, 6
  QColor wrapped;                                      // "KEY_Color7": texts, titles
  QColor selected_text, selected_back;                 // "KEY_ColorSel", "KEY_ColorBK"
  QColor rule = QColor(230, 230, 230);

  static ViewColors From(const Settings& settings);
};

// Which rows to draw and where: rows first_row .. last_row (0-based, inclusive; rows past
// the layout draw nothing but their ruled line) with row 0's top at y_origin and document
// x 0 at x_origin. `scale` multiplies every x position (and the bitmaps' offset) on paper.
struct PaintBand {
  int first_row = 0;
  int last_row = -1;
  int y_origin = 0;
  int x_origin = 0;
  double scale = 1.0;
  int selected_row = -1;  // the highlighted row, -1 for none
};

// Column 3 of a record row as shown (the row's text, or the name looked up for its number).
using Column3Source = std::function<QString(const ViewRow&)>;

// Draws `band` of `layout`. `column3` gives column 3 of the record rows; an empty function
// shows the rows' own texts (while the lists are being read and must not be touched).
// Returns how many rows of the layout were drawn.
int PaintListRows(Canvas& canvas, const ViewLayout& layout, const std::array<int, 6>& positions,
                  const ViewColors& colors, const PaintBand& band, const Column3Source& column3);

// The ruled background's rows: those of the layout and one more (RowCount).
inline int RuledRowCount(const ViewLayout& layout) {
  return static_cast<int>(layout.rows.size()) + 1;
}

}  // namespace tavoli
