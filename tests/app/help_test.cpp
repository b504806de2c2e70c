/*
 * Checks how the help page is found, opened and shown, and that its text agrees with the command
 * table. The ShowHelp tests pass an opener that records the URL, so the choice between the data
 * folder, the installed file and the cache folder can be seen without a window. The window tests
 * pass a default-made opener and then look for the window among the application's top-level
 * widgets. Other tests tie the page to the code: topics must exist as anchors in it, and the keys
 * it prints must be those of the commands.
 */
#include "app/help.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>
#include <vector>

#include "gui_support/screenshot.h"
#include "app/command_table.h"
#include "support/temp_dir.h"
#include "window_fixture.h"

namespace tavoli {
namespace {

// Only joins strings: neither the file nor its folders are created, which lets a test name a path
// that does not exist.
QString InDir(const testing::TempDir& dir, const char* name) {
  return QDir(QString::fromStdString(dir.path())).filePath(QString::fromUtf8(name));
}

// Missing parent folders are made first, because QFile::open does not create them. A short write
// counts as failure through the length check, and the file is closed when the QFile leaves scope,
// so the bytes are on disk before the help is looked for.
bool Write(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Which file the help opens: the data folder's copy, the installed one, or a fresh copy in
// the data folder; never a stale file.
TEST(ShowHelp, OpensTheCopyThatMatchesTheProgram) {
  const QByteArray text = HelpText();
  // With an empty text the content comparison in the loop would also pass for an empty file.
  ASSERT_FALSE(text.isEmpty());
  struct Row {
    const char* name;
    bool data_copy;       // the data folder holds the current help
    bool installed_copy;  // share/tavoli holds the current help
    bool installed_stale;
    const char* opened;  // "data" or "installed"
  } rows[] = {
      {"data folder's copy first", true, true, false, "data"},
      {"installed copy when the data folder has none", false, true, false, "installed"},
      {"a stale installed copy is passed over", false, false, true, "data"},
      {"nothing anywhere: written into the data folder", false, false, false, "data"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing::TempDir dir;
    const QString data = InDir(dir, "data/Tavoli.html");
    const QString installed = InDir(dir, "share/tavoli/Tavoli.html");
    // The folder exists in every row, so the rows that expect a fresh copy have somewhere to
    // receive it. A data folder that is missing is the next test's case.
    QDir().mkpath(InDir(dir, "data"));
    if (row.data_copy) ASSERT_TRUE(Write(data, text));
    if (row.installed_copy) ASSERT_TRUE(Write(installed, text));
    if (row.installed_stale) ASSERT_TRUE(Write(installed, "<html>old</html>"));
    std::vector<QUrl> opened;
    // The recording opener answers true, which stands for a successful start of a viewer and
    // becomes ShowHelp's own result here.
    EXPECT_TRUE(ShowHelp(
        data, QString(),
        [&](const QUrl& url) {
          opened.push_back(url);
          return true;
        },
        installed));
    ASSERT_EQ(opened.size(), 1u);
    // The two paths are compared in different forms: the installed file with its symbolic links
    // resolved, the data file merely made absolute. canonicalFilePath() gives an empty string for
    // a file that does not exist.
    const QString expected = std::string(row.opened) == "data"
                                 ? QFileInfo(data).absoluteFilePath()
                                 : QFileInfo(installed).canonicalFilePath();
    EXPECT_EQ(opened[0].toLocalFile(), expected);
    QFile shown(opened[0].toLocalFile());
    ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
    // The path alone would not prove freshness; comparing the bytes shows that the opened file
    // holds the current help.
    EXPECT_EQ(shown.readAll(), text);
  }
}

// A data folder that cannot take the file: the copy goes to the user's own cache folder, never
// to a fixed name in the shared temporary folder, which another user could have filled.
TEST(ShowHelp, AnUnwritableDataFolderUsesTheUsersCacheFolder) {
  // Test mode redirects the standard locations, so the run leaves the user's real cache alone. The
  // switch holds for the whole process, hence the reset at the end.
  QStandardPaths::setTestModeEnabled(true);
  testing::TempDir dir;
  // Neither "missing" nor "missing/folder" is created here, and that is what keeps the file from
  // being written there.
  const QString data = InDir(dir, "missing/folder/Tavoli.html");
  std::vector<QUrl> opened;
  EXPECT_TRUE(ShowHelp(
      data, QString(),
      [&](const QUrl& url) {
        opened.push_back(url);
        return true;
      },
      QString()));
  ASSERT_EQ(opened.size(), 1u);
  const QString shown = opened[0].toLocalFile();
  EXPECT_TRUE(shown.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)))
      << shown.toStdString();
  EXPECT_FALSE(shown.startsWith(QDir::tempPath() + QStringLiteral("/Tavoli.html")));
  QFile file(shown);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), HelpText());
  QStandardPaths::setTestModeEnabled(false);
}

