// The list view's own reads through the window: queued after a switch, they wait for phone
// work in course instead of starting inside it.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "app/list/list_view.h"
#include "app/window_fixture.h"
#include "session/view_data.h"

namespace tavoli {
namespace {

using testing::WindowRig;

// A view switched to while the phone is away queues its read; a read of the same view
// started at once (its connect shows the busy box, whose loop runs the queued read) holds
// the phone: the queued one waits for it and then finds nothing to read. Before, it opened
// the port a second time ("Port je už otvorený") and the first read came back empty.
TEST(ListViewReading, AQueuedReadWaitsForTheReadInCourse) {
  WindowRig rig;
  MainWindow& w = rig.window();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  std::vector<QString> boxes;
  QTimer answers;
  QObject::connect(&answers, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      boxes.push_back(box->text());
      box->accept();
    }
  });
  answers.start(5);

  w.RunCommand(Command::kShowPhoneList);
  ASSERT_TRUE(w.ListViewWidget().ReadQueued());
  EXPECT_TRUE(EnsureViewData(rig.context(), ViewKind::kPhoneList));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.ListViewWidget().ReadQueued(); }, 3000));
  QApplication::processEvents();

  for (const QString& text : boxes) ADD_FAILURE() << "box: " << text.toStdString();
  const Session& session = rig.context().session;
  EXPECT_EQ(session.State(SessionList::kPhoneList), ListState::kRead);
  ASSERT_TRUE(session.phone_list());
  EXPECT_FALSE(session.phone_list()->empty());
  EXPECT_EQ(w.ListViewWidget().Layout().view, ViewKind::kPhoneList);
  EXPECT_GT(w.ListViewWidget().Layout().rows.size(), session.phone_list()->size())
      << "the view shows the entries read, under their group headers";
}

}  // namespace
}  // namespace tavoli
