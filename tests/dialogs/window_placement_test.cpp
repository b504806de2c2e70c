// The placements of the main window and of its own windows (the contact card, the logo and
// melody windows): recorded before the settings are written at the end of the run and at a
// profile switch, and taken from the new profile after one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include "app/contact_card_window.h"
#include "app/placed_window.h"
#include "app/window_fixture.h"
#include "dialogs/command_areas.h"
#include "dialogs/picture_window.h"
#include "dialogs/profile_list_dialog.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

using testing::WhenModalOpens;
using testing::WindowRig;

Settings SavedSettings(const WindowRig& rig) {
  Settings saved;
  SetDataDir(saved, rig.dir().path());
  LoadSettings(saved, true);
  return saved;
}

// The windows of our own are destroyed after the settings are written: each open one is
// asked for its placement first, and the contact card, open at the end, comes back.
TEST(WindowPlacements, TheEndOfTheRunRecordsEachOpenWindowOfOurOwn) {
  WindowRig rig(AllCommandAreas(), [](Settings& s) { s.info_visible = false; });
  MainWindow& w = rig.window();
  w.show();
  w.RunCommand(Command::kContactCard);
  w.RunCommand(Command::kLogos);
  auto* card = w.findChild<ContactCardWindow*>();
  auto* logo = w.findChild<PictureWindow*>();
  ASSERT_NE(card, nullptr);
  ASSERT_NE(logo, nullptr);
  card->move(120, 80);
  card->resize(230, 500);
  logo->move(300, 40);
  ASSERT_TRUE(w.close());

  const Settings saved = SavedSettings(rig);
  EXPECT_EQ(saved.contact_card_window.left, 120);
  EXPECT_EQ(saved.contact_card_window.top, 80);
  EXPECT_EQ(saved.contact_card_window.width, 230);
  EXPECT_EQ(saved.contact_card_window.height, 500);
  EXPECT_TRUE(saved.info_visible) << "open at the end: it comes back at the next start";
  EXPECT_EQ(saved.logo_window.left, 300);
  EXPECT_EQ(saved.logo_window.top, 40);
}

// "Zmeniť profil": the old profile keeps where the windows stood, the new one's placements
// move them.
TEST(WindowPlacements, AProfileSwitchKeepsEachProfilesPlacements) {
  WindowRig rig(AllCommandAreas(), [](Settings& s) {
    s.info_visible = false;
    s.profile_list[0] = "Praca";
    testing::WriteFileBytes(s.ini_path,
                            "[User]\r\nProfile=Tavoli\r\nProfile1=Praca\r\n"
                            "[Praca]\r\nOrgX=50\r\nOrgY=60\r\nOrgWidth=500\r\nOrgHeight=400\r\n"
                            "InfoOrgX=400\r\nInfoOrgY=10\r\nInfoOrgWidth=200\r\n"
                            "InfoOrgHeight=300\r\n");
  });
  MainWindow& w = rig.window();
  w.show();
  w.move(30, 20);
  w.RunCommand(Command::kContactCard);
  auto* card = w.findChild<ContactCardWindow*>();
  ASSERT_NE(card, nullptr);
  card->move(700, 90);

  WhenModalOpens([](QWidget* modal) {
    auto* dialog = qobject_cast<ProfileListDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->list()->setFocus();
    QTest::keyClick(dialog->list(), Qt::Key_Home);
    QTest::keyClick(dialog->list(), Qt::Key_Down);
    ASSERT_EQ(dialog->chosen(), "Praca");
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
  });
  w.RunCommand(Command::kChangeProfile);
  ASSERT_EQ(rig.context().settings.current_profile, "Praca");
  EXPECT_EQ(w.pos(), QPoint(50, 60)) << "the new profile's placement";
  EXPECT_EQ(w.size(), QSize(500, 400));
  EXPECT_EQ(card->pos(), QPoint(400, 10));

  Settings old;
  SetDataDir(old, rig.dir().path());
  LoadSettings(old, false);  // the default profile's section
  EXPECT_EQ(old.main_window.left, 30) << "the old profile keeps where the window stood";
  EXPECT_EQ(old.main_window.top, 20);
  EXPECT_EQ(old.contact_card_window.left, 700);
  EXPECT_EQ(old.contact_card_window.top, 90);
}

// Closing the window maximised stored its normal client area (OrgX 101, OrgY 100 for a frame
// at 100,80), and move() at the next start put the frame there: the window crept down by its
// title bar each time. The frame's normal corner is stored. (The offscreen platform draws no
// frames, so the window managers' numbers are given here.)
TEST(WindowPlacements, AMaximisedWindowStoresItsNormalFramesCorner) {
  struct Case {
    const char* name;
    QRect frame, client, normal_client;
    bool normal;
    QPoint corner;
  };
  const Case cases[] = {
      {"maximised, a 20-pixel title bar", QRect(0, 0, 1920, 1080), QRect(1, 20, 1918, 1059),
       QRect(101, 100, 640, 480), false, QPoint(100, 80)},
      {"maximised without decorations", QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080),
       QRect(100, 80, 640, 480), false, QPoint(100, 80)},
      {"normal: the frame's own corner", QRect(100, 80, 642, 501), QRect(101, 100, 640, 480),
       QRect(101, 100, 640, 480), true, QPoint(100, 80)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NormalFrameCorner(c.frame, c.client, c.normal_client, c.normal), c.corner);
  }
  // Through the window: maximised and back, the stored corner is where the frame stood.
  WindowRig rig(AllCommandAreas(), [](Settings& s) { s.info_visible = false; });
  MainWindow& w = rig.window();
  w.show();
  w.move(100, 80);
  QApplication::processEvents();
  w.showMaximized();
  QApplication::processEvents();
  w.SaveWindowPlacements();
  EXPECT_EQ(rig.context().settings.main_window.left, 100);
  EXPECT_EQ(rig.context().settings.main_window.top, 80);
}

}  // namespace
}  // namespace tavoli
