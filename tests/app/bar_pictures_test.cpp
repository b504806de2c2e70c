#include "app/bar_pictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include "app/bar_tables.h"
#include "app/command_table.h"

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
