#include "app/bars/tool_bar.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "app/bars/mini_help_box.h"
#include "bar_test_support.h"
#include "gui_support/screenshot.h"

namespace tavoli {
namespace {

using testing::ExpectPixels;
using testing::kBlack;
using testing::kFace;
using testing::kGrey;
using testing::kWhite;

// The main window's client area with the toolbar along its top.
class ToolBarTest : public ::testing::Test {
 protected:
  void Build(int width) {
    window_.resize(width, 120);
    bar_ = new ToolBar(testing::ProgramTables(), &window_);
    bar_->setGeometry(0, 0, width, bar_->sizeHint().height());
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }
  void SetUp() override { Build(700); }

  QPoint Centre(Command command) const { return bar_->ButtonRect(command).center(); }
  void MoveTo(QPoint point) { QTest::mouseMove(bar_, point); }
  void MoveToWindow(QPoint point) { QTest::mouseMove(&window_, point); }
  QString BoxText() const { return bar_->ShownBox() ? bar_->ShownBox()->Text() : QString(); }

  QWidget window_;
  ToolBar* bar_ = nullptr;
};

TEST_F(ToolBarTest, ButtonsLieInTableOrderWithTheirGaps) {
  EXPECT_EQ(bar_->height(), 32);
  EXPECT_EQ(bar_->sizeHint().height(), 32);
  struct Row {
    Command command;
    int left;
  };
  // 24 pixels a button, 8 a gap, from x = 2.
  for (const Row& row :
       {Row{Command::kAbout, 2}, Row{Command::kConnect, 26}, Row{Command::kReload, 58},
        Row{Command::kDeleteItem, 178}, Row{Command::kShowLocalList, 210},
        Row{Command::kShowCalendar, 354}, Row{Command::kSendSms, 386},
        Row{Command::kForwarding, 434}, Row{Command::kLogos, 466}, Row{Command::kMelodies, 490},
        Row{Command::kCommunications, 522}}) {
    SCOPED_TRACE(CommandNumber(row.command));
    EXPECT_EQ(bar_->ButtonRect(row.command), QRect(row.left, 2, 25, 25));
  }
  EXPECT_EQ(bar_->sizeHint().width(), 554);
  testing::SaveScreenshot(*bar_, QStringLiteral("tool_bar"));
}

TEST_F(ToolBarTest, RaisedButtonsAndTheBarsOutline) {
  const QImage image = testing::Grab(*bar_);
  // Button 1106: frame (26, 2)-(50, 26).
  ExpectPixels(image, {
                          {100, 0, kWhite, "the bar's top row"},
                          {699, 10, kBlack, "the bar's right column"},
                          {100, 31, kBlack, "the bar's bottom row"},
                          {0, 31, kBlack, "the bottom row's left end"},
                          {699, 0, kBlack, "the right column's top end"},
                          {1, 14, kFace, "left of the first button"},
                          {26, 2, kBlack, "frame, top left"},
                          {50, 26, kBlack, "frame, bottom right"},
                          {38, 2, kBlack, "frame, top"},
                          {38, 26, kBlack, "frame, bottom"},
                          {27, 14, kWhite, "raised, inner left"},
                          {38, 3, kWhite, "raised, inner top"},
                          {49, 14, kGrey, "raised, inner right"},
                          {38, 25, kGrey, "raised, inner bottom"},
                          {28, 4, kFace, "face inside the frame, above the picture"},
                          {54, 14, kFace, "a gap draws nothing"},
                          {38, 27, kFace, "below the buttons"},
                      });
}

TEST_F(ToolBarTest, TheGroundPictureHangsFromRowOneAtTheRightEnd) {
  const QImage image = testing::Grab(*bar_);
  // Its monitor's blue screen, 15 columns in and 12 rows down from the picture's corner.
  const QColor screen = image.pixelColor(700 - 53 + 15, 1 + 12);
  EXPECT_GT(screen.blue(), 150);
  EXPECT_LT(screen.red(), 60);
  // Nothing of it left of its corner, and the outline drawn over it.
  EXPECT_EQ(image.pixelColor(700 - 54, 13), kFace);
  EXPECT_EQ(image.pixelColor(700 - 53 + 15, 31), kBlack);
}

TEST_F(ToolBarTest, APressedButtonIsSunkenWithItsPictureOnePixelDownAndRight) {
  const QImage raised = testing::Grab(*bar_);
  QTest::mousePress(bar_, Qt::LeftButton, {}, Centre(Command::kDeleteItem));
  EXPECT_TRUE(bar_->IsSunken(Command::kDeleteItem));
  const QImage sunken = testing::Grab(*bar_);
  // Button 1133: frame (178, 2)-(202, 26), followed by a gap.
  ExpectPixels(sunken, {
                           {178, 2, kBlack, "frame, top left"},
                           {190, 26, kBlack, "frame, bottom"},
                           {179, 14, kGrey, "sunken, inner left"},
                           {190, 3, kGrey, "sunken, inner top"},
                           {202, 3, kGrey, "sunken, the inner top reaches the frame column"},
                           {201, 14, kFace, "sunken, no inner right"},
                           {190, 25, kFace, "sunken, no inner bottom"},
                       });
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      ASSERT_EQ(sunken.pixel(178 + 3 + x, 2 + 3 + y), raised.pixel(178 + 2 + x, 2 + 2 + y))
          << "picture pixel " << x << ", " << y;
    }
  }
  testing::SaveScreenshot(*bar_, QStringLiteral("tool_bar_pressed"));
  QTest::mouseRelease(bar_, Qt::LeftButton, {}, Centre(Command::kDeleteItem));
  EXPECT_FALSE(bar_->IsSunken(Command::kDeleteItem));
  EXPECT_EQ(testing::Grab(*bar_), raised);
}

