// The list painter's canvas on a QPainter: the list view's window (ScreenCanvas); the
// printer's canvas (print_canvas.h) draws through the same calls at the printer's scale.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "app/canvas.h"

namespace tavoli {

class PainterCanvas : public Canvas {
 public:
  // Selects `font` into `painter`, whose device the font is measured on.
  PainterCanvas(QPainter& painter, const QFont& font);

  int RowHeight() const override { return metrics_.height(); }
  int CharWidth() const override { return metrics_.horizontalAdvance(QLatin1Char('O')); }
  int TextWidth(const QString& text) const override { return metrics_.horizontalAdvance(text); }
  int BitmapWidth(std::string_view name) const override;

  void FillRect(const QRect& rect, const QColor& color) override;
  void DrawRule(int x1, int x2, int y, int width, const QColor& color) override;
  void DrawText(int x, int top, const QString& text, const QColor& color, int clip_left,
                int clip_right) override;
  void DrawBitmap(int x, int top, std::string_view name, int clip_left, int clip_right) override;

 protected:
  // Scale of the bitmaps against their screen size.
  double bitmap_scale_ = 1.0;

 private:
  void Clip(int top, int clip_left, int clip_right);

  QPainter& painter_;
  QFontMetrics metrics_;
};

// The list view's window, at the screen's own pixels.
class ScreenCanvas final : public PainterCanvas {
 public:
  ScreenCanvas(QPainter& painter, const QFont& font) : PainterCanvas(painter, font) {}
};

}  // namespace tavoli
