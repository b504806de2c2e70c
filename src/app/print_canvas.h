// The list painter's canvas on a printer page: the printer's pixels, the printer font, and
// the bitmaps drawn at PrintScale so they keep their size against the text.
#pragma once

#include "app/screen_canvas.h"

namespace tavoli {

class PrintCanvas final : public PainterCanvas {
 public:
  PrintCanvas(QPainter& painter, const QFont& printer_font, double print_scale)
      : PainterCanvas(painter, printer_font) {
    bitmap_scale_ = print_scale;
  }
};

}  // namespace tavoli
