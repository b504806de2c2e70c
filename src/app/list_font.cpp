#include "app/list_font.h"

#include <QApplication>
#include <algorithm>

#include "app/qt_text.h"

namespace tavoli {

QFont FontFromLogical(const LogicalFont& logical) {
  QFont font(ToQString(logical.face_name));
  if (logical.height < 0) {
    font.setPixelSize(-logical.height);
  } else if (logical.height > 0) {
    // A cell height includes the internal leading; take the character height as about 85 %.
    font.setPixelSize(std::max(1, logical.height * 85 / 100));
  }
  if (logical.weight > 0) {
    font.setWeight(static_cast<QFont::Weight>(std::clamp(logical.weight / 1, 100, 900)));
  }
  font.setItalic(logical.italic != 0);
  font.setUnderline(logical.underline != 0);
  font.setStrikeOut(logical.strike_out != 0);
  return font;
}

LogicalFont LogicalFromFont(const QFont& font) {
  LogicalFont logical;
  int pixels = font.pixelSize();
  if (pixels <= 0) pixels = static_cast<int>(font.pointSizeF() * 96.0 / 72.0 + 0.5);
  logical.height = static_cast<std::int16_t>(-std::clamp(pixels, 1, 32767));
  logical.weight = static_cast<std::int16_t>(font.weight());
  logical.italic = font.italic() ? 1 : 0;
  logical.underline = font.underline() ? 1 : 0;
  logical.strike_out = font.strikeOut() ? 1 : 0;
  logical.face_name = ToCp1250(font.family()).substr(0, 31);
  return logical;
}

QFont ListFont(const Settings& settings) {
  if (settings.custom_font && !settings.list_font.face_name.empty()) {
    return FontFromLogical(settings.list_font);
  }
  return QApplication::font();
}

}  // namespace tavoli
