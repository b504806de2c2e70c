/*
 * Converts between the settings' font record and QFont, and picks the list's font. A negative
 * height is a character size in pixels, a positive one a cell height, and zero leaves the size
 * QFont starts with. The way back rebuilds the earlier record's font and compares, so a size or
 * weight that did not change keeps its stored form.
 */
#include "app/list/list_font.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "app/qt_text.h"

namespace tavoli {
namespace {

constexpr std::size_t kFaceNameMax = 31;
constexpr double kLogicalDpi = 96.0;  // what a point size means in the settings' pixels

int PixelHeight(const QFont& font) {
  if (font.pixelSize() > 0) return font.pixelSize();
  // A font of 10 points gives 10 * 96 / 72 = 13.33, so 13 pixels.
  return static_cast<int>(std::lround(font.pointSizeF() * kLogicalDpi / 72.0));
}

}  // namespace

QFont FontFromLogical(const LogicalFont& logical) {
  QFont font(ToQString(logical.face_name));
  if (logical.height < 0) {
    font.setPixelSize(std::max(1, -static_cast<int>(logical.height)));
  } else if (logical.height > 0) {
    // A cell height: the largest character size whose line height fits it.
    int pixels = std::max(1, static_cast<int>(logical.height));
    font.setPixelSize(pixels);
    while (pixels > 1 && QFontMetrics(font).height() > logical.height) {
      font.setPixelSize(--pixels);
    }
  }
  if (logical.weight > 0) {
    font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(logical.weight, 1, 1000)));
  }
  font.setItalic(logical.italic != 0);
  font.setUnderline(logical.underline != 0);
  font.setStrikeOut(logical.strike_out != 0);
  return font;
}

LogicalFont LogicalFromFont(const QFont& font) { return LogicalFromFont(font, LogicalFont{}); }

LogicalFont LogicalFromFont(const QFont& font, const LogicalFont& kept) {
  LogicalFont logical = kept;
  // A font the dialog was not started from keeps nothing of `kept`'s size and weight.
  const bool from_kept = !kept.face_name.empty();
  const QFont before = FontFromLogical(kept);
  // If a kept cell height of 16 came out as 12 pixels, it stays 16 while the font has 12 pixels; a
  // font of 14 pixels makes it -14.
  if (!from_kept || PixelHeight(before) != PixelHeight(font)) {
    logical.height = static_cast<std::int16_t>(-std::clamp(PixelHeight(font), 1, 32767));
  }
  if (!from_kept || before.weight() != font.weight()) {
    logical.weight = static_cast<std::int16_t>(font.weight());
  }
  logical.italic = font.italic() ? 1 : 0;
  logical.underline = font.underline() ? 1 : 0;
  logical.strike_out = font.strikeOut() ? 1 : 0;
  // This code page has one byte per character, so the cut cannot split a letter.
  logical.face_name = ToCp1250(font.family()).substr(0, kFaceNameMax);
  return logical;
}

QFont ListFont(const Settings& settings) {
  if (settings.custom_font && !settings.list_font.face_name.empty()) {
    return FontFromLogical(settings.list_font);
  }
  return QApplication::font();
}

}  // namespace tavoli
