#include "app/bars/bar_tables.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>

namespace tavoli {
namespace {

QByteArray Words(std::initializer_list<int> words) {
  QByteArray bytes;
  for (int word : words) {
    bytes.append(static_cast<char>(word & 0xFF));
    bytes.append(static_cast<char>((word >> 8) & 0xFF));
  }
  return bytes;
}

TEST(BarTables, TheProgramsTablesHoldEveryButtonGapAndField) {
  QString error;
  const auto tables = LoadBarTables(&error);
  ASSERT_TRUE(tables.has_value()) << error.toStdString();
  ASSERT_EQ(tables->tool_bar.size(), 26u);
  EXPECT_EQ(tables->tool_bar[0].picture, 501);
  EXPECT_EQ(tables->tool_bar[0].command, 1002);
  EXPECT_TRUE(tables->tool_bar[2].IsGap());
  EXPECT_EQ(tables->tool_bar[2].command, 8);  // the gap's width
  EXPECT_EQ(tables->tool_bar[25].picture, 528);
  EXPECT_EQ(tables->tool_bar[25].command, 1120);
  int buttons = 0;
  for (const auto& item : tables->tool_bar) buttons += item.IsGap() ? 0 : 1;
  EXPECT_EQ(buttons, 21);

  ASSERT_EQ(tables->status_bar.size(), 6u);
  const int widths[] = {12, 7, 18, 12, 20, 8};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(tables->status_bar[i].width_units, widths[i]);
    EXPECT_EQ(tables->status_bar[i].alignment, StatusFieldSpec::kCentred);
  }
}

TEST(BarTables, WordsAreLittleEndian) {
  QString error;
  const auto tables = ParseBarTables(Words({1, 0x1234, 0xABCD}), Words({1, 0x0102, 1}), &error);
  ASSERT_TRUE(tables.has_value()) << error.toStdString();
  EXPECT_EQ(tables->tool_bar[0].picture, 0x1234);
  EXPECT_EQ(tables->tool_bar[0].command, 0xABCD);
  EXPECT_EQ(tables->status_bar[0].width_units, 0x0102);
  EXPECT_EQ(tables->status_bar[0].alignment, StatusFieldSpec::kRight);
}

TEST(BarTables, DamagedTablesAreRefusedWithTheTablesName) {
  const QByteArray good_tool = Words({1, 501, 1002});
  const QByteArray good_status = Words({1, 12, 2});
  struct Case {
    const char* name;
    QByteArray tool;
    QByteArray status;
    const char* names;  // the table the error must name
  };
  const Case cases[] = {
      {"empty toolbar", QByteArray(), good_status, "ToolBarData"},
      {"one byte", QByteArray(1, '\x01'), good_status, "ToolBarData"},
      {"count past the data", Words({3, 501, 1002}), good_status, "ToolBarData"},
      {"half a pair", Words({1, 501, 1002}).left(5), good_status, "ToolBarData"},
      {"bytes after the pairs", Words({1, 501, 1002, 7}), good_status, "ToolBarData"},
      {"odd length", Words({1, 501, 1002}) + QByteArray(1, '\0'), good_status, "ToolBarData"},
      {"empty status bar", good_tool, QByteArray(), "StatusBarData"},
      {"status count past the data", good_tool, Words({2, 12, 2}), "StatusBarData"},
      {"alignment 3", good_tool, Words({1, 12, 3}), "StatusBarData"},
      {"alignment 0xFFFF", good_tool, Words({2, 12, 2, 7, 0xFFFF}), "StatusBarData"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    EXPECT_FALSE(ParseBarTables(c.tool, c.status, &error).has_value());
    EXPECT_TRUE(error.contains(QLatin1String(c.names))) << error.toStdString();
  }
  // No error text wanted: still refused, no crash.
  EXPECT_FALSE(ParseBarTables(QByteArray(), good_status, nullptr).has_value());
}

TEST(BarTables, AnEmptyTableIsWellFormed) {
  const auto tables = ParseBarTables(Words({0}), Words({0}), nullptr);
  ASSERT_TRUE(tables.has_value());
  EXPECT_TRUE(tables->tool_bar.empty());
  EXPECT_TRUE(tables->status_bar.empty());
}

TEST(BarTables, AMissingTableIsNamedInTheError) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString error;
  EXPECT_FALSE(LoadBarTables(QString::fromLatin1(kToolBarDataPath),
                             dir.filePath(QStringLiteral("StatusBarData")), &error)
                   .has_value());
  EXPECT_TRUE(error.contains(QLatin1String("StatusBarData"))) << error.toStdString();
  EXPECT_FALSE(LoadBarTables(QStringLiteral(":/bars/NoSuchTable"),
                             QString::fromLatin1(kStatusBarDataPath), &error)
                   .has_value());
  EXPECT_TRUE(error.contains(QLatin1String("ToolBarData"))) << error.toStdString();
}

}  // namespace
}  // namespace tavoli