TEST_F(ToolBarTest, OnlyAReleaseOnThePressedButtonSendsItsCommand) {
  struct Case {
    const char* name;
    std::vector<QPoint> moves;  // between the press and the release
    QPoint release;
    bool sent;
  };
  const QPoint button = Centre(Command::kConnect);
  const QPoint gap(54, 14), neighbour = Centre(Command::kAbout), below(38, 29);
  const Case cases[] = {
      {"release on the button", {}, button, true},
      {"out to the gap, released there", {gap}, gap, false},
      {"out to a neighbour, released there", {neighbour}, neighbour, false},
      {"out below the buttons and back", {below, button}, button, true},
      {"out to a neighbour and back", {neighbour, gap, button}, button, true},
      {"onto the frame's right column (outside)", {QPoint(50, 14)}, QPoint(50, 14), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QSignalSpy commands(bar_, &ToolBar::CommandRequested);
    QTest::mousePress(bar_, Qt::LeftButton, {}, button);
    EXPECT_EQ(bar_->State(), ToolBar::MouseState::kButtonPressed);
    for (const QPoint& point : c.moves) {
      MoveTo(point);
      EXPECT_EQ(bar_->IsSunken(Command::kConnect),
                bar_->ButtonRect(Command::kConnect).adjusted(0, 0, -1, -1).contains(point));
      EXPECT_EQ(bar_->ShownBox(), nullptr);
    }
    QTest::mouseRelease(bar_, Qt::LeftButton, {}, c.release);
    EXPECT_FALSE(bar_->IsSunken(Command::kConnect));
    EXPECT_NE(bar_->State(), ToolBar::MouseState::kButtonPressed);
    ASSERT_EQ(commands.size(), c.sent ? 1 : 0);
    if (c.sent) EXPECT_EQ(commands[0][0].value<Command>(), Command::kConnect);
    MoveToWindow(QPoint(300, 100));
  }
}

TEST_F(ToolBarTest, AReleaseOutsideTheBarSendsNothing) {
  QSignalSpy commands(bar_, &ToolBar::CommandRequested);
  QTest::mousePress(bar_, Qt::LeftButton, {}, Centre(Command::kReload));
  MoveTo(QPoint(70, 90));  // down into the window, below the bar
  EXPECT_FALSE(bar_->IsSunken(Command::kReload));
  QTest::mouseRelease(bar_, Qt::LeftButton, {}, QPoint(70, 90));
  EXPECT_EQ(commands.size(), 0);
  EXPECT_EQ(bar_->State(), ToolBar::MouseState::kIdle);
}

TEST_F(ToolBarTest, TheBoxFollowsThePointerFromButtonToButton) {
  MoveTo(Centre(Command::kCall));
  EXPECT_EQ(bar_->State(), ToolBar::MouseState::kBoxShown);
  ASSERT_NE(bar_->ShownBox(), nullptr);
  EXPECT_EQ(BoxText(), QString::fromUtf8("Zavolať"));
  // Below the button, at its left edge, in the window's coordinates.
  EXPECT_EQ(bar_->ShownBox()->parentWidget(), &window_);
  EXPECT_EQ(bar_->ShownBox()->pos(), QPoint(82, 28));
  testing::SaveScreenshot(window_, QStringLiteral("tool_bar_mini_help"));

  MoveTo(Centre(Command::kHangUp));
  EXPECT_EQ(BoxText(), QString::fromUtf8("Položiť"));
  EXPECT_EQ(bar_->ShownBox()->pos(), QPoint(106, 28));

  // The same button again keeps the same box.
  MiniHelpBox* box = bar_->ShownBox();
  MoveTo(Centre(Command::kHangUp) + QPoint(3, 3));
  EXPECT_EQ(bar_->ShownBox(), box);

  // A button without a text (the About button) shows none.
  MoveTo(Centre(Command::kAbout));
  EXPECT_EQ(bar_->ShownBox(), nullptr);
  EXPECT_EQ(bar_->State(), ToolBar::MouseState::kIdle);

  MoveTo(Centre(Command::kReload));
  EXPECT_EQ(BoxText(), QString::fromUtf8("Znovu načítať údaje"));
  MoveTo(QPoint(54, 14));  // the gap
  EXPECT_EQ(bar_->ShownBox(), nullptr);
  MoveTo(Centre(Command::kReload));
  ASSERT_NE(bar_->ShownBox(), nullptr);
  MoveToWindow(QPoint(200, 100));  // off the bar
  EXPECT_EQ(bar_->ShownBox(), nullptr);
  EXPECT_EQ(bar_->State(), ToolBar::MouseState::kIdle);
}

TEST_F(ToolBarTest, TheClickedButtonsBoxStaysAwayUntilThePointerLeavesIt) {
  struct Case {
    const char* name;
    std::vector<QPoint> away;  // where the pointer goes after the click before it returns
    bool box_again;
  };
  const QPoint button = Centre(Command::kReload);
  const Case cases[] = {
      {"staying on the button", {button + QPoint(4, 2), button - QPoint(5, 5)}, false},
      {"to the gap and back", {QPoint(54, 14)}, true},
      {"to the bar's top rows and back", {QPoint(70, 1)}, true},
      {"off the bar and back", {QPoint(-1, -1)}, true},
      {"to a neighbour and back", {Centre(Command::kCall)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoveTo(button);
    ASSERT_NE(bar_->ShownBox(), nullptr);
    QTest::mouseClick(bar_, Qt::LeftButton, {}, button);
    EXPECT_EQ(bar_->ShownBox(), nullptr);
    MoveTo(button + QPoint(1, 0));
    EXPECT_EQ(bar_->ShownBox(), nullptr);
    for (const QPoint& point : c.away) {
      if (point == QPoint(-1, -1)) {
        MoveToWindow(QPoint(300, 100));
      } else {
        MoveTo(point);
      }
    }
    MoveTo(button);
    EXPECT_EQ(bar_->ShownBox() != nullptr, c.box_again);
    MoveToWindow(QPoint(300, 100));
  }
  // Straight from the clicked button to its neighbour shows the neighbour's box.
  MoveTo(Centre(Command::kCall));
  QTest::mouseClick(bar_, Qt::LeftButton, {}, Centre(Command::kCall));
  MoveTo(Centre(Command::kHangUp));
  EXPECT_EQ(BoxText(), QString::fromUtf8("Položiť"));
}

TEST_F(ToolBarTest, WithMiniHelpOffNoBoxIsEverShown) {
  bar_->SetMiniHelpSource([](Command) { return QString(); });
  for (int x = 0; x < 700; x += 3) {
    MoveTo(QPoint(x, 14));
    ASSERT_EQ(bar_->State(), ToolBar::MouseState::kIdle) << "x " << x;
  }
  EXPECT_TRUE(window_.findChildren<MiniHelpBox*>().isEmpty());
  // Buttons still work.
  QSignalSpy commands(bar_, &ToolBar::CommandRequested);
  QTest::mouseClick(bar_, Qt::LeftButton, {}, Centre(Command::kMelodies));
  EXPECT_EQ(commands.size(), 1);
}

TEST_F(ToolBarTest, ALongTextIsCutToThirtyCharacters) {
  bar_->SetMiniHelpSource([](Command) { return QString(40, QLatin1Char('x')); });
  MoveTo(Centre(Command::kConnect));
  EXPECT_EQ(BoxText(), QString(30, QLatin1Char('x')));
}

TEST_F(ToolBarTest, InHelpModeAClickAsksForHelpInsteadOfPressing) {
  bar_->SetHelpMode(true);
  QSignalSpy help(bar_, &ToolBar::HelpRequested);
  QSignalSpy commands(bar_, &ToolBar::CommandRequested);
  QTest::mousePress(bar_, Qt::LeftButton, {}, Centre(Command::kConnect));
  EXPECT_FALSE(bar_->IsSunken(Command::kConnect));
  QTest::mouseRelease(bar_, Qt::LeftButton, {}, Centre(Command::kConnect));
  EXPECT_EQ(help.size(), 1);
  EXPECT_EQ(commands.size(), 0);
  bar_->SetHelpMode(false);
  QTest::mouseClick(bar_, Qt::LeftButton, {}, Centre(Command::kConnect));
  EXPECT_EQ(commands.size(), 1);
}

TEST(ToolBarNarrow, TheBoxNearTheRightEdgeEndsTwoPixelsBeforeIt) {
  struct Case {
    int window_width;
    Command command;
  };
  for (const Case& c : {Case{200, Command::kDeleteItem}, Case{140, Command::kNewItem},
                        Case{300, Command::kShowLocalList}}) {
    SCOPED_TRACE(c.window_width);
    QWidget window;
    window.resize(c.window_width, 100);
    ToolBar bar(testing::ProgramTables(), &window);
    bar.setGeometry(0, 0, c.window_width, 32);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(&bar, QPoint(bar.ButtonRect(c.command).left() + 3, 10));
    ASSERT_NE(bar.ShownBox(), nullptr);
    const QRect box = bar.ShownBox()->geometry();
    EXPECT_LT(box.left(), bar.ButtonRect(c.command).left());
    EXPECT_EQ(box.left() + box.width(), c.window_width - 2);
    EXPECT_EQ(box.top(), 28);
    if (c.window_width == 200)
      testing::SaveScreenshot(window, QStringLiteral("tool_bar_box_shifted"));
  }
}

TEST(ToolBarNarrow, ABoxShownWhileTheWindowNarrowsMovesLeftWithIt) {
  QWidget window;
  window.resize(700, 100);
  ToolBar bar(testing::ProgramTables(), &window);
  bar.setGeometry(0, 0, 700, 32);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::mouseMove(&bar, bar.ButtonRect(Command::kDeleteItem).center());
  ASSERT_NE(bar.ShownBox(), nullptr);
  EXPECT_EQ(bar.ShownBox()->x(), 178);
  window.resize(200, 100);
  EXPECT_EQ(bar.ShownBox()->geometry().right(), 200 - 3);
}

TEST(ToolBarNarrow, TheBoxNeverMovesPastTheLeftEdge) {
  QWidget window;
  window.resize(60, 100);
  ToolBar bar(testing::ProgramTables(), &window);
  bar.setGeometry(0, 0, 60, 32);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::mouseMove(&bar, bar.ButtonRect(Command::kConnect).center());
  ASSERT_NE(bar.ShownBox(), nullptr);
  EXPECT_GT(bar.ShownBox()->width(), 58);
  EXPECT_EQ(bar.ShownBox()->x(), 0);
}

TEST(MiniHelpBoxLook, ABlackFrameAroundBlackTextOnWhite) {
  QWidget window;
  window.resize(300, 80);
  MiniHelpBox box(QString::fromUtf8("Komunikačné parametre"), QPoint(10, 28), &window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QFontMetrics metrics(box.font());
  EXPECT_EQ(box.geometry(),
            QRect(10, 28, metrics.horizontalAdvance(box.Text()) + 6, metrics.height() + 6));
  const QImage image = testing::Grab(box);
  const int r = box.width() - 1, b = box.height() - 1;
  ExpectPixels(image, {{0, 0, kBlack, "frame, top left"},
                       {r, b, kBlack, "frame, bottom right"},
                       {r / 2, 0, kBlack, "frame, top"},
                       {0, b / 2, kBlack, "frame, left"},
                       {1, 1, kWhite, "white inside"},
                       {2, b / 2, kWhite, "left of the text"}});
  int dark = 0;
  for (int x = 3; x < r; ++x) {
    for (int y = 3; y < b; ++y) dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
  }
  EXPECT_GT(dark, 50) << "the text is drawn";
  testing::SaveScreenshot(box, QStringLiteral("mini_help_box"));
}

}  // namespace
}  // namespace tavoli
