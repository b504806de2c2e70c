#include "app/bars/status_bar.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "bar_test_support.h"
#include "gui_support/screenshot.h"

namespace tavoli {
namespace {

using testing::ExpectPixels;
using testing::kBlack;
using testing::kFace;
using testing::kGrey;
using testing::kWhite;

class StatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.resize(800, 100);
    bar_ = new StatusBar(testing::ProgramTables(), &window_);
    bar_->setGeometry(0, 100 - StatusBar::kHeight, 800, StatusBar::kHeight);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }

  QWidget window_;
  StatusBar* bar_ = nullptr;
};

TEST_F(StatusBarTest, FieldsLieSideBySideFromTheTable) {
  EXPECT_EQ(bar_->height(), 22);
  EXPECT_EQ(bar_->sizeHint().height(), 22);
  ASSERT_EQ(bar_->FieldCount(), 6);
  struct Row {
    int field, left, right;
  };
  // Columns of each field; rows 0 to 20 of the client area, which starts below the border.
  for (const Row& row : {Row{1, 0, 104}, Row{2, 105, 169}, Row{3, 170, 322}, Row{4, 323, 427},
                         Row{5, 428, 596}, Row{6, 597, 669}, Row{7, 670, 799}}) {
    SCOPED_TRACE(row.field);
    EXPECT_EQ(bar_->FieldRect(row.field), QRect(QPoint(row.left, 1), QPoint(row.right, 21)));
  }
  EXPECT_EQ(bar_->FieldRect(8), QRect());
  EXPECT_EQ(bar_->FieldRect(0), QRect());
}

TEST_F(StatusBarTest, FieldsAreEngraved) {
  const QImage image = testing::Grab(*bar_);
  // Field 2: columns 105-169, widget rows 1-21.
  ExpectPixels(image, {
                          {300, 0, kBlack, "the bar's top border line"},
                          {130, 1, kWhite, "outer top"},
                          {105, 10, kWhite, "outer left"},
                          {130, 21, kGrey, "outer bottom"},
                          {169, 10, kGrey, "outer right"},
                          {130, 2, kGrey, "inner top"},
                          {106, 10, kGrey, "inner left"},
                          {130, 20, kWhite, "inner bottom"},
                          {168, 10, kWhite, "inner right"},
                          {107, 10, kFace, "face"},
                          {105, 1, kWhite, "outer top-left corner"},
                          {105, 21, kGrey, "outer bottom-left corner"},
                          {106, 20, kWhite, "inner bottom-left corner"},
                          {104, 10, kGrey, "field 1's outer right beside field 2"},
                          {799, 10, kGrey, "the filler's outer right on the last column"},
                          {798, 10, kWhite, "the filler's inner right"},
                      });
  testing::SaveScreenshot(*bar_, QStringLiteral("status_bar_empty"));
}

TEST_F(StatusBarTest, TheFillerStretchesToTheLastColumnUnlessTooNarrow) {
  struct Case {
    int width, right;
  };
  // It begins at 670; a bar that leaves it no more than 3 columns keeps its last size.
  for (const Case& c : {Case{800, 799}, Case{700, 699}, Case{675, 674}, Case{674, 674},
                        Case{500, 674}, Case{720, 719}}) {
    SCOPED_TRACE(c.width);
    bar_->resize(c.width, StatusBar::kHeight);
    EXPECT_EQ(bar_->FieldRect(7).right(), c.right);
  }
  // Too narrow from the start: 8 pixels wide, as created.
  QWidget window;
  StatusBar narrow(testing::ProgramTables(), &window);
  narrow.setGeometry(0, 0, 600, StatusBar::kHeight);
  EXPECT_EQ(narrow.FieldRect(7), QRect(QPoint(670, 1), QPoint(678, 21)));
}

