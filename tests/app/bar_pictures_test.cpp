#include "app/bars/bar_pictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "app/bars/bar_tables.h"
#include "app/command_table.h"
#include "app/bars/rendered_pictures.h"

namespace tavoli {
namespace {

// Counts the pixels a picture actually paints.
int OpaquePixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
  }
  return count;
}

TEST(BarPictures, EveryButtonOfTheTableHasItsPicture) {
  const auto tables = LoadBarTables(nullptr);
  ASSERT_TRUE(tables.has_value());
  std::vector<QPixmap> pictures;
  for (const auto& item : tables->tool_bar) {
    if (item.IsGap()) continue;
    SCOPED_TRACE(item.picture);
    const QPixmap picture = LoadBarPicture(item.picture);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(20, 20));
    // Something is drawn, and not a filled square.
    const int painted = OpaquePixels(picture.toImage());
    EXPECT_GT(painted, 40);
    EXPECT_LT(painted, 400);
    pictures.push_back(picture);
  }
  EXPECT_TRUE(LoadBarPicture(999).isNull());
  const QPixmap ground = LoadGroundPicture();
  ASSERT_FALSE(ground.isNull());
  EXPECT_EQ(ground.size(), QSize(50, 36));

  // A contact sheet, eight times enlarged, for a person to look at.
  constexpr int kScale = 8, kCell = 20 * kScale + 16;
  QImage sheet(7 * kCell, 3 * kCell + 36 * kScale + 16, QImage::Format_RGB32);
  sheet.fill(QColor(192, 192, 192));
  QPainter painter(&sheet);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const QImage big = pictures[i].toImage().scaled(20 * kScale, 20 * kScale);
    painter.drawImage(static_cast<int>(i % 7) * kCell + 8, static_cast<int>(i / 7) * kCell + 8,
                      big);
  }
  painter.drawImage(8, 3 * kCell + 8, ground.toImage().scaled(50 * kScale, 36 * kScale));
  painter.end();
  const QString dir = QStringLiteral(TAVOLI_SOURCE_DIR "/build/screenshots");
  ASSERT_TRUE(QDir().mkpath(dir));
  EXPECT_TRUE(sheet.save(dir + QStringLiteral("/toolbar_pictures.png")));
}

TEST(MiniHelpText, ButtonsNameTheirCommandsUnlessSwitchedOff) {
  EXPECT_EQ(MiniHelpText(Command::kConnect, false), QString::fromUtf8("Pripojiť / odpojiť"));
  EXPECT_EQ(MiniHelpText(Command::kCommunications, false),
            QString::fromUtf8("Komunikačné parametre"));
  EXPECT_EQ(MiniHelpText(Command::kShowCalendar, false), QString::fromUtf8("Plánovač"));
  EXPECT_TRUE(MiniHelpText(Command::kAbout, false).isEmpty());  // the About button has none
  EXPECT_TRUE(MiniHelpText(Command::kConnect, true).isEmpty());
}

}  // namespace
}  // namespace tavoli

namespace tavoli {
namespace {

// What the window drew before its pictures were rendered at build time: the SVG, live.
QImage LiveRender(const QString& svg, QSize size) {
  QSvgRenderer renderer(svg);
  EXPECT_TRUE(renderer.isValid()) << svg.toStdString();
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  painter.end();
  return image;
}

TEST(BarPictures, RenderedPicturesAreTheSvgPixelForPixel) {
  const QString pictures = QStringLiteral(TAVOLI_SOURCE_DIR "/resources/bars/pictures/");
  const auto tables = LoadBarTables(nullptr);
  ASSERT_TRUE(tables.has_value());
  for (const auto& item : tables->tool_bar) {
    if (item.IsGap()) continue;
    SCOPED_TRACE(item.picture);
    const QImage loaded = LoadBarPicture(item.picture).toImage().convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(loaded, LiveRender(pictures + QString::number(item.picture) + QStringLiteral(".svg"),
                                 QSize(20, 20)));
  }
  EXPECT_EQ(LoadGroundPicture().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            LiveRender(pictures + QStringLiteral("zem.svg"), QSize(50, 36)));

  // The icon: each size the window manager is given, as the SVG icon gives it.
  const QIcon svg(QStringLiteral(TAVOLI_SOURCE_DIR "/packaging/icons/tavoli.svg"));
  const QIcon icon = ProgramIcon();
  for (const int size : kProgramIconSizes) {
    SCOPED_TRACE(size);
    const QImage loaded = icon.pixmap(QSize(size, size)).toImage();
    EXPECT_EQ(loaded.size(), QSize(size, size));
    EXPECT_EQ(loaded.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              svg.pixmap(QSize(size, size)).toImage().convertToFormat(
                  QImage::Format_ARGB32_Premultiplied));
  }
}

}  // namespace
}  // namespace tavoli
