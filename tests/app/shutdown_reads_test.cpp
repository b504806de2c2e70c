// The end of the run reads nothing more from the phone. The shutdown disconnects and drops
// every list; a view that lacks its list queues a read, and that read, run after the window
// had closed, opened the port again and searched for networks behind a busy box that kept
// the program from ending (seen with Alt+N, then Alt+X, in the real window).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/list/list_view.h"
#include "window_fixture.h"

namespace tavoli {
namespace {

using testing::WindowRig;

TEST(ShutdownReads, NoViewReadsThePhoneAfterTheWindowClosed) {
  // Each view that reads from the phone, as the real run leaves it before Alt+X.
  const std::pair<Command, const char*> views[] = {
      {Command::kShowNetworks, "networks"}, {Command::kShowInfo, "info"},
      {Command::kShowSms, "sms"},           {Command::kShowPhoneList, "phone list"},
      {Command::kShowCalendar, "calendar"}, {Command::kShowCalls, "calls"},
  };
  for (const auto& [command, name] : views) {
    SCOPED_TRACE(name);
    WindowRig rig;
    MainWindow& w = rig.window();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.RunCommand(Command::kConnect);  // connect
    ASSERT_TRUE(rig.context().connection.Connected());
    w.RunCommand(command);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.ListViewWidget().ReadQueued(); }, 5000));
    QApplication::processEvents();

    ASSERT_TRUE(w.close());
    rig.port().written.clear();
    // What the shutdown queued gets its turn now.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_FALSE(w.ListViewWidget().ReadQueued());
    EXPECT_EQ(rig.port().written, "") << "nothing was sent to the phone after the shutdown";
    EXPECT_FALSE(rig.context().connection.Connected());
    EXPECT_FALSE(rig.context().link.PortOpen()) << "the port stays closed";
    for (QWidget* top : QApplication::topLevelWidgets()) {
      EXPECT_FALSE(top->isVisible()) << "still open: " << top->objectName().toStdString();
    }
  }
}

}  // namespace
}  // namespace tavoli
