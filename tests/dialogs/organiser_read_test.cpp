// The organiser is read when its view is shown with the phone there, whatever was done with
// the view while the phone was away.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "app/list_view.h"
#include "app/window_fixture.h"
#include "dialogs/calendar_dialog.h"
#include "dialogs/command_areas.h"
#include "link/port_error.h"

namespace tavoli {
namespace {

using testing::WindowRig;

// Answers every box with OK and closes the organiser dialog with Esc, for as long as it lives.
class ModalAnswers {
 public:
  ModalAnswers() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        ++boxes;
        box->accept();
      } else if (auto* dialog = qobject_cast<CalendarDialog*>(modal)) {
        ++dialogs;
        QTest::keyClick(dialog, Qt::Key_Escape);
      }
    });
    timer_.start(5);
  }
  int boxes = 0;
  int dialogs = 0;

 private:
  QTimer timer_;
};

void Settle(MainWindow& w) {
  for (int i = 0; i < 50; ++i) {
    QApplication::processEvents();
    if (!w.ListViewWidget().ReadQueued()) break;
  }
  QApplication::processEvents();
}

TEST(OrganiserRead, ANewEntryCancelledWhileThePhoneWasAwayLeavesTheOrganiserUnread) {
  WindowRig rig(AllCommandAreas());
  MainWindow& w = rig.window();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ModalAnswers answers;
  // No phone: the view's read fails with its box.
  rig.port().FailOpen(kPortUnavailable);
  QTest::keyClick(&w.ListViewWidget(), Qt::Key_O, Qt::AltModifier);
  Settle(w);
  ASSERT_EQ(rig.context().view.current_view, ViewKind::kCalendar);
  EXPECT_GE(answers.boxes, 1);
  // Insert: the organiser dialog opens and Esc cancels it.
  QTest::keyClick(&w.ListViewWidget(), Qt::Key_Insert);
  Settle(w);
  EXPECT_EQ(answers.dialogs, 1);
  EXPECT_FALSE(rig.context().session.calendar()) << "nothing was read, nothing saved";

  // The phone is back: Ctrl+C, Alt+O, and the organiser is read.
  QTest::keyClick(&w.ListViewWidget(), Qt::Key_C, Qt::ControlModifier);
  ASSERT_TRUE(rig.context().connection.Connected()) << answers.boxes << " boxes";
  QTest::keyClick(&w.ListViewWidget(), Qt::Key_O, Qt::AltModifier);
  Settle(w);
  ASSERT_TRUE(rig.context().session.calendar()) << "the calendar view read the organiser";
  EXPECT_FALSE(rig.context().session.calendar()->empty()) << "the simulated phone's organiser";
}

}  // namespace
}  // namespace tavoli
