// What the bar tests share: the program's tables, a stand-in for the main window that holds
// a bar at its origin, and pixel colours read from a grabbed widget.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QWidget>

#include "app/bars/bar_tables.h"

namespace tavoli::testing {

inline BarTables ProgramTables() {
  QString error;
  auto tables = LoadBarTables(&error);
  EXPECT_TRUE(tables.has_value()) << error.toStdString();
  return tables.value_or(BarTables{});
}

inline QImage Grab(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

inline const QColor kFace(192, 192, 192);
inline const QColor kGrey(128, 128, 128);
inline const QColor kWhite(255, 255, 255);
inline const QColor kBlack(0, 0, 0);

// A row of the pixel table: where, what colour, and what the pixel belongs to.
struct PixelCase {
  int x, y;
  QColor color;
  const char* what;
};

inline void ExpectPixels(const QImage& image, std::initializer_list<PixelCase> cases) {
  for (const PixelCase& c : cases) {
    EXPECT_EQ(At(image, c.x, c.y), c.color) << c.what << " at (" << c.x << ", " << c.y << ") is "
                                            << At(image, c.x, c.y).name().toStdString();
  }
}

}  // namespace tavoli::testing
