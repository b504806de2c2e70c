#include "app/main_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <fstream>

#include "app/list_view.h"
#include "app/qt_text.h"
#include "app/status_texts.h"
#include "gui_support/screenshot.h"
#include "link/port_error.h"
#include "services/phonebook_entry.h"
#include "session/view_data.h"
#include "window_fixture.h"

namespace tavoli {
namespace {

using testing::TempDir;
using testing::WhenModalOpens;
using testing::WindowRig;

// Bindings that note the commands they got, standing for the dialog areas.
struct Recorder {
  std::vector<int> commands;
  CommandBindings For(std::initializer_list<int> numbers) {
    CommandBindings bindings;
    for (int n : numbers)
      bindings.push_back({n, [this, n](WindowServices&) { commands.push_back(n); }});
    return bindings;
  }
};

void Key(MainWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(&window.ListViewWidget(), key, modifiers);
}

TEST(MainWindow, CaptionAndStatusAtStartUp) {
  WindowRig rig;
  MainWindow& w = rig.window();
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Tavoli  Verzia 1.56"));
  EXPECT_EQ(w.StatusBarWidget().FieldText(4), QString::fromUtf8("Odpojené"));
  EXPECT_EQ(w.StatusBarWidget().FieldText(5), QStringLiteral("Tavoli"));
  EXPECT_EQ(w.StatusBarWidget().FieldText(1).size(), 10);
  EXPECT_EQ(w.size(), QSize(640, 480)) << "the default placement";
  EXPECT_TRUE(rig.context().local_list) << "the first view's list is read before its paint";
}

TEST(MainWindow, AcceleratorsWinOverTheMenuMnemonics) {
  Recorder recorder;
  WindowRig rig(recorder.For({1116, 1125, 1139}));
  MainWindow& w = rig.window();
  w.show();
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    ViewKind view;
  };
  const Case views[] = {
      {"Alt+S, although the file menu is &Súbor", Qt::Key_S, Qt::AltModifier, ViewKind::kSms},
      {"Alt+I", Qt::Key_I, Qt::AltModifier, ViewKind::kInfo},
      {"Alt+N", Qt::Key_N, Qt::AltModifier, ViewKind::kNetworks},
      {"Alt+O", Qt::Key_O, Qt::AltModifier, ViewKind::kCalendar},
      {"Alt+H", Qt::Key_H, Qt::AltModifier, ViewKind::kCalls},
      {"Alt+M", Qt::Key_M, Qt::AltModifier, ViewKind::kPhoneList},
      {"Alt+L", Qt::Key_L, Qt::AltModifier, ViewKind::kLocalList},
  };
  for (const Case& c : views) {
    SCOPED_TRACE(c.name);
    Key(w, c.key, c.modifiers);
    EXPECT_EQ(rig.context().view.current_view, c.view);
  }
  Key(w, Qt::Key_Return);
  Key(w, Qt::Key_M, Qt::ControlModifier);
  Key(w, Qt::Key_L, Qt::ControlModifier);
  Key(w, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(recorder.commands, (std::vector<int>{1116, 1116, 1125, 1139}))
      << "Enter types character 13, which is Ctrl+M: the melody window";
  EXPECT_TRUE(rig.port().written.empty()) << "switching views talks to no phone";

  // The menu still opens from the keyboard: F10 opens "&Súbor".
  Key(w, Qt::Key_F10);
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(popup, nullptr) << "F10 opens the menu";
  EXPECT_EQ(popup->title(), QString::fromUtf8("&Súbor"));
  popup->close();
}

TEST(MainWindow, CtrlCConnectsAndTheStatusSaysSo) {
  WindowRig rig;
  MainWindow& w = rig.window();
  w.show();
  Key(w, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(rig.context().connection.Connected());
  EXPECT_EQ(w.StatusBarWidget().FieldText(4), QString::fromUtf8("Pripojené"));
  Key(w, Qt::Key_C, Qt::ControlModifier);
  EXPECT_FALSE(rig.context().connection.Connected());
  EXPECT_EQ(w.StatusBarWidget().FieldText(4), QString::fromUtf8("Odpojené"));
}

TEST(MainWindow, MenuItemsCarryNoKeysOfTheirOwn) {
  Recorder recorder;
  WindowRig rig(recorder.For({1139}));
  MainWindow& w = rig.window();
  int items = 0;
  for (QAction* action : w.menuBar()->findChildren<QAction*>()) {
    if (action->menu() || action->isSeparator() || !action->data().isValid()) continue;
    ++items;
    EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
    if (action->data().toInt() == 1139) action->trigger();
  }
  EXPECT_GT(items, 50);
  EXPECT_EQ(recorder.commands, std::vector<int>{1139}) << "a menu item sends its command";
}

TEST(MainWindow, HelpModeOpensTheHelpInsteadOfTheCommand) {
  Recorder recorder;
  WindowRig rig(recorder.For({1139}));
  MainWindow& w = rig.window();
  w.show();
  Key(w, Qt::Key_F1);
  ASSERT_EQ(rig.opened.size(), 1u) << "F1 alone opens the help";
  EXPECT_TRUE(rig.opened[0].toLocalFile().endsWith(QStringLiteral("/Tavoli.html")));
  EXPECT_FALSE(w.HelpMode());

  Key(w, Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_TRUE(w.HelpMode());
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor) << "the help cursor";
  Key(w, Qt::Key_Escape);
  EXPECT_FALSE(w.HelpMode()) << "Esc leaves help mode";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "and the window's own cursor is back";

  Key(w, Qt::Key_F1, Qt::ShiftModifier);
  Key(w, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(recorder.commands.empty()) << "in help mode a command opens the help";
  EXPECT_EQ(rig.opened.size(), 2u);
  EXPECT_FALSE(w.HelpMode());

  Key(w, Qt::Key_F1, Qt::ShiftModifier);
  QTest::mouseClick(&w.StatusBarWidget(), Qt::LeftButton);
  EXPECT_EQ(rig.opened.size(), 3u) << "a click on a bar stands for the click on the frame";
  EXPECT_FALSE(w.HelpMode());

  Key(w, Qt::Key_F1, Qt::ShiftModifier);
  QTest::mouseClick(w.ListViewWidget().viewport(), Qt::LeftButton);
  EXPECT_EQ(rig.opened.size(), 4u) << "and so does a click in the list";

  // F1 in an open menu: help mode, and the highlighted item's command opens the help.
  QMenu* commands = nullptr;
  for (QMenu* menu : w.menuBar()->findChildren<QMenu*>()) {
    if (menu->title() == QString::fromUtf8("Príkazy")) commands = menu;
  }
  ASSERT_NE(commands, nullptr);
  commands->popup(QPoint(10, 10));
  commands->setActiveAction(commands->actions().front());
  QTest::keyClick(commands, Qt::Key_F1);
  EXPECT_EQ(rig.opened.size(), 5u);
  EXPECT_TRUE(recorder.commands.empty());
  EXPECT_FALSE(w.HelpMode());
  EXPECT_FALSE(commands->isVisible());
}

TEST(MainWindow, TheTimerWritesTheStatusFieldsAndReopensTheContactCard) {
  Recorder recorder;
  WindowRig rig(recorder.For({1149}));
  MainWindow& w = rig.window();
  w.StatusBarWidget().SetFieldText(3, QStringLiteral("12/40"));
  w.Tick();
  EXPECT_EQ(w.StatusBarWidget().FieldText(1), StatusDateText(QDate::currentDate()));
  EXPECT_EQ(w.StatusBarWidget().FieldText(3), QString()) << "the progress field is emptied";
  EXPECT_EQ(w.StatusBarWidget().FieldText(4), QString::fromUtf8("Odpojené"));
  EXPECT_EQ(w.StatusBarWidget().FieldText(5), QStringLiteral("Tavoli"));
  w.Tick();
  EXPECT_EQ(recorder.commands, std::vector<int>{1149}) << "only the first tick, InfoVisible set";

  WindowRig hidden(recorder.For({1149}), [](Settings& s) { s.info_visible = false; });
  hidden.window().Tick();
  EXPECT_EQ(recorder.commands.size(), 1u);
}

// A box or dialog that a handler shows does not stop the clock; the engine's wait does. The
// first tick's contact card waits for the window's own loop.
TEST(MainWindow, TheClockGoesOnInADialogButWaitsDuringPhoneWork) {
  Recorder recorder;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  CommandBindings extra = recorder.For({1149});
  QString in_dialog, in_wait;
  extra.push_back({1131, [&](WindowServices& w) {
                     auto& window = static_cast<MainWindow&>(*w.Window());
                     WhenModalOpens([&window, &in_dialog](QWidget* box) {
                       window.StatusBarWidget().SetFieldText(3, QStringLiteral("12/40"));
                       window.Tick();
                       in_dialog = window.StatusBarWidget().FieldText(3);
                       box->findChild<QPushButton*>(QStringLiteral("ok"))->click();
                     });
                     w.Context().ui.ShowMessage("Dotaz", "Pokra\xE8ova\x9D?");
                   }});
  extra.push_back({1132, [&](WindowServices& w) {
                     auto& window = static_cast<MainWindow&>(*w.Window());
                     window.StatusBarWidget().SetFieldText(3, QStringLiteral("12/40"));
                     QTimer::singleShot(10, &window, [&window, &in_wait, &fds] {
                       window.Tick();
                       in_wait = window.StatusBarWidget().FieldText(3);
                       ASSERT_EQ(::write(fds[1], "O", 1), 1);
                     });
                     window.Ui().Yield(fds[0], 5000);
                   }});
  WindowRig rig(std::move(extra));
  MainWindow& w = rig.window();
  w.show();
  w.RunCommand(1131);
  EXPECT_EQ(in_dialog, QString()) << "the tick inside the dialog emptied the progress field";
  EXPECT_TRUE(recorder.commands.empty()) << "the contact card waits for the window's loop";
  w.RunCommand(1132);
  EXPECT_EQ(in_wait, QStringLiteral("12/40")) << "no tick while the engine waits";
  w.Tick();
  EXPECT_EQ(recorder.commands, std::vector<int>{1149});
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(MainWindow, ANumberBoundTwiceIsNamed) {
  WindowRig rig({{1106, [](WindowServices&) {}}, {1139, [](WindowServices&) {}}});
  EXPECT_EQ(rig.window().Commands().Duplicates(), std::vector<int>{1106});
  EXPECT_TRUE(rig.window().Commands().Contains(1139));
}

TEST(MainWindow, ExportWritesTheCurrentView) {
  WindowRig rig;
  MainWindow& w = rig.window();
  const std::string file = rig.dir().File("export.csv");
  std::vector<bool> appends;
  w.SetFileChooser([&](QWidget*, const FileDialogSetup& setup) -> std::optional<QString> {
    EXPECT_TRUE(setup.save);
    appends.push_back(setup.appends);
    return QString::fromStdString(file);
  });
  testing::WriteFileBytes(file, "old\r\n");
  w.RunCommand(1100);
  w.RunCommand(1141);
  EXPECT_EQ(testing::ReadFileBytes(file), "") << "the Info view leaves the file empty";

  PhoneBookEntry call;
  call.storage = kStorageDC;
  call.index = 1;
  call.number = "0905123456";
  call.number_type = 129;
  rig.context().calls_list.emplace(PhoneBookOrder::kPhoneList);
  rig.context().calls_list->Insert(call);
  testing::WriteFileBytes(file, "old\r\n");
  w.RunCommand(1105);
  w.RunCommand(1141);
  EXPECT_EQ(testing::ReadFileBytes(file),
            "old\r\n\"DC\",1,\"0905123456\",\"'0905123456\",\" \",129\r\n")
      << "the calls view appends, with a name found for the number";
  EXPECT_EQ(appends, (std::vector<bool>{false, true})) << "the dialog knows which appends";

  w.SetFileChooser([&](QWidget*, const FileDialogSetup&) -> std::optional<QString> {
    return QString::fromStdString(rig.dir().File("missing/export.csv"));
  });
  WhenModalOpens([](QWidget* box) {
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Chyba"));
    EXPECT_TRUE(static_cast<QMessageBox*>(box)->text().contains(QString::fromUtf8("nie je možné")));
    box->findChild<QPushButton*>(QStringLiteral("ok"))->click();
  });
  w.RunCommand(1141);
}

TEST(MainWindow, ChangingTheListFileReloadsFromTheChosenFile) {
  WindowRig rig;
  MainWindow& w = rig.window();
  const std::string other = rig.dir().File("other.csv");
  testing::WriteFileBytes(other, "\"SM\",1,\"Jano\",\"'0905\",\" \",129\r\n");
  std::vector<FileDialogSetup> asked;
  w.SetFileChooser([&](QWidget*, const FileDialogSetup& setup) -> std::optional<QString> {
    asked.push_back(setup);
    return QString::fromStdString(other);
  });
  w.RunCommand(1144);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, QString::fromUtf8("Adresár s tel. zoznamami (TAVOLI.csv)"));
  EXPECT_TRUE(asked[0].may_be_new) << "a list not made yet may be named";
  EXPECT_EQ(rig.context().settings.local_list_path, other);
  EXPECT_EQ(rig.context().settings.local_dbf_path, rig.dir().File("other.DBF"));
  ASSERT_TRUE(rig.context().local_list);
  EXPECT_EQ(rig.context().local_list->entries.size(), 1u);

  w.SetFileChooser([](QWidget*, const FileDialogSetup&) { return std::optional<QString>(); });
  w.RunCommand(1145);
  EXPECT_EQ(rig.context().local_list->entries.size(), 1u) << "Cancel ends the import";
}

TEST(MainWindow, AHandlerRunsToItsEndBeforeAnyOther) {
  Recorder recorder;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  WindowRig* rig_ptr = nullptr;
  CommandBindings extra = recorder.For({1139});
  // 1131 waits in the engine's wait on a silent descriptor while input arrives.
  extra.push_back({1131, [&](WindowServices& w) {
                     MainWindow& window = static_cast<MainWindow&>(*w.Window());
                     QTimer::singleShot(20, [&window] {
                       QTest::keyClick(&window.ListViewWidget(), Qt::Key_S, Qt::AltModifier);
                       QTest::keyClick(&window.ListViewWidget(), Qt::Key_S, Qt::ControlModifier);
                       QTest::mouseClick(window.ListViewWidget().viewport(), Qt::LeftButton);
                       QTest::keyClick(&window.ListViewWidget(), Qt::Key_Escape);
                     });
                     QTimer::singleShot(40, [&window] { window.RunCommand(1139); });
                     QTimer::singleShot(50, [&window] { window.close(); });
                     window.Ui().Yield(fds[0], 300);
                     EXPECT_TRUE(window.Ui().EscPressed()) << "Esc is noted for BreakPressed";
                     EXPECT_TRUE(window.isVisible()) << "the close waits for the work's end";
                     // A handler may run another command itself.
                     window.RunCommand(1104);
                   }});
  WindowRig rig(std::move(extra));
  rig_ptr = &rig;
  MainWindow& w = rig.window();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.RunCommand(1131);
  EXPECT_EQ(rig.context().view.current_view, ViewKind::kPhoneList)
      << "Alt+S was swallowed; the handler's own 1104 ran";
  EXPECT_TRUE(recorder.commands.empty()) << "no command ran inside the wait";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 2000))
      << "the close request comes true once the work has ended";
  ::close(fds[0]);
  ::close(fds[1]);
  (void)rig_ptr;
}

TEST(MainWindow, PaintsRunDuringPhoneWork) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  int paints = 0;
  struct PaintCounter : QObject {
    int* count;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++*count;
      return false;
    }
  } counter;
  counter.count = &paints;
  CommandBindings extra = {{1131, [&](WindowServices& w) {
                              auto& window = static_cast<MainWindow&>(*w.Window());
                              paints = 0;
                              window.ListViewWidget().viewport()->update();
                              window.Ui().ShowProgress("3/40");
                              window.Ui().Yield(fds[0], 100);
                            }}};
  WindowRig rig(std::move(extra));
  MainWindow& w = rig.window();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.ListViewWidget().viewport()->installEventFilter(&counter);
  w.RunCommand(1131);
  EXPECT_GE(paints, 1) << "the list repainted while the engine waited";
  EXPECT_EQ(w.StatusBarWidget().FieldText(3), QStringLiteral("3/40"));
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(MainWindow, WaitingOnAPhoneThatAnswersEndsAtOnce) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "OK", 2), 2);
  WindowRig rig;
  QElapsedTimer timer;
  timer.start();
  rig.window().Ui().Yield(fds[0], 5000);
  EXPECT_LT(timer.elapsed(), 4000) << "a readable descriptor ends the wait";
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(MainWindow, ShutdownAsksWhenTheListCannotBeSaved) {
  WindowRig rig({}, [](Settings& s) {
    s.local_list_path = s.data_dir + "missing/list.csv";
    s.local_dbf_path = s.data_dir + "missing/list.DBF";
  });
  MainWindow& w = rig.window();
  w.show();
  PhoneBookEntry entry;
  entry.storage = kStorageSM;
  entry.index = 1;
  entry.name = "Jano";
  entry.number = "0905";
  rig.context().local_list->entries.Insert(entry);

  QString asked;
  WhenModalOpens([&](QWidget* box) {
    asked = box->windowTitle() + QLatin1Char('|') + static_cast<QMessageBox*>(box)->text();
    box->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
  });
  EXPECT_FALSE(w.close()) << "Cancel keeps the window open";
  EXPECT_TRUE(asked.startsWith(QString::fromUtf8("Chyba|Súbor nie je možné vytvoriť")));
  EXPECT_TRUE(asked.contains(QStringLiteral("missing/list.csv")));
  EXPECT_TRUE(asked.endsWith(QLatin1Char('?')));
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(rig.context().local_list) << "nothing was shut down";
  EXPECT_FALSE(std::ifstream(rig.dir().File("Tavoli.ini")).good());

  WhenModalOpens([](QWidget* box) { box->findChild<QPushButton*>(QStringLiteral("ok"))->click(); });
  EXPECT_TRUE(w.close()) << "closing again asks again; OK closes without saving";
  EXPECT_FALSE(rig.context().local_list);
  EXPECT_TRUE(std::ifstream(rig.dir().File("Tavoli.ini")).good()) << "the settings are saved";
}