TEST(HelpTopicOfCommand, NamesTheSectionOfTheCommandsMenu) {
  const QString help = QString::fromUtf8(HelpText());
  // The last row is a number cast to Command; it shows that a command without a topic gives an
  // empty string.
  struct Row {
    Command command;
    const char* topic;
  } rows[] = {{Command::kExport, "subor"},
              {Command::kSendPhoneList, "prenos"},
              {Command::kHelpContents, "pomocnik"},
              {static_cast<Command>(4242), ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.command));
    const QString topic = HelpTopicOfCommand(row.command);
    EXPECT_EQ(topic, QString::fromLatin1(row.topic));
    if (!topic.isEmpty()) {
      // Ties the mapping to the page: for "subor" the page must contain name="subor", so renaming
      // an anchor there means changing the topic here too.
      EXPECT_TRUE(help.contains(QStringLiteral("name=\"%1\"").arg(topic)))
          << "an anchor of the file";
    }
  }
}

// The help shows in a window of the program's own at the topic asked for, with no browser
// or launcher needed.
TEST(HelpWindow, ShowsTheFileAtTheTopic) {
  testing::TempDir dir;
  const QString data = InDir(dir, "Tavoli.html");
  // No file exists at the path yet, so this call has to write the page before the window can show
  // it.
  EXPECT_TRUE(ShowHelp(data, QStringLiteral("prenos"), HelpOpener(), QString()));
  HelpWindow* window = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // ShowHelp returns a bool and no window, so the window is found by its object name. The cast
    // relies on that name belonging to a HelpWindow.
    if (widget->objectName() == QStringLiteral("HelpWindow"))
      window = static_cast<HelpWindow*>(widget);
  }
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  QTextBrowser& browser = window->Browser();
  EXPECT_EQ(browser.source().toLocalFile(), QFileInfo(data).absoluteFilePath());
  EXPECT_EQ(browser.source().fragment(), QStringLiteral("prenos"));
  EXPECT_TRUE(browser.toPlainText().contains(QString::fromUtf8("Ponuka Prenos")));
  // Lets the event loop run so that layout and the scroll to the anchor are done before the scroll
  // bars are read.
  QTest::qWait(50);
  const int at_transfer = browser.verticalScrollBar()->value();
  EXPECT_GT(at_transfer, 0) << "scrolled down to the topic";
  EXPECT_FALSE(browser.horizontalScrollBar()->isVisible()) << "the page fits the window's width";
  testing::SaveScreenshot(*window, QStringLiteral("help_window"));

  // A second request reuses the window and moves to the new topic.
  EXPECT_TRUE(ShowHelp(data, QStringLiteral("pripojenie"), HelpOpener(), QString()));
  QTest::qWait(50);
  // Hidden windows are left out of the count, so one left by earlier work does not spoil it.
  int windows = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QStringLiteral("HelpWindow") && widget->isVisible()) ++windows;
  }
  EXPECT_EQ(windows, 1);
  // The section "pripojenie" lies further down the page than "prenos", so a larger value proves
  // the move. The reference to the browser is still good because the window was reused.
  EXPECT_GT(browser.verticalScrollBar()->value(), at_transfer);
  window->close();
}

TEST(HelpWindow, AMissingFileGivesABoxThatNamesIt) {
  QString text;
  // The handler has to be set before the call below: the box is modal, and accepting it is what
  // lets that call return.
  testing::WhenModalOpens([&](QWidget* box) {
    text = static_cast<QMessageBox*>(box)->text();
    testing::SaveScreenshot(*box, QStringLiteral("help_missing_box"));
    static_cast<QMessageBox*>(box)->accept();
  });
  EXPECT_FALSE(ShowHelpWindow(QUrl::fromLocalFile(QStringLiteral("/nowhere/Tavoli.html"))));
  EXPECT_TRUE(text.contains(QStringLiteral("/nowhere/Tavoli.html"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("nenašiel")));
}

// The help page names each menu command's keys as the window takes them.
TEST(HelpPage, NamesTheKeysTheCommandsTake) {
  QFile page(QStringLiteral(":/help/Tavoli.html"));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(page.readAll());
  for (const CommandRow& row : CommandRows()) {
    // Commands without a menu text or without a key have nothing the page could name.
    if (row.menu_text.empty() || row.keys.isEmpty()) continue;
    // Just the first key of a command is looked up; a second one, such as Enter for editing, is
    // covered by the literal text below.
    const QString kbd = QStringLiteral("<kbd>%1</kbd>").arg(KeyLabel(row.keys.front()));
    EXPECT_TRUE(text.contains(kbd)) << std::string(row.menu_text) << ": " << kbd.toStdString();
  }
  EXPECT_TRUE(
      text.contains(QString::fromUtf8("Úprava položky (<kbd>Ctrl+E</kbd>, aj <kbd>Enter</kbd>)")));
  EXPECT_TRUE(text.contains(QString::fromUtf8("Melódie (<kbd>Ctrl+M</kbd>)</td>")));
}

}  // namespace
}  // namespace tavoli
