// The organiser is read when its view is shown with the phone there, whatever was done with
// the view while the phone was away; a view whose read failed for want of the phone reads
// again once the phone is connected.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "app/list/list_view.h"
#include "app/window_fixture.h"
#include "dialogs/calendar_dialog.h"
#include "dialogs/command_areas.h"
#include "link/port_error.h"

namespace tavoli {
namespace {

using testing::WindowRig;

// Answers every box with OK and closes the organiser dialog, for as long as it lives: with
// Esc, or with OK after typing `text` into the entry's text.
class ModalAnswers {
 public:
  explicit ModalAnswers(QString text = {}) : text_(std::move(text)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        ++boxes;
        box->accept();
      } else if (auto* dialog = qobject_cast<CalendarDialog*>(modal)) {
        ++dialogs;
        if (text_.isEmpty()) {
          QTest::keyClick(dialog, Qt::Key_Escape);
          return;
        }
        QTest::keyClicks(dialog->text_edit(), text_);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QTest::mouseClick(buttons->buttons()[0], Qt::LeftButton);
      }
    });
    timer_.start(5);
  }
  int boxes = 0;
  int dialogs = 0;

 private:
  QString text_;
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
  EXPECT_EQ(rig.context().session.State(SessionList::kCalendar), ListState::kFailed);

  // The phone is back: Ctrl+C, Alt+O, and the organiser is read.
  QTest::keyClick(&w.ListViewWidget(), Qt::Key_C, Qt::ControlModifier);
  ASSERT_TRUE(rig.context().connection.Connected()) << answers.boxes << " boxes";
  QTest::keyClick(&w.ListViewWidget(), Qt::Key_O, Qt::AltModifier);
  Settle(w);
  ASSERT_TRUE(rig.context().session.calendar()) << "the calendar view read the organiser";
  EXPECT_FALSE(rig.context().session.calendar()->empty()) << "the simulated phone's organiser";
}

const CalendarEntry* FindByText(const CalendarList& list, std::string_view text) {
  for (const CalendarEntry& entry : list) {
    if (entry.description == text) return &entry;
  }
  return nullptr;
}

// An entry saved while the phone was away is the only one of an organiser never read: the
// list stays not read, the view reads the phone's once it is there, and the entry stays
// with them, in a slot the phone does not use, to be sent.
TEST(OrganiserRead, AnEntrySavedWhileThePhoneWasAwayLeavesTheOrganiserToBeRead) {
  WindowRig rig(AllCommandAreas());
  MainWindow& w = rig.window();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ModalAnswers answers(QStringLiteral("Porada offline"));
  rig.port().FailOpen(kPortUnavailable);
  QTest::keyClick(&w.ListViewWidget(), Qt::Key_O, Qt::AltModifier);
  Settle(w);
  ASSERT_EQ(rig.context().view.current_view, ViewKind::kCalendar);
  QTest::keyClick(&w.ListViewWidget(), Qt::Key_Insert);
  Settle(w);
  EXPECT_EQ(answers.dialogs, 1);
  const Session& session = rig.context().session;
  ASSERT_TRUE(session.calendar()) << "the entry was saved";
  ASSERT_EQ(session.calendar()->size(), 1u);
  EXPECT_NE(session.State(SessionList::kCalendar), ListState::kRead);

  QTest::keyClick(&w.ListViewWidget(), Qt::Key_C, Qt::ControlModifier);
  ASSERT_TRUE(rig.context().connection.Connected()) << answers.boxes << " boxes";
  QTest::keyClick(&w.ListViewWidget(), Qt::Key_O, Qt::AltModifier);
  Settle(w);
  EXPECT_EQ(session.State(SessionList::kCalendar), ListState::kRead);
  ASSERT_TRUE(session.calendar());
  EXPECT_GT(session.calendar()->size(), 1u) << "the simulated phone's organiser was read";
  const CalendarEntry* kept = FindByText(*session.calendar(), "Porada offline");
  ASSERT_NE(kept, nullptr) << "the entry saved offline is still there";
  EXPECT_TRUE(kept->modified) << "and goes to the phone with the next send";
  for (const CalendarEntry& entry : *session.calendar()) {
    if (&entry != kept) EXPECT_NE(entry.index, kept->index) << "a slot of its own";
  }
}

// A read the phone's absence made fail is made again once a connect brings the phone, in
// whichever view needs it.
TEST(OrganiserRead, AFailedReadIsMadeAgainAfterALaterConnect) {
  struct Case {
    const char* name;
    Qt::Key key;
    ViewKind view;
    SessionList list;
  };
  const Case cases[] = {
      {"calendar", Qt::Key_O, ViewKind::kCalendar, SessionList::kCalendar},
      {"messages", Qt::Key_S, ViewKind::kSms, SessionList::kMessages},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowRig rig(AllCommandAreas());
    MainWindow& w = rig.window();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ModalAnswers answers;
    rig.port().FailOpen(kPortUnavailable);
    QTest::keyClick(&w.ListViewWidget(), c.key, Qt::AltModifier);
    Settle(w);
    ASSERT_EQ(rig.context().view.current_view, c.view);
    EXPECT_EQ(rig.context().session.State(c.list), ListState::kFailed);

    QTest::keyClick(&w.ListViewWidget(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(rig.context().connection.Connected());
    Settle(w);
    EXPECT_EQ(rig.context().session.State(c.list), ListState::kRead)
        << "read again after the connect, without another switch";
  }
}

}  // namespace
}  // namespace tavoli