TEST(MainWindow, ShutdownSavesTheChangedListOnce) {
  WindowRig rig;
  MainWindow& w = rig.window();
  w.show();
  w.resize(700, 500);
  PhoneBookEntry entry;
  entry.storage = kStorageSM;
  entry.index = 1;
  entry.name = "Jano";
  entry.number = "0905";
  entry.number_type = 129;
  rig.context().local_list->entries.Insert(entry);
  ASSERT_TRUE(w.close());
  EXPECT_EQ(testing::ReadFileBytes(rig.dir().File("TAVOLI.csv")),
            "\"SM\",1,\"Jano\",\"'0905\",\" \",129\r\n");
  Settings saved;
  SetDataDir(saved, rig.dir().path());
  LoadSettings(saved, true);
  EXPECT_EQ(saved.main_window.width, 700);
  EXPECT_EQ(saved.main_window.height, 500);
}

TEST(MainWindow, ScreenshotsOfEachView) {
  WindowRig rig;
  MainWindow& w = rig.window();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.Tick();
  const std::pair<int, const char*> views[] = {
      {1103, "main_window_local_list"}, {1104, "main_window_phone_list"},
      {1105, "main_window_calls"},      {1102, "main_window_sms"},
      {1100, "main_window_info"},       {1101, "main_window_networks"},
      {1135, "main_window_calendar"},
  };
  for (const auto& [command, name] : views) {
    w.RunCommand(command);
    QApplication::processEvents();
    EXPECT_FALSE(testing::SaveScreenshot(w, QString::fromLatin1(name)).isEmpty()) << name;
  }
}

