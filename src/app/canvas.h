// What the list painter draws on: the list view's window or a printer page. The painter
// knows rows and columns; a canvas knows pixels, the list font and the bitmaps.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <string_view>

namespace tavoli {

class Canvas {
 public:
  virtual ~Canvas() = default;

  // The height of a row (the list font's line height, so that "ý" and "g" fit) and the
  // horizontal unit (the advance of "O").
  virtual int RowHeight() const = 0;
  virtual int CharWidth() const = 0;
  virtual int TextWidth(const QString& text) const = 0;
  // Width of a bitmap of the views as drawn here; 0 for an unknown name.
  virtual int BitmapWidth(std::string_view name) const = 0;

  virtual void FillRect(const QRect& rect, const QColor& color) = 0;
  // A horizontal line `width` pixels thick centred on y.
  virtual void DrawRule(int x1, int x2, int y, int width, const QColor& color) = 0;
  // A text whose row starts at `top`, clipped to [clip_left, clip_right) when clip_right >
  // clip_left, else not clipped on the right.
  virtual void DrawText(int x, int top, const QString& text, const QColor& color, int clip_left,
                        int clip_right) = 0;
  // A bitmap with its top-left corner at (x, top), clipped like a text.
  virtual void DrawBitmap(int x, int top, std::string_view name, int clip_left, int clip_right) = 0;
};

}  // namespace tavoli
