// The logo window over the simulated phone: its positions, the gallery's pages and cells,
// reading, sending and deleting a logo, the folder choice.
#include "dialogs/logo_window.h"

#include <gtest/gtest.h>

#include <QTest>

#include "data/settings.h"
#include "dialogs/media_test_services.h"
#include "gui_support/screenshot.h"
#include "sim/phone_state.h"
#include "sim/sample_objects.h"
#include "support/media_files.h"
#include "support/simulated_phone_rig.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

struct LogoRig {
  LogoRig() {
    SetDataDir(rig.context.settings, data.path());
    rig.context.settings.bmp_dir = folder.path() + "/";
  }
  testing::TempDir data;
  testing::TempDir folder;
  testing::SimulatedPhoneRig rig;
  testing::TestServices services{rig.context};
};

QPoint CellCentre(int cell) {
  return {PictureWindow::kGridX + (cell % 4) * PictureWindow::kCellWidth + 50,
          PictureWindow::kGridY + (cell / 4) * PictureWindow::kCellHeight + 30};
}

QPoint ItemCentre(const PictureWindow& window, int id) {
  for (const PictureItem& item : window.items()) {
    if (item.id == id) return {item.x + 5, item.y + 5};
  }
  return {};
}

TEST(LogoWindow, OpensWithThePhonesPositionsAndTheFolder) {
  LogoRig t;
  testing::WriteFileBytes(t.folder.File("Eurotel.bmp"), phonesim::MakeLogoBitmap(72, 28, 0));
  testing::WriteFileBytes(t.folder.File("Orange.BMP"), phonesim::MakeLogoBitmap(72, 14, 1));
  testing::WriteFileBytes(t.folder.File("Wide.bmp"), testing::StripedLogo(152, 20));
  testing::WriteFileBytes(t.folder.File("Stripes.bmp"), testing::StripedLogo(101, 43));
  LogoWindow window(t.services);
  window.show();
  EXPECT_EQ(window.size(), QSize(453, 457));
  EXPECT_EQ(window.windowTitle(), "Logo");
  ASSERT_EQ(window.slot_list()->count(), 4);
  EXPECT_EQ(window.slot_list()->itemText(0), " 0");
  EXPECT_EQ(window.slot_list()->itemText(3), " 3");
  EXPECT_EQ(window.slot(), 0);
  ASSERT_EQ(window.gallery().size(), 3u);  // the wide one is left out
  EXPECT_EQ(window.picked(), nullptr);
  QTest::mouseClick(&window, Qt::LeftButton, {}, CellCentre(1));
  ASSERT_NE(window.picked(), nullptr);
  EXPECT_EQ(window.picked()->path, t.folder.File("Orange.BMP"));
  QTest::mouseClick(&window, Qt::LeftButton, {}, CellCentre(7));  // an empty cell
  EXPECT_EQ(window.picked()->path, t.folder.File("Orange.BMP"));
  testing::SaveScreenshot(window, "logo_window");
}

TEST(LogoWindow, SeventeenLogosMakeTwoPages) {
  LogoRig t;
  for (int i = 0; i < 17; ++i) {
    testing::WriteFileBytes(t.folder.File("L" + std::to_string(100 + i) + ".bmp"),
                            phonesim::MakeLogoBitmap(40, 20, i % 3));
  }
  LogoWindow window(t.services);
  ASSERT_EQ(window.gallery().size(), 17u);
  EXPECT_EQ(window.page_start(), 0);
  QTest::mouseClick(&window, Qt::LeftButton, {}, ItemCentre(window, 1115));
  EXPECT_EQ(window.page_start(), 16);
  QTest::mouseClick(&window, Qt::LeftButton, {}, ItemCentre(window, 1115));
  EXPECT_EQ(window.page_start(), 16);
  QTest::mouseClick(&window, Qt::LeftButton, {}, CellCentre(0));
  EXPECT_EQ(window.picked()->path, t.folder.File("L116.bmp"));
  QTest::mouseClick(&window, Qt::LeftButton, {}, ItemCentre(window, 1114));
  EXPECT_EQ(window.page_start(), 0);
}

TEST(LogoWindow, ReadsSendsAndDeletesTheChosenPosition) {
  LogoRig t;
  LogoWindow window(t.services);
  window.show();
  window.slot_list()->setCurrentIndex(2);
  EXPECT_EQ(window.slot(), 0);                        // only the user's choice counts
  QTest::keyClick(window.slot_list(), Qt::Key_Down);  // the user picks position 3
  ASSERT_EQ(window.slot(), 3);
  auto& stored = t.rig.phone.state().data.objects.stored;
  stored.push_back({"bmp", 3, phonesim::MakeLogoBitmap(60, 30, 2)});
  QTest::mouseClick(&window, Qt::LeftButton, {}, ItemCentre(window, 1110));
  ASSERT_NE(window.picked(), nullptr);
  EXPECT_EQ(window.picked()->path, t.folder.File("TAVOLI3.BMP"));
  EXPECT_EQ(testing::ReadFileBytes(t.folder.File("TAVOLI3.BMP")), stored.back().bytes);
  t.rig.Forget();
  QTest::mouseClick(&window, Qt::LeftButton, {}, ItemCentre(window, 1112));
  EXPECT_EQ(t.rig.Count("AT^SBNW=\"BMP\",3,0"), 1);
  t.rig.Forget();
  QTest::mouseClick(&window, Qt::LeftButton, {}, ItemCentre(window, 1111));
  EXPECT_GE(t.rig.Count("AT^SBNW=\"BMP\",3,"), 1);
}

TEST(LogoWindow, FolderChoiceLoadsTheOtherFolder) {
  LogoRig t;
  testing::TempDir other;
  testing::WriteFileBytes(other.File("one.bmp"), testing::StripedLogo(30, 30));
  LogoWindow window(t.services);
  EXPECT_TRUE(window.gallery().empty());
  QString title;
  window.choose_file = [&](const QString&, const QString& caption, const QString&) {
    title = caption;
    return QString::fromStdString(other.File("one.bmp"));
  };
  window.RunButton(1113);
  EXPECT_EQ(title, QString::fromUtf8("Adresár s logami"));
  EXPECT_EQ(t.rig.context.settings.bmp_dir, other.path() + "/");
  ASSERT_EQ(window.gallery().size(), 1u);
  EXPECT_EQ(window.picked(), nullptr);
}

}  // namespace
}  // namespace tavoli