TEST_F(StatusBarTest, TextsAreCutToSixtyAndUnknownFieldsIgnored) {
  bar_->SetFieldText(3, QString(70, QLatin1Char('a')));
  EXPECT_EQ(bar_->FieldText(3), QString(60, QLatin1Char('a')));
  bar_->SetFieldText(0, QStringLiteral("x"));
  bar_->SetFieldText(7, QStringLiteral("x"));  // the filler is never written
  bar_->SetFieldText(-1, QStringLiteral("x"));
  for (int field = 1; field <= 7; ++field) {
    if (field != 3) EXPECT_TRUE(bar_->FieldText(field).isEmpty()) << field;
  }
  // A text wider than its field stays inside its frame.
  const QImage image = testing::Grab(*bar_);
  ExpectPixels(image, {{170, 10, kWhite, "field 3's outer left"},
                       {171, 10, kGrey, "field 3's inner left"},
                       {322, 10, kGrey, "field 3's outer right"},
                       {321, 10, kWhite, "field 3's inner right"},
                       {169, 10, kGrey, "field 2's outer right"}});
}

TEST_F(StatusBarTest, TextsAreCentredAndShownAtOnce) {
  const QString texts[] = {QStringLiteral(" 14.3.2024"), QStringLiteral("9:05"), QString(),
                           QString::fromUtf8("Pripojené"), QString::fromUtf8("Štandardný")};
  for (int field = 1; field <= 5; ++field) bar_->SetFieldText(field, texts[field - 1]);
  // No event loop ran: the field was painted by SetFieldText itself.
  const QImage image = testing::Grab(*bar_);
  testing::SaveScreenshot(*bar_, QStringLiteral("status_bar"));
  const QFontMetrics metrics(bar_->font());
  const QRect field = bar_->FieldRect(4);
  const int width = metrics.horizontalAdvance(texts[3]);
  const int x = (field.right() - field.left() - width) / 2 + field.left() + 1;
  int first_dark = -1, last_dark = -1;
  for (int col = field.left() + 2; col < field.right() - 1; ++col) {
    for (int row = field.top() + 2; row < field.bottom() - 1; ++row) {
      if (qGray(image.pixel(col, row)) < 100) {
        if (first_dark < 0) first_dark = col;
        last_dark = col;
      }
    }
  }
  ASSERT_GE(first_dark, 0) << "field 4 shows its text";
  EXPECT_NEAR(first_dark, x, 2);
  EXPECT_NEAR(last_dark, x + width - 1, 2);
  // Field 6 stays empty.
  for (int col = 599; col < 668; ++col) {
    for (int row = 3; row < 20; ++row) ASSERT_EQ(image.pixelColor(col, row), kFace);
  }
}

// A centred text wider than its field shows from its first letter: a notice's count stays
// readable where the field cannot take it all. So a longer tail changes nothing shown.
TEST_F(StatusBarTest, ATextWiderThanItsFieldShowsItsBeginning) {
  const QString notice = QString::fromUtf8("3 kontakty sa nenačítali do zoznamu");
  const QRect field = bar_->FieldRect(3);
  ASSERT_GT(QFontMetrics(bar_->font()).horizontalAdvance(notice), field.width());
  bar_->SetFieldText(3, notice);
  const QImage shorter = testing::Grab(*bar_).copy(field);
  bar_->SetFieldText(3, notice + QString::fromUtf8("; v súbore zostanú"));
  const QImage longer = testing::Grab(*bar_).copy(field);
  EXPECT_EQ(shorter, longer);
}

TEST_F(StatusBarTest, InHelpModeAClickAsksForHelp) {
  QSignalSpy help(bar_, &StatusBar::HelpRequested);
  QTest::mouseClick(bar_, Qt::LeftButton, {}, QPoint(50, 10));
  EXPECT_EQ(help.size(), 0);
  bar_->SetHelpMode(true);
  QTest::mouseClick(bar_, Qt::LeftButton, {}, QPoint(50, 10));
  EXPECT_EQ(help.size(), 1);
}

}  // namespace
}  // namespace tavoli
