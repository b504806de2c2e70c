/*
 * Draws the list's fills, rules, text and named bitmaps on a QPainter, with positions given by the
 * top of a row. The font is measured on the painter's own device, and bitmaps are sized by
 * bitmap_scale_, which a subclass may set. Calls that change the pen or the clip save and restore
 * the painter, so one cell's clip does not reach the next.
 */
#include "app/screen_canvas.h"

#include <QPen>
#include <cmath>

#include "app/view_bitmaps.h"

namespace tavoli {

PainterCanvas::PainterCanvas(QPainter& painter, const QFont& font)
    : painter_(painter), metrics_(font, painter.device()) {
  painter_.setFont(font);
}

int PainterCanvas::BitmapWidth(std::string_view name) const {
  // Rounded to whole pixels: a width of 15 at scale 1.5 is 22.5 and gives 23.
  return static_cast<int>(std::lround(ViewBitmapSize(name).width() * bitmap_scale_));
}

void PainterCanvas::FillRect(const QRect& rect, const QColor& color) {
  painter_.fillRect(rect, color);
}

void PainterCanvas::DrawRule(int x1, int x2, int y, int width, const QColor& color) {
  painter_.save();
  painter_.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
  painter_.drawLine(x1, y, x2, y);
  painter_.restore();
}

void PainterCanvas::Clip(int top, int clip_left, int clip_right) {
  // Equal or reversed bounds mean no clipping of its own.
  if (clip_right > clip_left) {
    painter_.setClipRect(QRect(clip_left, top, clip_right - clip_left, RowHeight()),
                         Qt::IntersectClip);
  }
}

void PainterCanvas::DrawText(int x, int top, const QString& text, const QColor& color,
                             int clip_left, int clip_right) {
  if (text.isEmpty()) return;
  painter_.save();
  Clip(top, clip_left, clip_right);
  painter_.setPen(color);
  // drawText takes the baseline, hence the ascent added to the top.
  painter_.drawText(QPoint(x, top + metrics_.ascent()), text);
  painter_.restore();
}

void PainterCanvas::DrawBitmap(int x, int top, std::string_view name, int clip_left,
                               int clip_right) {
  const QSize size = ViewBitmapSize(name);
  if (size.isEmpty()) return;
  painter_.save();
  Clip(top, clip_left, clip_right);
  if (bitmap_scale_ == 1.0) {
    painter_.drawPixmap(x, top, ViewBitmap(name));
  } else {
    RenderViewBitmap(painter_, name,
                     QRectF(x, top, size.width() * bitmap_scale_, size.height() * bitmap_scale_));
  }
  painter_.restore();
}

}  // namespace tavoli
