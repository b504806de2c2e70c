// The logo window over the simulated phone: its positions, the gallery's pages and cells,
// reading, sending and deleting a logo, the folder choice.
#include "dialogs/logo_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QTest>
#include <QToolTip>
#include <map>

#include "data/settings.h"
#include "dialogs/test_window_services.h"
#include "gui_support/screenshot.h"
#include "sim/phone_state.h"
#include "sim/sample_objects.h"
#include "support/media_files.h"
#include "support/simulated_phone_rig.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

// Runs a logo window against a simulated phone and throwaway folders, driving it with synthetic
// mouse and key events. A test writes its bitmaps first and builds the window after, because the
// gallery is already filled when the constructor returns. Clicks then go to a point worked out
// from the grid or from the window's item list, and the results are checked in three places: the
// window's own state and pixels, the command lines the phone received, and the files in the
// folder. The phone's log accumulates, so a test that counts commands clears it just before the
// action it measures.
struct LogoRig {
  // The logo folder is stored with a trailing slash, the same form the window itself writes into
  // the settings after a folder choice.
  LogoRig() {
    SetDataDir(rig.context.settings, data.path());
    rig.context.settings.bmp_dir = folder.path() + "/";
  }
  testing::TempDir data;
  testing::TempDir folder;
  testing::SimulatedPhoneRig rig;
  // Built from rig.context, so it has to stay declared after rig: members are constructed in
  // declaration order.
  testing::TestWindowServices services{rig.context, /*with_window=*/false};
};

// Gives a point 50 right and 30 down from the corner of a gallery cell, counting four cells to a
// row from 0. Cell 7 is column 7 % 4 = 3 in row 7 / 4 = 1.
QPoint CellCentre(int cell) {
  return {PictureWindow::kGridX + (cell % 4) * PictureWindow::kCellWidth + 50,
          PictureWindow::kGridY + (cell / 4) * PictureWindow::kCellHeight + 30};
}

// Gives a point 5 pixels inside the top left corner of the item, which is enough to hit it
// whatever its size. An id that no item has yields QPoint(0, 0), the corner of the window.
QPoint ItemCentre(const PictureWindow& window, int id) {
  for (const PictureItem& item : window.items()) {
    if (item.id == id) return {item.x + 5, item.y + 5};
  }
  return {};
}

TEST(LogoWindow, OpensWithThePhonesPositionsAndTheFolder) {
  LogoRig t;
  testing::WriteFileBytes(t.folder.File("Eurotel.bmp"), phonesim::MakeLogoBitmap(72, 28, 0));
  // The upper-case extension has to be found as well as the lower-case one.
  testing::WriteFileBytes(t.folder.File("Orange.BMP"), phonesim::MakeLogoBitmap(72, 14, 1));
  testing::WriteFileBytes(t.folder.File("Wide.bmp"), testing::StripedLogo(152, 20));
  // At 101 x 43 this one still belongs in the gallery, while the 152 x 20 one above does not.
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
  // Cells follow the file names, here Eurotel, Orange, Stripes, so cell 1 is Orange.BMP.
  QTest::mouseClick(&window, Qt::LeftButton, {}, CellCentre(1));
  ASSERT_NE(window.picked(), nullptr);
  EXPECT_EQ(window.picked()->path, t.folder.File("Orange.BMP"));
  // Three logos fill cells 0 to 2. A click on a cell without a logo must leave the earlier pick
  // alone, not clear it.
  QTest::mouseClick(&window, Qt::LeftButton, {}, CellCentre(7));  // an empty cell
  EXPECT_EQ(window.picked()->path, t.folder.File("Orange.BMP"));
  testing::SaveScreenshot(window, "logo_window");
}

