#include "app/list/column_header.h"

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

using Positions = std::array<int, 6>;
constexpr Positions kDefaults = {5, 35, 75, 225, 390, 545};

class ColumnHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.resize(700, 100);
    header_ = new ColumnHeader(&window_);
    header_->setGeometry(0, 32, 700, ColumnHeader::kHeight);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }
  void MoveTo(QPoint point) { QTest::mouseMove(header_, point); }

  QWidget window_;
  ColumnHeader* header_ = nullptr;
};

TEST_F(ColumnHeaderTest, StartsWithTheDefaultColumnsSortedByColumnTwo) {
  EXPECT_EQ(header_->height(), 16);
  EXPECT_EQ(header_->sizeHint().height(), 16);
  EXPECT_EQ(header_->Positions(), kDefaults);
  EXPECT_EQ(header_->SortColumn(), 2);
  EXPECT_TRUE(header_->SortButtonsActive());
  header_->SetPositions({10, 40, 90, 250, 400, 600});
  EXPECT_EQ(header_->Positions(), (Positions{10, 40, 90, 250, 400, 600}));
}

TEST_F(ColumnHeaderTest, SectionsAreRaisedAndThePressedButtonShowsItsMark) {
  const QImage image = testing::Grab(*header_);
  testing::SaveScreenshot(*header_, QStringLiteral("column_header"));
  // Column 2 is section 3: (35, 3)-(75, 12); its mark's tip at (55, 9).
  ExpectPixels(image, {
                          {300, 0, kWhite, "the header's top row"},
                          {300, 15, kBlack, "the header's bottom row"},
                          {699, 8, kBlack, "the header's right column"},
                          {300, 2, kFace, "above the sections"},
                          {300, 13, kFace, "below the sections"},
                          {35, 3, kBlack, "section frame, top left"},
                          {35, 12, kBlack, "section frame on the border, bottom"},
                          {50, 3, kBlack, "frame, top"},
                          {50, 12, kBlack, "frame, bottom"},
                          {36, 8, kWhite, "raised, inner left"},
                          {50, 4, kWhite, "raised, inner top"},
                          {74, 8, kGrey, "raised, inner right"},
                          {45, 11, kGrey, "raised, inner bottom"},
                          {4, 8, kGrey, "the margin's inner right"},
                          {0, 8, kFace, "the margin's face"},
                          {55, 9, kBlack, "mark, tip"},
                          {52, 6, kBlack, "mark, base left"},
                          {58, 6, kBlack, "mark, base right"},
                          {51, 6, kFace, "left of the mark"},
                          {59, 6, kFace, "right of the mark"},
                          {54, 9, kFace, "beside the tip"},
                          {55, 10, kFace, "below the tip"},
                          {55, 5, kFace, "above the mark"},
                          {150, 9, kFace, "no mark on column 3"},
                          {565, 9, kFace, "no mark on column 6"},
                      });
}

TEST_F(ColumnHeaderTest, TheLastSectionsMarkStandsTwentyPixelsIn) {
  header_->SetSortColumn(6);
  const QImage image = testing::Grab(*header_);
  ExpectPixels(image, {{565, 9, kBlack, "tip at 545 + 20"},
                       {562, 6, kBlack, "base left"},
                       {568, 6, kBlack, "base right"},
                       {55, 9, kFace, "column 2 no longer marked"},
                       {600, 4, kWhite, "the last section runs on, raised"},
                       {600, 12, kBlack, "the last section's frame, bottom"}});
}

TEST_F(ColumnHeaderTest, MarksHideOutsideThePhonebookAndCalendarViews) {
  header_->SetSortButtonsActive(false);
  const QImage image = testing::Grab(*header_);
  EXPECT_EQ(image.pixelColor(55, 9), kFace);
  EXPECT_EQ(image.pixelColor(52, 6), kFace);
  testing::SaveScreenshot(*header_, QStringLiteral("column_header_no_marks"));
}

