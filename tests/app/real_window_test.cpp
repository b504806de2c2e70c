// The main window in a real X window (under xvfb-run, see tests/CMakeLists.txt) against the
// simulated phone program on a pty: connect with Ctrl+C, the Info view with Alt+I, the end
// with Alt+X. On the offscreen platform of the other GUI tests it skips.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "app/list/list_view.h"
#include "app/main_window.h"
#include "app/qt_user_interface.h"
#include "gui_support/screenshot.h"
#include "link/posix_serial_port.h"
#include "session/app_context.h"
#include "support/simulated_phone_process.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

TEST(RealWindow, ConnectShowInfoAndEndOverAPty) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    GTEST_SKIP() << "runs in a real window: ctest -R RealWindowUnderXvfb (xvfb-run)";
  }
  testing::SimulatedPhoneProcess phone({});
  ASSERT_FALSE(phone.path().empty());
  testing::TempDir dir;
  Settings settings;
  SetDataDir(settings, dir.path());
  LoadSettings(settings, true);
  PosixSerialPort port;
  SteadyClock clock;
  QString error;
  const auto tables = LoadWindowBarTables(&error);
  ASSERT_TRUE(tables) << error.toStdString();
  auto* window = new MainWindow(settings, port, clock, *tables);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->Context().device_override = phone.path();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  QWidget* list = &window->ListViewWidget();

  QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(window->Context().connection.Connected());
  EXPECT_EQ(window->StatusBarWidget().FieldText(4), QString::fromUtf8("Pripojené"));
  QTest::keyClick(list, Qt::Key_I, Qt::AltModifier);
  EXPECT_EQ(window->Context().view.current_view, ViewKind::kInfo);
  QTest::qWait(300);
  testing::SaveScreenshot(*window, QStringLiteral("real_window_info"));
  const QString screen_path =
      QStringLiteral(TAVOLI_SOURCE_DIR "/build/screenshots/real_window_screen.png");
  EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(screen_path));

  QPointer<MainWindow> alive(window);
  QTest::keyClick(list, Qt::Key_X, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 5000)) << "Alt+X ends";
  EXPECT_FALSE(testing::ReadFileBytes(dir.File("Tavoli.ini")).empty())
      << "the settings were saved at the end";
  EXPECT_EQ(phone.Stop(), 0);
}

}  // namespace
}  // namespace tavoli