// A 3 x 2 logo at 24 bits, bottom row first in the file: red, green, blue over white, black,
// brown.
std::string SixColourLogo() {
  // BMP header numbers are little-endian, lowest byte first: 54 becomes the bytes 36 00 00 00 in
  // hex.
  auto le32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
  };
  // A 24-bit BMP pixel is stored blue first, so the arguments are written out in reverse.
  auto bgr = [](int r, int g, int b) {
    return std::string{static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
  };
  const std::string pad(3, '\0');  // 9 bytes a row, padded to 12
  const std::string rows = bgr(255, 255, 255) + bgr(0, 0, 0) + bgr(200, 100, 50) + pad +
                           bgr(255, 0, 0) + bgr(0, 255, 0) + bgr(0, 0, 255) + pad;
  // The 40-byte info header: its own size, width 3, height 2, then one plane and 24 bits a pixel
  // as two 16-bit numbers, no compression, and the size of the pixel data, 2 rows of 12 bytes =
  // 24. The resolution and the two palette counts close it.
  const std::string info = le32(40) + le32(3) + le32(2) + std::string{1, 0, 24, 0} + le32(0) +
                           le32(static_cast<std::uint32_t>(rows.size())) + le32(2835) + le32(2835) +
                           le32(0) + le32(0);
  // The file header takes 14 bytes and the info header 40, so the pixels start at offset 54 and
  // the whole file is 54 + 24 = 78 bytes.
  return "BM" + le32(54 + static_cast<std::uint32_t>(rows.size())) + le32(0) + le32(54) + info +
         rows;
}

// The logo is drawn 1:1 from its own pixels at (x + 4, y + 26) of its cell and of the display.
TEST(LogoWindow, DrawsTheLogoPixelForPixel) {
  LogoRig t;
  testing::WriteFileBytes(t.folder.File("Six.bmp"), SixColourLogo());
  LogoWindow window(t.services);
  window.show();
  ASSERT_EQ(window.gallery().size(), 1u);
  // The pick puts the logo into the display as well, so a single grab holds both copies to
  // compare.
  QTest::mouseClick(&window, Qt::LeftButton, {}, CellCentre(0));
  ASSERT_NE(window.picked(), nullptr);
  const QImage image = window.grab().toImage();
  // Listed top row first, as on the screen, which is the reverse of the row order in the file. Six
  // different colours make a flipped, mirrored or channel-swapped picture fail.
  const QColor expected[2][3] = {{QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)},
                                 {QColor(255, 255, 255), QColor(0, 0, 0), QColor(200, 100, 50)}};
  // Cell 0 starts at the grid's origin and the display at (185, 5); the logo sits at the same
  // offset of (4, 26) in both.
  const struct {
    const char* name;
    QPoint origin;
  } places[] = {{"cell", {PictureWindow::kGridX + 4, PictureWindow::kGridY + 26}},
                {"display", {185 + 4, 5 + 26}}};
  for (const auto& place : places) {
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        SCOPED_TRACE(std::string(place.name) + " " + std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(image.pixelColor(place.origin + QPoint(x, y)), expected[y][x]);
      }
    }
  }
}

