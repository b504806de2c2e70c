// The drawing pieces the three bars share: their four colours and pixel-exact lines and
// rectangles. Every coordinate is a pixel and both ends of a line (both corners of a
// rectangle) are drawn, so the frames land on the same columns at any pen setting.
#pragma once

#include <QColor>
#include <QPainter>

namespace tavoli::bars {

inline const QColor kFace(192, 192, 192);
inline const QColor kShadow(128, 128, 128);
inline const QColor kLight(255, 255, 255);
inline const QColor kDark(0, 0, 0);

// A horizontal or vertical line from (x1, y1) to (x2, y2), both ends included.
inline void Line(QPainter& painter, const QColor& color, int x1, int y1, int x2, int y2) {
  const int left = std::min(x1, x2), top = std::min(y1, y2);
  painter.fillRect(left, top, std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1, color);
}

// A frame of `frame` around a face of `face`, from (l, t) to (r, b), both corners included.
inline void FramedRectangle(QPainter& painter, const QColor& frame, const QColor& face, int l,
                            int t, int r, int b) {
  if (r < l || b < t) return;
  painter.fillRect(l, t, r - l + 1, b - t + 1, frame);
  if (r - l >= 2 && b - t >= 2) painter.fillRect(l + 1, t + 1, r - l - 1, b - t - 1, face);
}

// The white top row and the black right column and bottom row that close the toolbar and
// the column header.
inline void BarOutline(QPainter& painter, int width, int height) {
  Line(painter, kLight, 0, 0, width - 1, 0);
  Line(painter, kDark, width - 1, 0, width - 1, height - 1);
  Line(painter, kDark, width - 1, height - 1, 0, height - 1);
}

}  // namespace tavoli::bars
