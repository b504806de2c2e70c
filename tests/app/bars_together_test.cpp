// The three bars as the main window lays them out, for a person to look at.
#include <gtest/gtest.h>

#include <QTest>

#include "app/list/column_header.h"
#include "app/bars/mini_help_box.h"
#include "app/bars/status_bar.h"
#include "app/bars/tool_bar.h"
#include "bar_test_support.h"
#include "gui_support/screenshot.h"

namespace tavoli {
namespace {

TEST(BarsTogether, ToolbarHeaderAndStatusBarInOneWindow) {
  const BarTables tables = testing::ProgramTables();
  QWidget window;
  window.resize(760, 160);
  window.setAutoFillBackground(true);
  window.setPalette(QPalette(Qt::white));
  ToolBar tool_bar(tables, &window);
  ColumnHeader header(&window);
  StatusBar status_bar(tables, &window);
  tool_bar.setGeometry(0, 0, 760, tool_bar.sizeHint().height());
  header.setGeometry(0, tool_bar.height(), 760, header.sizeHint().height());
  status_bar.setGeometry(0, 160 - status_bar.sizeHint().height(), 760,
                         status_bar.sizeHint().height());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  status_bar.SetFieldText(1, QStringLiteral(" 14.3.2024"));
  status_bar.SetFieldText(2, QStringLiteral(" 9:05"));
  status_bar.SetFieldText(3, QString::fromUtf8("Čítam SM 12/250"));
  status_bar.SetFieldText(4, QString::fromUtf8("Odpojené"));
  status_bar.SetFieldText(5, QString::fromUtf8("Štandardný"));
  QTest::mouseMove(&tool_bar, tool_bar.ButtonRect(Command::kCommunications).center());
  ASSERT_NE(tool_bar.ShownBox(), nullptr);
  // The box lies over the header, not under it.
  EXPECT_TRUE(tool_bar.ShownBox()->geometry().intersects(header.geometry()));
  EXPECT_EQ(window.children().last(), tool_bar.ShownBox());
  EXPECT_FALSE(testing::SaveScreenshot(window, QStringLiteral("bars_window")).isEmpty());
}

}  // namespace
}  // namespace tavoli