// A button is a raised frame: black outside, white top and left, dark grey bottom and right;
// pressed, dark grey top and left and light grey bottom and right. The right button does
// nothing.
TEST(LogoWindow, ButtonsAreRaisedAndSinkWhilePressed) {
  LogoRig t;
  LogoWindow window(t.services);
  window.show();
  const PictureItem* read = nullptr;
  for (const PictureItem& item : window.items()) {
    if (item.id == 1113) read = &item;
  }
  ASSERT_NE(read, nullptr);
  // The frame adds two pixels on each side of the picture. As w and h are the offsets of the last
  // column and row, they are the size plus 3: a picture 20 wide gives a frame of 24 pixels, at
  // offsets 0 to 23.
  const QSize picture = PictureWindow::Picture(read->picture).size();
  const int w = picture.width() + 3;
  const int h = picture.height() + 3;
  const QPoint at(read->x, read->y);
  const QColor white(255, 255, 255), dark(128, 128, 128), light(192, 192, 192), black(0, 0, 0);
  // Takes a fresh grab on each call, so it sees the state at that moment. The black outline is
  // probed at two opposite corners, the shading one pixel further in at the middle of each side,
  // away from the corners where two colours meet.
  auto frame = [&](const char* name, QColor top_left, QColor bottom_right) {
    SCOPED_TRACE(name);
    const QImage image = window.grab().toImage();
    EXPECT_EQ(image.pixelColor(at), black);
    EXPECT_EQ(image.pixelColor(at + QPoint(w, h)), black);
    EXPECT_EQ(image.pixelColor(at + QPoint(w / 2, 1)), top_left);
    EXPECT_EQ(image.pixelColor(at + QPoint(1, h / 2)), top_left);
    EXPECT_EQ(image.pixelColor(at + QPoint(w / 2, h - 1)), bottom_right);
    EXPECT_EQ(image.pixelColor(at + QPoint(w - 1, h / 2)), bottom_right);
  };
  frame("raised", white, dark);
  QTest::mousePress(&window, Qt::RightButton, {}, at + QPoint(5, 5));
  frame("right button", white, dark);
  QTest::mouseRelease(&window, Qt::RightButton, {}, at + QPoint(5, 5));
  QTest::mousePress(&window, Qt::LeftButton, {}, at + QPoint(5, 5));
  frame("pressed", dark, light);
  bool asked = false;
  // Set before the release, which runs the command, so that the test's function answers instead of
  // a file dialog. The empty string stands for a cancelled choice.
  window.choose_file = [&](const QString&, const QString&, const QString&) {
    asked = true;
    return QString();
  };
  QTest::mouseRelease(&window, Qt::LeftButton, {}, at + QPoint(5, 5));
  EXPECT_TRUE(asked) << "the release runs the button";
  frame("released", white, dark);
}

// A page holds 16 cells, so the seventeenth logo is alone on the second page. The names run from
// L100 to L116, and the equal number of digits keeps name order the same as number order.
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
  // On the last page the button for the next page changes nothing; the start must not move on to
  // 32.
  QTest::mouseClick(&window, Qt::LeftButton, {}, ItemCentre(window, 1115));
  EXPECT_EQ(window.page_start(), 16);
  // Cell 0 now means gallery entry 16 + 0, the file L116.bmp.
  QTest::mouseClick(&window, Qt::LeftButton, {}, CellCentre(0));
  EXPECT_EQ(window.picked()->path, t.folder.File("L116.bmp"));
  QTest::mouseClick(&window, Qt::LeftButton, {}, ItemCentre(window, 1114));
  EXPECT_EQ(window.page_start(), 0);
}

TEST(LogoWindow, ReadsSendsAndDeletesTheChosenPosition) {
  LogoRig t;
  LogoWindow window(t.services);
  window.show();
  // Leaves the list at index 2 without the window taking it as a choice, so the key press that
  // follows lands on index 3.
  window.slot_list()->setCurrentIndex(2);
  EXPECT_EQ(window.slot(), 0);                        // only the user's choice counts
  QTest::keyClick(window.slot_list(), Qt::Key_Down);  // the user picks position 3
  ASSERT_EQ(window.slot(), 3);
  auto& stored = t.rig.phone.state().data.objects.stored;
  // Placed straight into the phone's store under position 3, so the read has something to fetch
  // that the window never sent.
  stored.push_back({"bmp", 3, phonesim::MakeLogoBitmap(60, 30, 2)});
  QTest::mouseClick(&window, Qt::LeftButton, {}, ItemCentre(window, 1110));
  ASSERT_NE(window.picked(), nullptr);
  EXPECT_EQ(window.picked()->path, t.folder.File("TAVOLI3.BMP"));
  // The file must hold the phone's bytes unchanged. This is checked before the delete below
  // touches the store.
  EXPECT_EQ(testing::ReadFileBytes(t.folder.File("TAVOLI3.BMP")), stored.back().bytes);
  t.rig.Forget();
  QTest::mouseClick(&window, Qt::LeftButton, {}, ItemCentre(window, 1112));
  // Deleting is a write to the position with length 0.
  EXPECT_EQ(t.rig.Count("AT^SBNW=\"BMP\",3,0"), 1);
  t.rig.Forget();
  // The delete concerned the phone only: the logo read before is still picked and its file still
  // exists, so it can be sent back.
  QTest::mouseClick(&window, Qt::LeftButton, {}, ItemCentre(window, 1111));
  // At least one, since the transfer of a logo may take more than one command line.
  EXPECT_GE(t.rig.Count("AT^SBNW=\"BMP\",3,"), 1);
}