// A first connection that fails for want of set-up explains the device, the reason and the
// ways out once a run, after the short error of the open; a second failure shows only that.
TEST(MainWindow, AFirstFailedOpenExplainsTheSetUpOnce) {
  WindowRig rig;
  MainWindow& w = rig.window();
  w.show();
  rig.context().device_override = "/dev/ttyUSB7";
  std::vector<QString> boxes;
  const auto take = [&](QWidget* box) {
    boxes.push_back(static_cast<QMessageBox*>(box)->text());
    box->findChild<QPushButton*>(QStringLiteral("ok"))->click();
  };
  rig.port().FailOpen(kPortAccessDenied);
  WhenModalOpens([&](QWidget* first) {
    take(first);
    WhenModalOpens(take);
  });
  w.RunCommand(1106);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(boxes[0].contains(QStringLiteral("dialout"))) << boxes[0].toStdString();
  EXPECT_TRUE(boxes[1].contains(QStringLiteral("/dev/ttyUSB7"))) << boxes[1].toStdString();
  EXPECT_TRUE(boxes[1].contains(QStringLiteral("--device"))) << boxes[1].toStdString();

  rig.port().FailOpen(kPortUnavailable);
  WhenModalOpens(take);
  w.RunCommand(1106);
  EXPECT_EQ(boxes.size(), 3u) << "the advice comes once a run";
  EXPECT_FALSE(rig.context().connection.Connected());
}