TEST_F(ColumnHeaderTest, ButtonsReactOnlyWhileTheMarksShow) {
  struct Case {
    const char* name;
    bool active;
    QPoint point;
    int sort_column;  // afterwards; 0: no command
  };
  const Case cases[] = {
      {"column 3", true, QPoint(150, 8), 3},
      {"column 4", true, QPoint(300, 8), 4},
      {"column 6", true, QPoint(650, 8), 6},
      {"column 2 on its left border", true, QPoint(35, 8), 2},
      {"column 1 is no button", true, QPoint(20, 8), 0},
      {"column 5 is no button", true, QPoint(450, 8), 0},
      {"the margin", true, QPoint(2, 8), 0},
      {"above the sections", true, QPoint(150, 2), 0},
      {"the sections' bottom row counts", true, QPoint(150, 12), 3},
      {"below the sections", true, QPoint(150, 13), 0},
      {"marks hidden", false, QPoint(150, 8), 0},
      {"marks hidden, column 6", false, QPoint(650, 8), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    header_->SetSortColumn(2);
    header_->SetSortButtonsActive(c.active);
    QSignalSpy commands(header_, &ColumnHeader::CommandRequested);
    QTest::mouseClick(header_, Qt::LeftButton, {}, c.point);
    if (c.sort_column == 0) {
      EXPECT_EQ(commands.size(), 0);
      EXPECT_EQ(header_->SortColumn(), 2);
    } else {
      ASSERT_EQ(commands.size(), 1);
      EXPECT_EQ(commands[0][0].value<Command>(), Command::kSortColumn);
      EXPECT_EQ(header_->SortColumn(), c.sort_column);
    }
  }
}

TEST_F(ColumnHeaderTest, TheSizingCursorShowsOnTheTwoColumnsOfABorder) {
  struct Case {
    QPoint point;
    int section;
  };
  for (const Case& c :
       {Case{{74, 8}, 3}, Case{{75, 8}, 3}, Case{{76, 8}, 0}, Case{{73, 8}, 0}, Case{{75, 3}, 3},
        Case{{75, 12}, 0}, Case{{75, 2}, 0}, Case{{4, 5}, 1}, Case{{545, 6}, 6}}) {
    SCOPED_TRACE(c.point.x() * 100 + c.point.y());
    MoveTo(QPoint(300, 8));
    MoveTo(c.point);
    EXPECT_EQ(header_->HoveredSection(), c.section);
    EXPECT_EQ(header_->testAttribute(Qt::WA_SetCursor), c.section != 0);
    if (c.section != 0) EXPECT_EQ(header_->cursor().shape(), Qt::SizeHorCursor);
  }
  MoveTo(QPoint(300, 8));
  MoveTo(QPoint(75, 8));
  ASSERT_EQ(header_->HoveredSection(), 3);
  QTest::mouseMove(&window_, QPoint(300, 80));  // off the header
  EXPECT_EQ(header_->HoveredSection(), 0);
  EXPECT_FALSE(header_->testAttribute(Qt::WA_SetCursor));
}

TEST_F(ColumnHeaderTest, APointerThatJumpsFromBorderToBorderDragsTheOneItIsOn) {
  // A fast pointer can skip the columns between two border zones; the border under it is
  // the one that moves, not the one it hovered before.
  MoveTo(QPoint(545, 8));
  ASSERT_EQ(header_->HoveredSection(), 6);
  MoveTo(QPoint(75, 8));
  EXPECT_EQ(header_->HoveredSection(), 3);
  EXPECT_EQ(header_->cursor().shape(), Qt::SizeHorCursor);
  QTest::mousePress(header_, Qt::LeftButton, {}, QPoint(75, 8));
  MoveTo(QPoint(90, 8));
  QTest::mouseRelease(header_, Qt::LeftButton, {}, QPoint(90, 8));
  EXPECT_EQ(header_->Positions(), (Positions{5, 35, 90, 240, 405, 560}));
}

TEST_F(ColumnHeaderTest, DraggingABorderShiftsTheColumnsToItsRight) {
  struct Case {
    const char* name;
    int border;  // 1-based position entry
    int to;
    Positions after;
  };
  const Case cases[] = {
      {"column 3 wider", 3, 100, {5, 35, 100, 250, 415, 570}},
      {"column 2 narrower", 2, 20, {5, 20, 60, 210, 375, 530}},
      {"stops 6 pixels from the section's left edge", 2, 8, {5, 11, 51, 201, 366, 521}},
      {"stops even when dragged far left", 4, -50, {5, 35, 75, 81, 246, 401}},
      {"the margin's border stops at 0", 1, -20, {0, 30, 70, 220, 385, 540}},
      {"the last border, no others move", 6, 600, {5, 35, 75, 225, 390, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    header_->SetPositions(kDefaults);
    const int x = kDefaults[c.border - 1];
    MoveTo(QPoint(300, 8));
    MoveTo(QPoint(x, 8));
    ASSERT_EQ(header_->HoveredSection(), c.border);
    QSignalSpy commands(header_, &ColumnHeader::CommandRequested);
    QTest::mousePress(header_, Qt::LeftButton, {}, QPoint(x, 8));
    EXPECT_EQ(header_->DraggedSection(), c.border);
    EXPECT_EQ(commands.size(), 0) << "no command before the button-up";
    MoveTo(QPoint((x + c.to) / 2, 8));
    MoveTo(QPoint(c.to, 8));
    EXPECT_EQ(header_->Positions(), c.after);
    QTest::mouseRelease(header_, Qt::LeftButton, {}, QPoint(c.to, 8));
    EXPECT_EQ(header_->DraggedSection(), 0);
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands[0][0].value<Command>(), Command::kColumnBordersMoved);
    EXPECT_EQ(header_->Positions(), c.after);
    EXPECT_EQ(header_->SortColumn(), 2) << "a drag presses no button";
  }
}

TEST_F(ColumnHeaderTest, ADraggedBorderIsRepaintedWhereItWent) {
  MoveTo(QPoint(75, 8));
  QTest::mousePress(header_, Qt::LeftButton, {}, QPoint(75, 8));
  MoveTo(QPoint(120, 8));
  QTest::mouseRelease(header_, Qt::LeftButton, {}, QPoint(120, 8));
  const QImage image = testing::Grab(*header_);
  ExpectPixels(image, {{120, 8, kBlack, "the moved border"},
                       {119, 8, kGrey, "column 2's inner right"},
                       {121, 8, kWhite, "column 3's inner left"},
                       {75, 8, kFace, "the old border is gone"},
                       {270, 8, kBlack, "column 4's border moved along"},
                       {77, 9, kBlack, "column 2's mark in its new middle"}});
  testing::SaveScreenshot(*header_, QStringLiteral("column_header_dragged"));
}

TEST_F(ColumnHeaderTest, InHelpModeAClickAsksForHelpAndNothingMoves) {
  header_->SetHelpMode(true);
  QSignalSpy help(header_, &ColumnHeader::HelpRequested);
  QSignalSpy commands(header_, &ColumnHeader::CommandRequested);
  MoveTo(QPoint(75, 8));
  EXPECT_EQ(header_->HoveredSection(), 0);
  QTest::mousePress(header_, Qt::LeftButton, {}, QPoint(75, 8));
  MoveTo(QPoint(120, 8));
  QTest::mouseRelease(header_, Qt::LeftButton, {}, QPoint(120, 8));
  QTest::mouseClick(header_, Qt::LeftButton, {}, QPoint(150, 8));
  EXPECT_EQ(help.size(), 2);
  EXPECT_EQ(commands.size(), 0);
  EXPECT_EQ(header_->Positions(), kDefaults);
  EXPECT_EQ(header_->SortColumn(), 2);
}

}  // namespace
}  // namespace tavoli