TEST(LogoWindow, FolderChoiceLoadsTheOtherFolder) {
  LogoRig t;
  testing::TempDir other;
  testing::WriteFileBytes(other.File("one.bmp"), testing::StripedLogo(30, 30));
  LogoWindow window(t.services);
  EXPECT_TRUE(window.gallery().empty());
  QString title;
  // The user picks a file, but only its folder counts: the setting becomes that folder, and the
  // file itself is not picked in the gallery.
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

// The picture buttons say what they do (tooltip and the name a screen reader reads) and work
// under a real click; a gallery cell's tooltip is its file's whole name, the cell itself
// shows the name's start elided; Escape closes the window.
TEST(LogoWindow, ButtonsSayWhatTheyDoAndEscapeCloses) {
  LogoRig t;
  const std::string long_name = "Velmi_dlhe_meno_loga_z_dovolenky.bmp";
  testing::WriteFileBytes(t.folder.File(long_name), phonesim::MakeLogoBitmap(72, 28, 0));
  testing::WriteFileBytes(t.folder.File("Orange.BMP"), phonesim::MakeLogoBitmap(72, 14, 1));
  // On the heap because the window deletes itself once closed; the QPointer turns null when that
  // has happened.
  auto* window = new LogoWindow(t.services);
  QPointer<LogoWindow> alive(window);
  window->show();
  const std::map<int, const char*> texts = {
      {1110, "Načítať logo z telefónu"}, {1111, "Odoslať vybrané logo do telefónu"},
      {1112, "Vymazať logo v telefóne"}, {1113, "Vybrať adresár"},
      {1114, "Predchádzajúca strana"},   {1115, "Nasledujúca strana"},
  };
  for (const PictureItem& item : window->items()) {
    // Items with id 0 carry no command, so they have no text to compare.
    if (item.id == 0) continue;
    SCOPED_TRACE(item.id);
    // Finds the real child widget lying over the item, since a tooltip and an accessible name
    // belong to a widget and not to a drawn picture.
    auto* button = qobject_cast<QAbstractButton*>(window->childAt(item.x + 5, item.y + 5));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(texts.count(item.id));
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(texts.at(item.id)));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(texts.at(item.id)));
    EXPECT_EQ(accessible->role(), QAccessible::Button);
  }
  // A real click on the folder button reaches its command.
  int asked = 0;
  window->choose_file = [&](const QString&, const QString&, const QString&) {
    ++asked;
    return QString();
  };
  QTest::mouseClick(window->childAt(ItemCentre(*window, 1113)), Qt::LeftButton);
  EXPECT_EQ(asked, 1);

  // The gallery is sorted by name: Orange first, the long name second.
  QHelpEvent tip(QEvent::ToolTip, CellCentre(1), window->mapToGlobal(CellCentre(1)));
  // sendEvent delivers the event before it returns, so the tooltip text can be read on the next
  // line without waiting for a hover delay.
  QApplication::sendEvent(window, &tip);
  EXPECT_EQ(QToolTip::text(), QString::fromStdString(long_name)) << "the whole name";
  testing::SaveScreenshot(*window, "logo_window_long_name");

  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  // The deletion is only posted when the window closes, and no event loop runs here to carry it
  // out, so the deferred deletes are delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
}

}  // namespace
}  // namespace tavoli