// 1141 in each view, over the simulated phone's lists: the calls and SMS views append to the
// file, the others replace it, the Info view leaves it empty.
TEST(MainWindow, ExportFromEachViewAppendsOrReplacesAsTheViewSays) {
  struct Row {
    const char* name;
    int view_command;
    ViewKind view;
    bool appends;
    const char* holds;  // a text the export must hold ("" for the empty Info file)
  } rows[] = {
      {"local list", 1103, ViewKind::kLocalList, false, "\"SM\",1,\"Jano\""},
      {"phone list", 1104, ViewKind::kPhoneList, false, "Zuzka"},
      {"calls", 1105, ViewKind::kCalls, true, "\"DC\""},
      {"messages", 1102, ViewKind::kSms, true, "+421907654321"},
      {"networks", 1101, ViewKind::kNetworks, false, "23002"},
      {"calendar", 1135, ViewKind::kCalendar, false, "Lieky"},
      {"info", 1100, ViewKind::kInfo, false, ""},
  };
  WindowRig rig;
  MainWindow& w = rig.window();
  w.show();
  ASSERT_TRUE(rig.context().connection.Connect());
  PhoneBookEntry local;
  local.storage = kStorageSM;
  local.index = 1;
  local.name = "Jano";
  local.number = "0905";
  rig.context().local_list->entries.Insert(local);
  const std::string file = rig.dir().File("export.csv");
  w.SetFileChooser([&](QWidget*, const FileDialogSetup&) -> std::optional<QString> {
    return QString::fromStdString(file);
  });
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    w.RunCommand(row.view_command);
    ASSERT_EQ(rig.context().view.current_view, row.view);
    if (row.view != ViewKind::kLocalList) {
      ASSERT_TRUE(EnsureViewData(rig.context(), row.view));
    }
    testing::WriteFileBytes(file, "old\r\n");
    w.RunCommand(1141);
    const std::string written = testing::ReadFileBytes(file);
    EXPECT_EQ(written.rfind("old\r\n", 0) == 0, row.appends) << written;
    if (*row.holds == '\0') {
      EXPECT_EQ(written, "");
    } else {
      EXPECT_NE(written.find(row.holds), std::string::npos) << written;
      EXPECT_GT(written.size(), row.appends ? 5u : 0u) << written;
    }
  }
}

}  // namespace
}  // namespace tavoli
