/*
 * Drives a MainWindow built by WindowRig through keys, clicks, menu actions and direct RunCommand
 * or Tick calls, then reads back the status fields, the shared session and view state, the files
 * written and the text of the boxes that opened. Handlers passed to the rig take the place of the
 * dialog areas, so a test sees which command ran without opening the dialog behind it. Modal boxes
 * and the file dialog are answered by hooks, which must be set before the command that needs them.
 * Tests of waiting handlers give the window's Yield the read end of a pipe, so a write to the
 * other end decides when the wait ends.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAccessible>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/command_table.h"
#include "app/list/list_model.h"
#include "app/list/list_view.h"
#include "app/qt_text.h"
#include "app/bars/status_texts.h"
#include "gui_support/screenshot.h"
#include "link/port_error.h"
#include "services/phonebook/phonebook_entry.h"
#include "session/backup.h"
#include "session/view_data.h"
#include "window_fixture.h"

namespace tavoli {
namespace {

using testing::TempDir;
using testing::WhenModalOpens;
using testing::WindowRig;

// Bindings that note the commands they got, standing for the dialog areas.
struct Recorder {
  // Filled in the order the handlers run, so comparing the whole vector checks order and number of
  // runs as well as which commands came.
  std::vector<Command> commands;
  // The bindings capture this Recorder by pointer. It must therefore outlive the window that holds
  // them, which is why the tests declare the Recorder before the WindowRig: locals are destroyed
  // in reverse order.
  CommandBindings For(std::initializer_list<Command> numbers) {
    CommandBindings bindings;
    for (Command n : numbers)
      bindings.push_back({n, [this, n](WindowServices&) { commands.push_back(n); }});
    return bindings;
  }
};

// The key goes to the list widget, where the focus would be in use, and not to the window itself.
// QTest::keyClick delivers the event before it returns, so a test may check the outcome on the
// next line without running an event loop.
void Key(MainWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(&window.ListViewWidget(), key, modifiers);
}

TEST(MainWindow, CaptionAndStatusAtStartUp) {
  WindowRig rig;
  MainWindow& w = rig.window();
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Tavoli  Verzia 1.56"));
  EXPECT_EQ(w.StatusBarWidget().FieldText(4), QString::fromUtf8("Odpojené"));
  EXPECT_EQ(w.StatusBarWidget().FieldText(5), QStringLiteral("Tavoli"));
  // The date changes from day to day, so only its length is checked here; the test of the timer
  // compares the text itself with today's date.
  EXPECT_EQ(w.StatusBarWidget().FieldText(1).size(), 10);
  EXPECT_EQ(w.size(), QSize(640, 480)) << "the default placement";
  EXPECT_TRUE(rig.context().session.local_list())
      << "the first view's list is read before its paint";
}

TEST(MainWindow, AcceleratorsWinOverTheMenuMnemonics) {
  Recorder recorder;
  WindowRig rig(
      recorder.For({Command::kMelodies, Command::kLogos, Command::kSendSms, Command::kEditItem}));
  MainWindow& w = rig.window();
  w.show();
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    ViewKind view;
  };
  // No two neighbouring rows name the same view, so a key that did nothing would leave the
  // previous row's view current and fail. The last row returns to the local list, the view in
  // which Return and Enter are pressed below.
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
  // Qt reports the keypad's Enter as Key_Enter with the keypad modifier, apart from Key_Return.
  // Both must lead to kEditItem, hence the two equal entries at the start of the expected list.
  Key(w, Qt::Key_Enter, Qt::KeypadModifier);
  Key(w, Qt::Key_M, Qt::ControlModifier);
  Key(w, Qt::Key_L, Qt::ControlModifier);
  Key(w, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(recorder.commands,
            (std::vector<Command>{Command::kEditItem, Command::kEditItem, Command::kMelodies,
                                  Command::kLogos, Command::kSendSms}))
      << "Return and Enter edit the selected item; Ctrl+M opens the melody window";
  // The port keeps what was written to it. Seven view switches and five recorded commands have run
  // by now, so a switch that queried the phone would have left bytes here.
  EXPECT_TRUE(rig.port().written.empty()) << "switching views talks to no phone";

  // The menu still opens from the keyboard: F10 opens "&Súbor".
  Key(w, Qt::Key_F10);
  // The cast gives null both when no popup is open and when the popup is no menu, so the one
  // assertion below covers both before the title is read.
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(popup, nullptr) << "F10 opens the menu";
  EXPECT_EQ(popup->title(), QString::fromUtf8("&Súbor"));
  popup->close();
}

TEST(MainWindow, CtrlCConnectsAndTheStatusSaysSo) {
  WindowRig rig;
  MainWindow& w = rig.window();
  w.show();
  // The same key connects and disconnects: the first press finds the connection closed and opens
  // it, the second finds it open. The status field is read straight after each press with no Tick
  // between, so the command itself has to update it.
  Key(w, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(rig.context().connection.Connected());
  EXPECT_EQ(w.StatusBarWidget().FieldText(4), QString::fromUtf8("Pripojené"));
  Key(w, Qt::Key_C, Qt::ControlModifier);
  EXPECT_FALSE(rig.context().connection.Connected());
  EXPECT_EQ(w.StatusBarWidget().FieldText(4), QString::fromUtf8("Odpojené"));
}

TEST(MainWindow, MenuItemsCarryNoKeysOfTheirOwn) {
  Recorder recorder;
  WindowRig rig(recorder.For({Command::kSendSms}));
  MainWindow& w = rig.window();
  // Counts the items the loop really looked at. Without the check after the loop, a menu that lost
  // its items or their data would pass with no shortcut examined.
  int items = 0;
  for (QAction* action : w.menuBar()->findChildren<QAction*>()) {
    // findChildren also returns the actions that open a submenu and the separators. An item that
    // sends a command is told from these by the command number in its data.
    if (action->menu() || action->isSeparator() || !action->data().isValid()) continue;
    ++items;
    EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
    // The trigger runs the handler at once, within the loop. The recorder holding exactly one
    // kSendSms afterwards thus shows both that a single item carries this number and that it ran
    // its handler once.
    if (action->data().toInt() == CommandNumber(Command::kSendSms)) action->trigger();
  }
  EXPECT_GT(items, 50);
  EXPECT_EQ(recorder.commands, std::vector<Command>{Command::kSendSms})
      << "a menu item sends its command";
}

// A menu item names a key only when that key issues the item's command: pressed in the
// window it reaches the item's handler, and no two items name the same key.
TEST(MainWindow, MenuItemsNameTheKeysThatIssueThem) {
  using C = Command;
  // The commands whose handlers are replaced by recording ones. Items outside this set still have
  // their label checked for duplicates and for being a readable key, but their key is not pressed
  // in the loop.
  const std::set<Command> recorded = {C::kCall,     C::kNewItem,      C::kEditItem, C::kDeleteItem,
                                      C::kSendSms,  C::kLocks,        C::kLogos,    C::kForwarding,
                                      C::kMelodies, C::kSendPhoneList};
  Recorder recorder;
  CommandBindings extra;
  for (const Command command : recorded) {
    // The command is captured by value because the loop variable is gone when the handler runs;
    // the recorder is captured by reference and so must outlive the rig.
    extra.push_back(
        {command, [&recorder, command](WindowServices&) { recorder.commands.push_back(command); }});
  }
  WindowRig rig(std::move(extra));
  MainWindow& w = rig.window();
  w.show();
  // The key's name follows the blanks (or the tab) that line up the key column.
  static const QRegularExpression key_label(QStringLiteral("(?: {2,}|\\t)(\\S+)$"));
  std::set<QString> named;
  std::set<Command> pressed;
  std::optional<QKeySequence> connect_key;
  for (QAction* action : w.menuBar()->findChildren<QAction*>()) {
    if (action->menu() || action->isSeparator() || !action->data().isValid()) continue;
    // The label counts as a key when two or more blanks, or a tab, stand before a last word
    // without blanks. "Item  Ctrl+S" gives "Ctrl+S", whereas "Item Ctrl+S" with a single blank has
    // no match and is skipped as an item without a key.
    const QRegularExpressionMatch match = key_label.match(action->text());
    if (!match.hasMatch()) continue;
    const QString label = match.captured(1);
    SCOPED_TRACE(action->text().toStdString());
    // insert() reports false in second when the label is already in the set, which is how a key
    // named by two items shows up.
    EXPECT_TRUE(named.insert(label).second) << "two items name " << label.toStdString();
    const QKeySequence key = QKeySequence::fromString(label, QKeySequence::PortableText);
    // A label must stand for one key press, not a sequence of several. It has to be an ASSERT,
    // since key[0] is read below.
    ASSERT_EQ(key.count(), 1);
    const auto command = static_cast<Command>(action->data().toInt());
    // kConnect is not among the recorded commands because the window binds it itself, and a second
    // binding would make it a duplicate. Its key is kept and pressed after the loop, where the
    // connection shows whether the command ran.
    if (command == C::kConnect) connect_key = key;
    if (!recorded.contains(command)) continue;
    // Cleared before each press so that the comparison sees the effect of this one key, not what
    // earlier items recorded.
    recorder.commands.clear();
    Key(w, key[0].key(), key[0].keyboardModifiers());
    EXPECT_EQ(recorder.commands, std::vector<Command>{command});
    pressed.insert(command);
  }
  // Only recorded commands ever get into pressed, so a difference means that a recorded command's
  // item is gone from the menu or names no key.
  EXPECT_EQ(pressed, recorded) << "each of these items names a key";
  // The window's own: the key "Pripojiť / odpojiť" names connects.
  ASSERT_TRUE(connect_key.has_value());
  Key(w, (*connect_key)[0].key(), (*connect_key)[0].keyboardModifiers());
  EXPECT_TRUE(rig.context().connection.Connected());
}

// The popups as the user sees them, with the keys they name.
TEST(MainWindow, MenuScreenshots) {
  WindowRig rig;
  MainWindow& w = rig.window();
  w.show();
  // A window that is not yet exposed has nothing painted, and a picture taken of it could come out
  // blank.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  const QList<QAction*> popups = w.menuBar()->actions();
  for (const auto& [index, name] :
       {std::pair{0, "menu_file"}, std::pair{1, "menu_edit"}, std::pair{2, "menu_transfer"},
        std::pair{3, "menu_view"}, std::pair{4, "menu_commands"}}) {
    SCOPED_TRACE(name);
    QMenu* menu = popups[index]->menu();
    ASSERT_NE(menu, nullptr);
    // popup() returns at once, unlike exec(), which would hold the test until the menu closed. The
    // menu is therefore waited for below before its picture is taken, and closed before the next
    // one opens.
    menu->popup(w.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    EXPECT_FALSE(testing::SaveScreenshot(*menu, QString::fromLatin1(name)).isEmpty());
    menu->close();
  }
}

// A view switched away from and back to shows the rows it had without laying its list out
// again; once a list changed meanwhile, the switch back shows the change.
TEST(MainWindow, ASwitchBackShowsTheKeptRowsUntilAListChanges) {
  WindowRig rig;
  MainWindow& w = rig.window();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  const ListView& list = w.ListViewWidget();
  ASSERT_EQ(list.Layout().view, ViewKind::kLocalList);
  // The address of the first row tells kept rows from rows laid out again with equal content. The
  // pointer is only compared, never read through, since a new layout may free the memory it points
  // to.
  const ViewRow* laid_out = list.Layout().rows.data();
  const std::size_t rows = list.Layout().rows.size();
  Key(w, Qt::Key_I, Qt::AltModifier);
  ASSERT_EQ(list.Layout().view, ViewKind::kInfo);
  Key(w, Qt::Key_L, Qt::AltModifier);
  EXPECT_EQ(list.Layout().rows.data(), laid_out) << "the kept rows, not a new layout";

  Key(w, Qt::Key_I, Qt::AltModifier);
  // The list is edited while the Info view is current, so nothing on screen changes at this
  // moment. The switch back has to notice by itself that the kept rows are out of date.
  rig.context().session.EditLocalList()->entries.Insert(
      {.index = 9, .number = "0905999999", .name = "Nová", .storage = 0});
  Key(w, Qt::Key_L, Qt::AltModifier);
  EXPECT_GT(list.Layout().rows.size(), rows) << "the new entry is shown";
}

TEST(MainWindow, HelpModeOpensTheHelpInsteadOfTheCommand) {
  Recorder recorder;
  WindowRig rig(recorder.For({Command::kSendSms}));
  MainWindow& w = rig.window();
  w.show();
  Key(w, Qt::Key_F1);
  ASSERT_EQ(rig.opened.size(), 1u) << "F1 alone opens the help";
  EXPECT_TRUE(rig.opened[0].toLocalFile().endsWith(QStringLiteral("/Tavoli.html")));
  EXPECT_FALSE(w.HelpMode());

  // From here on help mode is entered anew before each way out of it, because one use ends it:
  // Esc, a command or a click.
  Key(w, Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_TRUE(w.HelpMode());
  // Qt's override cursor belongs to the whole application, not to this window. Leaving help mode
  // has to take it off again, which the null check after Esc confirms; one left behind would also
  // show in later tests.
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor) << "the help cursor";
  Key(w, Qt::Key_Escape);
  EXPECT_FALSE(w.HelpMode()) << "Esc leaves help mode";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "and the window's own cursor is back";

  Key(w, Qt::Key_F1, Qt::ShiftModifier);
  // Outside help mode this key would reach the recorder. In help mode the command number picks the
  // section of the help instead, so the address opened carries the topic as its fragment.
  Key(w, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(recorder.commands.empty()) << "in help mode a command opens the help";
  ASSERT_EQ(rig.opened.size(), 2u);
  EXPECT_EQ(rig.opened[1].fragment(), HelpTopicOfCommand(Command::kSendSms))
      << "at the command's section";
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
  // F1 in a menu acts on the highlighted item. popup() alone highlights none here, so the first
  // item is made active by hand, as moving the mouse or the arrow keys would do.
  commands->setActiveAction(commands->actions().front());
  QTest::keyClick(commands, Qt::Key_F1);
  ASSERT_EQ(rig.opened.size(), 5u);
  EXPECT_EQ(rig.opened[4].fragment(), QStringLiteral("prikazy"));
  EXPECT_TRUE(recorder.commands.empty());
  EXPECT_FALSE(w.HelpMode());
  EXPECT_FALSE(commands->isVisible());
}

TEST(MainWindow, TheTimerWritesTheStatusFieldsAndReopensTheContactCard) {
  Recorder recorder;
  WindowRig rig(recorder.For({Command::kContactCard}));
  MainWindow& w = rig.window();
  // Text put there beforehand makes the emptying visible; a field that was empty from the start
  // would prove nothing. Tick() is called directly, so the test need not wait for the timer.
  w.StatusBarWidget().SetFieldText(3, QStringLiteral("12/40"));
  w.Tick();
  EXPECT_EQ(w.StatusBarWidget().FieldText(1), StatusDateText(QDate::currentDate()));
  EXPECT_EQ(w.StatusBarWidget().FieldText(3), QString()) << "the progress field is emptied";
  EXPECT_EQ(w.StatusBarWidget().FieldText(4), QString::fromUtf8("Odpojené"));
  EXPECT_EQ(w.StatusBarWidget().FieldText(5), QStringLiteral("Tavoli"));
  w.Tick();
  EXPECT_EQ(recorder.commands, std::vector<Command>{Command::kContactCard})
      << "only the first tick, InfoVisible set";

  // This second window shares the recorder with the first, which has already left one kContactCard
  // in it. With info_visible off its first tick must add none, so the count stays at 1 and does
  // not become 2.
  WindowRig hidden(recorder.For({Command::kContactCard}),
                   [](Settings& s) { s.info_visible = false; });
  hidden.window().Tick();
  EXPECT_EQ(recorder.commands.size(), 1u);
}

// A box or dialog that a handler shows does not stop the clock; the engine's wait does. The
// first tick's contact card waits for the window's own loop.
// The rows with a record, first to last.
std::vector<int> RecordRows(const ListView& list) {
  std::vector<int> rows;
  for (std::size_t r = 0; r < list.Layout().rows.size(); ++r) {
    // A negative record marks a row of the layout that stands for no entry. Such rows take up row
    // numbers, so the first record need not be row 0, and the tests go through this list instead
    // of counting from the top.
    if (list.Layout().rows[r].record >= 0) rows.push_back(static_cast<int>(r));
  }
  return rows;
}

// Three entries in the local list, its view shown anew.
void AddEntries(WindowRig& rig) {
  // The tests read the layout right after this returns, without a refresh of their own, so an edit
  // made through the session has to reach the view by itself.
  auto local = rig.context().session.EditLocalList();
  local->entries.Insert({.index = 1, .number = "0905111111", .name = "Adam", .storage = 0});
  local->entries.Insert({.index = 2, .number = "0905222222", .name = "Bohu\x9A", .storage = 0});
  local->entries.Insert({.index = 3, .number = "0905333333", .name = "Cyril", .storage = 0});
}

// The list's keys select the records one by one; Return and Delete act on the selected one,
// and the letter search selects what it finds.
TEST(MainWindow, TheListKeysMoveTheSelectionThatReturnAndDeleteActOn) {
  std::vector<std::pair<Command, std::string>> acted;
  CommandBindings extra;
  for (Command command : {Command::kEditItem, Command::kDeleteItem}) {
    extra.push_back({command, [&acted, command](WindowServices& w) {
                       // The selection is read when the handler runs, so what is noted is the
                       // entry a real edit or delete would act on. "(none)" marks a command that
                       // came with no entry selected.
                       const ViewSelection& s = w.Context().view.selection;
                       acted.emplace_back(command, s.entry ? s.entry->name : "(none)");
                     }});
  }
  WindowRig rig(std::move(extra));
  MainWindow& w = rig.window();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  AddEntries(rig);
  const ListView& list = w.ListViewWidget();
  const std::vector<int> records = RecordRows(list);
  ASSERT_GE(records.size(), 3u);
  const ViewSelection& selection = rig.context().view.selection;
  const auto selected = [&selection] {
    // The row index means something only while an entry is selected. Without one the result is -1,
    // which equals no row, so a leftover index cannot pass for a selection.
    return selection.entry ? selection.selected_row_index : -1;
  };
  // The moves build on each other, starting with no selection: Down takes the first record, Down
  // the second, Up goes back, End and Home go to the ends. The row -2 stands for "somewhere
  // further down", since the length of a page depends on the height of the window and its rows; -1
  // is already taken by "nothing selected".
  const struct {
    Qt::Key key;
    int row;
  } moves[] = {
      {Qt::Key_Down, records[0]}, {Qt::Key_Down, records[1]},   {Qt::Key_Up, records[0]},
      {Qt::Key_End, records.back()}, {Qt::Key_Home, records[0]}, {Qt::Key_PageDown, -2},
  };
  for (const auto& move : moves) {
    SCOPED_TRACE(QKeySequence(move.key).toString().toStdString());
    Key(w, move.key);
    if (move.row == -2) {
      // Home ran just before and left the selection on records[0], so a later row proves the move.
      EXPECT_GT(selected(), records[0]) << "a page down takes the selection along";
    } else {
      EXPECT_EQ(selected(), move.row);
    }
  }
  // The letter search selects the first entry whose name starts with the letter.
  const QString last_name = list.Model().CellText(records.back(), 2);
  ASSERT_FALSE(last_name.isEmpty());
  const QChar letter = last_name[0].toLower();
  // Keeps the sum below within Key_A to Key_Z. A name that starts with an accented letter or a
  // digit would otherwise turn into some unrelated key.
  ASSERT_TRUE(letter >= u'a' && letter <= u'z');
  // The expected row is worked out here on its own: the first record whose name starts with the
  // letter, in either case. It need not be the last record, which merely supplied the letter.
  int found = -1;
  for (int r : records) {
    if (found < 0 && list.Model().CellText(r, 2).startsWith(letter, Qt::CaseInsensitive)) found = r;
  }
  // Qt numbers the letter keys in alphabetical order, so the distance from 'a' finds the key: for
  // 'c' it is 2, and Key_A + 2 is Key_C.
  Key(w, static_cast<Qt::Key>(Qt::Key_A + (letter.unicode() - u'a')));
  EXPECT_EQ(selected(), found);
  ASSERT_TRUE(selection.entry);
  // A copy, so the comparison at the end does not depend on what the selection holds after the two
  // commands.
  const std::string name = selection.entry->name;
  Key(w, Qt::Key_Return);
  Key(w, Qt::Key_Delete);
  EXPECT_EQ(acted, (std::vector<std::pair<Command, std::string>>{{Command::kEditItem, name},
                                                                  {Command::kDeleteItem, name}}));
}

// A screen reader finds the list as a table of the rows it shows, and the selected row.
TEST(MainWindow, TheListRowsAreReadByAssistiveTechnology) {
  WindowRig rig;
  MainWindow& w = rig.window();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  AddEntries(rig);
  ListView& list = w.ListViewWidget();
  QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&list);
  ASSERT_NE(view, nullptr);
  QAccessibleTableInterface* table = view->tableInterface();
  ASSERT_NE(table, nullptr);
  // The layout's rows are all counted, those without a record too, so row numbers mean the same to
  // a screen reader as to the list.
  const int rows = static_cast<int>(list.Layout().rows.size());
  EXPECT_EQ(table->rowCount(), rows);
  EXPECT_EQ(table->columnCount(), 6);
  const std::vector<int> records = RecordRows(list);
  ASSERT_FALSE(records.empty());
  for (int r : records) {
    SCOPED_TRACE(r);
    const ViewRow& row = list.Layout().rows[static_cast<std::size_t>(r)];
    QAccessibleInterface* name = table->cellAt(r, 2);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(QAccessible::Name), list.Model().CellText(r, 2));
    // Column 0 speaks for the row as a whole: its text must hold the col4 text and the name, while
    // the cell in column 2 gives the name alone. A reader that stops on the first cell thus hears
    // whose row it is.
    QAccessibleInterface* whole = table->cellAt(r, 0);
    ASSERT_NE(whole, nullptr);
    const QString spoken = whole->text(QAccessible::Name);
    EXPECT_TRUE(spoken.contains(row.col4)) << spoken.toStdString();
    EXPECT_TRUE(spoken.contains(list.Model().CellText(r, 2))) << spoken.toStdString();
  }
  Key(w, Qt::Key_Down);
  EXPECT_EQ(table->selectedRowCount(), 1);
  // The accessible table must report the same row that the Down key selected in the list, the
  // first record, and no other.
  EXPECT_EQ(table->selectedRows(), QList<int>{records[0]});
}

TEST(MainWindow, TheClockGoesOnInADialogAndDuringPhoneWorkWhichKeepsItsProgress) {
  Recorder recorder;
  // The pipe plays the phone: the handler waits on the read end, and the byte written from the
  // timer is the answer that ends the wait.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  CommandBindings extra = recorder.For({Command::kContactCard});
  QString in_dialog, in_wait, clock_in_wait;
  extra.push_back({Command::kNewItem, [&](WindowServices& w) {
                     auto& window = static_cast<MainWindow&>(*w.Window());
                     // Set before ShowMessage, because the box is answered while that call is
                     // still running. The hook ticks inside the box's own loop and then presses
                     // OK, which lets the handler go on.
                     WhenModalOpens([&window, &in_dialog](QWidget* box) {
                       window.StatusBarWidget().SetFieldText(3, QStringLiteral("12/40"));
                       window.Tick();
                       in_dialog = window.StatusBarWidget().FieldText(3);
                       box->findChild<QPushButton*>(QStringLiteral("ok"))->click();
                     });
                     w.Context().ui.ShowMessage("Dotaz", "Pokra\xE8ova\x9D?");
                   }});
  extra.push_back({Command::kEditItem, [&](WindowServices& w) {
                     auto& window = static_cast<MainWindow&>(*w.Window());
                     window.StatusBarWidget().SetFieldText(3, QStringLiteral("12/40"));
                     // A text that no clock shows, so anything else read later proves that the
                     // tick rewrote the field.
                     window.StatusBarWidget().SetFieldText(2, QStringLiteral("--:--"));
                     // Fires from the event loop that runs within Yield. It ticks first and writes
                     // to the pipe last, so both fields are read while the wait is still on; the
                     // 5000 ms given to Yield are just an upper limit.
                     QTimer::singleShot(10, &window, [&window, &in_wait, &clock_in_wait, &fds] {
                       window.Tick();
                       in_wait = window.StatusBarWidget().FieldText(3);
                       clock_in_wait = window.StatusBarWidget().FieldText(2);
                       ASSERT_EQ(::write(fds[1], "O", 1), 1);
                     });
                     window.Ui().Yield(fds[0], 5000);
                   }});
  WindowRig rig(std::move(extra));
  MainWindow& w = rig.window();
  w.show();
  w.RunCommand(Command::kNewItem);
  EXPECT_EQ(in_dialog, QString()) << "the tick inside the dialog emptied the progress field";
  EXPECT_TRUE(recorder.commands.empty()) << "the contact card waits for the window's loop";
  w.RunCommand(Command::kEditItem);
  EXPECT_EQ(in_wait, QStringLiteral("12/40")) << "the wait's progress stays";
  EXPECT_NE(clock_in_wait, QStringLiteral("--:--")) << "the clock goes on while the engine waits";
  EXPECT_FALSE(clock_in_wait.isEmpty());
  // Two ticks have already passed, one in the dialog and one in the wait, and neither ran the
  // contact card. This one comes with no handler running, so the postponed card appears now, and
  // once.
  w.Tick();
  EXPECT_EQ(recorder.commands, std::vector<Command>{Command::kContactCard});
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(MainWindow, ANumberBoundTwiceIsNamed) {
  WindowRig rig(
      {{Command::kConnect, [](WindowServices&) {}}, {Command::kSendSms, [](WindowServices&) {}}});
  // The window brings its own handler for kConnect, so the one passed in makes it a duplicate.
  // kSendSms comes from the test alone and is just contained.
  EXPECT_EQ(rig.window().Commands().Duplicates(), std::vector<Command>{Command::kConnect});
  EXPECT_TRUE(rig.window().Commands().Contains(Command::kSendSms));
}

TEST(MainWindow, ExportWritesTheCurrentView) {
  WindowRig rig;
  MainWindow& w = rig.window();
  // Outside the data folder, which is no place a dialog remembers.
  std::filesystem::create_directory(rig.dir().File("exports"));
  const std::string file = rig.dir().File("exports/export.csv");
  QStringList starts;
  std::vector<bool> appends;
  // Stands in for the file dialog and notes what it was offered, so the test can check the
  // starting folder and the append mark of both exports afterwards.
  w.SetFileChooser([&](QWidget*, const FileDialogSetup& setup) -> std::optional<QString> {
    EXPECT_TRUE(setup.save);
    starts.push_back(setup.directory);
    appends.push_back(setup.appends);
    return QString::fromStdString(file);
  });
  // The old content tells the possible results apart: replaced, appended to or left alone. In the
  // Info view it has to be gone, in the calls view it has to stay in front.
  testing::WriteFileBytes(file, "old\r\n");
  w.RunCommand(Command::kShowInfo);
  w.RunCommand(Command::kExport);
  EXPECT_EQ(testing::ReadFileBytes(file), "") << "the Info view leaves the file empty";

  PhoneBookEntry call;
  call.storage = kStorageDC;
  call.index = 1;
  call.number = "0905123456";
  call.number_type = 129;
  // kMake creates the calls list when there is none yet. No phone is connected here to fill it, so
  // this call comes first and the plain one after it can then insert.
  rig.context().session.EditCallsList(Session::Missing::kMake);
  rig.context().session.EditCallsList()->Insert(call);
  testing::WriteFileBytes(file, "old\r\n");
  w.RunCommand(Command::kShowCalls);
  w.RunCommand(Command::kExport);
  EXPECT_EQ(testing::ReadFileBytes(file),
            "old\r\n\"DC\",1,\"0905123456\",\"'0905123456\",\" \",129\r\n")
      << "the calls view appends, with a name found for the number";
  // The first export starts at home, not in the hidden data folder; the next where the last
  // one went, and the folder is kept with the settings.
  EXPECT_EQ(starts,
            (QStringList{QDir::homePath(), QString::fromStdString(rig.dir().File("exports/"))}));
  EXPECT_EQ(rig.context().settings.export_dir, rig.dir().File("exports/"));
  EXPECT_EQ(appends, (std::vector<bool>{false, true})) << "the dialog knows which appends";

  // The folder "missing" is never made, so the file cannot be opened and the export has to end in
  // an error box, not in silence.
  w.SetFileChooser([&](QWidget*, const FileDialogSetup&) -> std::optional<QString> {
    return QString::fromStdString(rig.dir().File("missing/export.csv"));
  });
  WhenModalOpens([](QWidget* box) {
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Chyba"));
    EXPECT_TRUE(static_cast<QMessageBox*>(box)->text().contains(QString::fromUtf8("nie je možné")));
    box->findChild<QPushButton*>(QStringLiteral("ok"))->click();
  });
  w.RunCommand(Command::kExport);
}

TEST(MainWindow, ChangingTheListFileReloadsFromTheChosenFile) {
  WindowRig rig;
  MainWindow& w = rig.window();
  const std::string other = rig.dir().File("other.csv");
  // The fields are storage, index, name, number behind an apostrophe, a blank and the number type,
  // the same line that the shutdown test expects for Jano.
  testing::WriteFileBytes(other, "\"SM\",1,\"Jano\",\"'0905\",\" \",129\r\n");
  std::vector<FileDialogSetup> asked;
  w.SetFileChooser([&](QWidget*, const FileDialogSetup& setup) -> std::optional<QString> {
    asked.push_back(setup);
    return QString::fromStdString(other);
  });
  w.RunCommand(Command::kChangeLocalList);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, QString::fromUtf8("Adresár s tel. zoznamami (TAVOLI.csv)"));
  EXPECT_TRUE(asked[0].may_be_new) << "a list not made yet may be named";
  EXPECT_EQ(rig.context().settings.local_list_path, other);
  // The DBF path is not asked for but follows from the chosen file: same folder and base name, so
  // other.csv gives other.DBF.
  EXPECT_EQ(rig.context().settings.local_dbf_path, rig.dir().File("other.DBF"));
  ASSERT_TRUE(rig.context().session.local_list());
  EXPECT_EQ(rig.context().session.local_list()->entries.size(), 1u);

  // An empty optional is how the chooser reports Cancel. The entry count must stay at 1
  // afterwards.
  w.SetFileChooser([](QWidget*, const FileDialogSetup&) { return std::optional<QString>(); });
  w.RunCommand(Command::kImport);
  EXPECT_EQ(rig.context().session.local_list()->entries.size(), 1u) << "Cancel ends the import";
}

TEST(MainWindow, AHandlerRunsToItsEndBeforeAnyOther) {
  Recorder recorder;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  WindowRig* rig_ptr = nullptr;
  CommandBindings extra = recorder.For({Command::kSendSms});
  // 1131 waits in the engine's wait on a silent descriptor while input arrives.
  extra.push_back({Command::kNewItem, [&](WindowServices& w) {
                     MainWindow& window = static_cast<MainWindow&>(*w.Window());
                     // The timers at 20, 40 and 50 ms all fall within the 300 ms wait below, on a
                     // pipe that gets no byte, so everything they do arrives while the handler is
                     // still running.
                     QTimer::singleShot(20, [&window] {
                       QTest::keyClick(&window.ListViewWidget(), Qt::Key_S, Qt::AltModifier);
                       QTest::keyClick(&window.ListViewWidget(), Qt::Key_S, Qt::ControlModifier);
                       QTest::mouseClick(window.ListViewWidget().viewport(), Qt::LeftButton);
                       // Of the input sent here Esc alone has an effect: it runs no command but is
                       // noted, so that the waiting work can find out that the user wants to stop.
                       QTest::keyClick(&window.ListViewWidget(), Qt::Key_Escape);
                     });
                     // Not just input is held back: a direct RunCommand from a timer is refused
                     // too while the handler waits, and the recorder stays empty.
                     QTimer::singleShot(40, [&window] { window.RunCommand(Command::kSendSms); });
                     // The request is remembered, not carried out. Closing now would shut the
                     // session down under a handler that is still using it.
                     QTimer::singleShot(50, [&window] { window.close(); });
                     window.Ui().Yield(fds[0], 300);
                     EXPECT_TRUE(window.Ui().EscPressed()) << "Esc is noted for BreakPressed";
                     EXPECT_TRUE(window.isVisible()) << "the close waits for the work's end";
                     // A handler may run another command itself.
                     window.RunCommand(Command::kShowPhoneList);
                   }});
  WindowRig rig(std::move(extra));
  rig_ptr = &rig;
  MainWindow& w = rig.window();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.RunCommand(Command::kNewItem);
  EXPECT_EQ(rig.context().view.current_view, ViewKind::kPhoneList)
      << "Alt+S was swallowed; the handler's own Command::kShowPhoneList ran";
  EXPECT_TRUE(recorder.commands.empty()) << "no command ran inside the wait";
  // Needs a running event loop, because the remembered close is carried out after RunCommand has
  // returned. The 2000 ms are a limit, not a delay.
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
      // Returning false passes the event on, so the list still paints; the filter only counts.
      return false;
    }
  } counter;
  counter.count = &paints;
  CommandBindings extra = {{Command::kNewItem, [&](WindowServices& w) {
                              auto& window = static_cast<MainWindow&>(*w.Window());
                              // Starts the count at the wait, so that the paints from showing the
                              // window are left out.
                              paints = 0;
                              // update() merely asks for a paint, which comes when events are next
                              // handled. Nothing else does so before the handler returns, so a
                              // counted paint must have happened within Yield.
                              window.ListViewWidget().viewport()->update();
                              window.Ui().ShowProgress("3/40");
                              window.Ui().Yield(fds[0], 100);
                            }}};
  WindowRig rig(std::move(extra));
  MainWindow& w = rig.window();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.ListViewWidget().viewport()->installEventFilter(&counter);
  w.RunCommand(Command::kNewItem);
  EXPECT_GE(paints, 1) << "the list repainted while the engine waited";
  EXPECT_EQ(w.StatusBarWidget().FieldText(3), QStringLiteral("3/40"));
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(MainWindow, WaitingOnAPhoneThatAnswersEndsAtOnce) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // Written before the wait begins, so Yield finds the descriptor readable from the start and must
  // not miss input that came earlier.
  ASSERT_EQ(::write(fds[1], "OK", 2), 2);
  WindowRig rig;
  QElapsedTimer timer;
  timer.start();
  rig.window().Ui().Yield(fds[0], 5000);
  // The limit lies below the 5000 ms of the wait, so running into the timeout fails the test, and
  // far above a prompt return, so a slow machine does not.
  EXPECT_LT(timer.elapsed(), 4000) << "a readable descriptor ends the wait";
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(MainWindow, ShutdownAsksWhenTheListCannotBeSaved) {
  // Both paths lead into a folder that does not exist, so saving fails for certain. The list must
  // also hold a change, hence the entry below; otherwise there would be nothing to save and
  // nothing to ask.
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
  rig.context().session.EditLocalList()->entries.Insert(entry);

  QString asked;
  WhenModalOpens([&](QWidget* box) {
    asked = box->windowTitle() + QLatin1Char('|') + static_cast<QMessageBox*>(box)->text();
    box->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
  });
  // QWidget::close() returns false when the window turns the close event down. Cancel has to come
  // before anything is torn down: the list is still loaded, and no Tavoli.ini has been written.
  EXPECT_FALSE(w.close()) << "Cancel keeps the window open";
  EXPECT_TRUE(asked.startsWith(QString::fromUtf8("Chyba|Súbor nie je možné vytvoriť")));
  EXPECT_TRUE(asked.contains(QStringLiteral("missing/list.csv")));
  EXPECT_TRUE(asked.endsWith(QLatin1Char('?')));
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(rig.context().session.local_list()) << "nothing was shut down";
  EXPECT_FALSE(std::ifstream(rig.dir().File("Tavoli.ini")).good());

  // Set anew for the second close. OK gives up the list but not the settings, so the session's
  // list is gone and Tavoli.ini exists afterwards.
  WhenModalOpens([](QWidget* box) { box->findChild<QPushButton*>(QStringLiteral("ok"))->click(); });
  EXPECT_TRUE(w.close()) << "closing again asks again; OK closes without saving";
  EXPECT_FALSE(rig.context().session.local_list());
  EXPECT_TRUE(std::ifstream(rig.dir().File("Tavoli.ini")).good()) << "the settings are saved";
}

TEST(MainWindow, ShutdownSavesTheChangedListOnce) {
  WindowRig rig;
  MainWindow& w = rig.window();
  w.show();
  // Differs from the default 640 by 480 in both directions, so the size read back below can only
  // come from the saved settings.
  w.resize(700, 500);
  PhoneBookEntry entry;
  entry.storage = kStorageSM;
  entry.index = 1;
  entry.name = "Jano";
  entry.number = "0905";
  entry.number_type = 129;
  rig.context().session.EditLocalList()->entries.Insert(entry);
  ASSERT_TRUE(w.close());
  EXPECT_EQ(testing::ReadFileBytes(rig.dir().File("TAVOLI.csv")),
            "\"SM\",1,\"Jano\",\"'0905\",\" \",129\r\n");
  Settings saved;
  // The folder has to be set first, as it tells LoadSettings where to read. A fresh Settings
  // object is used so that nothing from the running window can stand in for what was written to
  // disk.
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
  const std::pair<Command, const char*> views[] = {
      {Command::kShowLocalList, "main_window_local_list"},
      {Command::kShowPhoneList, "main_window_phone_list"},
      {Command::kShowCalls, "main_window_calls"},
      {Command::kShowSms, "main_window_sms"},
      {Command::kShowInfo, "main_window_info"},
      {Command::kShowNetworks, "main_window_networks"},
      {Command::kShowCalendar, "main_window_calendar"},
  };
  for (const auto& [command, name] : views) {
    w.RunCommand(command);
    // Lets the paints asked for by the switch take place before the picture is taken.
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
  // Keeps the box's text before pressing OK, since the box may be gone once it is answered. It
  // serves the nested hook as well, so boxes holds the texts in the order shown.
  const auto take = [&](QWidget* box) {
    boxes.push_back(static_cast<QMessageBox*>(box)->text());
    box->findChild<QPushButton*>(QStringLiteral("ok"))->click();
  };
  rig.port().FailOpen(kPortAccessDenied);
  // One command opens two boxes in turn. The hook for the second is set from within the first,
  // after that one has been answered.
  WhenModalOpens([&](QWidget* first) {
    take(first);
    WhenModalOpens(take);
  });
  w.RunCommand(Command::kConnect);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(boxes[0].contains(QStringLiteral("dialout"))) << boxes[0].toStdString();
  EXPECT_TRUE(boxes[1].contains(QStringLiteral("/dev/ttyUSB7"))) << boxes[1].toStdString();
  EXPECT_TRUE(boxes[1].contains(QStringLiteral("--device"))) << boxes[1].toStdString();

  rig.port().FailOpen(kPortUnavailable);
  // A single hook is enough now: the other kind of failure brings the short error alone, so the
  // count goes from 2 to 3 and not to 4.
  WhenModalOpens(take);
  w.RunCommand(Command::kConnect);
  EXPECT_EQ(boxes.size(), 3u) << "the advice comes once a run";
  EXPECT_FALSE(rig.context().connection.Connected());
}

// The export in each view, over the simulated phone's lists: the calls and SMS views append to the
// file, the others replace it, the Info view leaves it empty.
TEST(MainWindow, ExportFromEachViewAppendsOrReplacesAsTheViewSays) {
  struct Row {
    const char* name;
    Command view_command;
    ViewKind view;
    bool appends;
    // The appends mark and this text together decide the checks in the loop: whether the old
    // content stays in front, and what the new part has to contain.
    const char* holds;  // a text the export must hold ("" for the empty Info file)
  } rows[] = {
      {"local list", Command::kShowLocalList, ViewKind::kLocalList, false, "\"SM\",1,\"Jano\""},
      {"phone list", Command::kShowPhoneList, ViewKind::kPhoneList, false, "Zuzka"},
      {"calls", Command::kShowCalls, ViewKind::kCalls, true, "\"DC\""},
      {"messages", Command::kShowSms, ViewKind::kSms, true, "+421907654321"},
      {"networks", Command::kShowNetworks, ViewKind::kNetworks, false, "23002"},
      {"calendar", Command::kShowCalendar, ViewKind::kCalendar, false, "Lieky"},
      {"info", Command::kShowInfo, ViewKind::kInfo, false, ""},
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
  rig.context().session.EditLocalList()->entries.Insert(local);
  const std::string file = rig.dir().File("export.csv");
  w.SetFileChooser([&](QWidget*, const FileDialogSetup&) -> std::optional<QString> {
    return QString::fromStdString(file);
  });
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    w.RunCommand(row.view_command);
    ASSERT_EQ(rig.context().view.current_view, row.view);
    // The local list is filled by hand above and needs no phone. The other views get their data
    // here, so the export does not run on an empty list.
    if (row.view != ViewKind::kLocalList) {
      ASSERT_TRUE(EnsureViewData(rig.context(), row.view));
    }
    // Written anew for each view, so that no export can pass on the text that an earlier one left
    // in the file.
    testing::WriteFileBytes(file, "old\r\n");
    w.RunCommand(Command::kExport);
    const std::string written = testing::ReadFileBytes(file);
    // rfind with position 0 looks at the start of the string alone, so this asks whether the file
    // still begins with the old line. That has to be so exactly in the views that append.
    EXPECT_EQ(written.rfind("old\r\n", 0) == 0, row.appends) << written;
    if (*row.holds == '\0') {
      EXPECT_EQ(written, "");
    } else {
      EXPECT_NE(written.find(row.holds), std::string::npos) << written;
      // "old\r\n" is 5 bytes long, so an appending view must leave more than 5; for a replacing
      // view more than 0 is enough.
      EXPECT_GT(written.size(), row.appends ? 5u : 0u) << written;
    }
  }
}

// The calendar view's export offers iCalendar beside the CSV; a file ending in .ics gets it.
TEST(MainWindow, TheCalendarViewExportsICalendarToAnIcsFile) {
  WindowRig rig;
  MainWindow& w = rig.window();
  w.show();
  ASSERT_TRUE(rig.context().connection.Connect());
  // The ending is in capitals on purpose: the choice between iCalendar and CSV must not depend on
  // its case.
  const std::string file = rig.dir().File("organiser.ICS");
  FileDialogSetup offered;
  w.SetFileChooser([&](QWidget*, const FileDialogSetup& setup) -> std::optional<QString> {
    // A copy of what the dialog was offered, overwritten by each export, so after the second one
    // it shows the phone list's set-up.
    offered = setup;
    return QString::fromStdString(file);
  });
  w.RunCommand(Command::kShowCalendar);
  ASSERT_TRUE(EnsureViewData(rig.context(), ViewKind::kCalendar));
  w.RunCommand(Command::kExport);
  EXPECT_EQ(offered.other_filter_name, QStringLiteral("iCalendar *.ics"));
  const std::string written = testing::ReadFileBytes(file);
  EXPECT_TRUE(written.starts_with("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n")) << written;
  EXPECT_NE(written.find("SUMMARY:Lieky\r\n"), std::string::npos) << written;

  w.RunCommand(Command::kShowPhoneList);  // the other views offer the CSV only
  w.RunCommand(Command::kExport);
  EXPECT_TRUE(offered.other_filter_name.isEmpty());
}

}  // namespace
}  // namespace tavoli

namespace tavoli {
namespace {

// "Zálohovať telefón…" writes an archive that verifies; "Obnoviť z zálohy…" lists what
// changes and writes nothing on Nie; restored into the same phone nothing is added.
TEST(MainWindow, TheTransferMenuBacksUpAndRestoresWithTheChangesListedFirst) {
  WindowRig rig;
  MainWindow& w = rig.window();
  w.show();
  ASSERT_TRUE(rig.context().connection.Connect());
  const std::string file = rig.dir().File("phone.tar");
  w.SetFileChooser([&](QWidget*, const FileDialogSetup&) -> std::optional<QString> {
    return QString::fromStdString(file);
  });
  w.RunCommand(Command::kBackupPhone);
  std::vector<BackupMember> members;
  std::string error;
  // Reading and verifying are separate steps: the first takes the archive apart into its members,
  // the second checks them and returns a text that is empty when nothing is amiss.
  ASSERT_TRUE(ReadBackupFile(file, members, &error)) << error;
  EXPECT_EQ(VerifyBackup(members), "");

  QString asked;
  WhenModalOpens([&](QWidget* box) {
    asked = static_cast<QMessageBox*>(box)->text();
    testing::SaveScreenshot(*box, QStringLiteral("restore_confirmation"));
    // The box lists the changes before anything is written, and "no" ends the restore there; its
    // text is kept first so that it can be checked afterwards.
    box->findChild<QPushButton*>(QStringLiteral("no"))->click();
  });
  w.RunCommand(Command::kRestoreBackup);
  // The phone has not changed since the backup, so the SM list's three entries and the two logos
  // all count as kept, with 0 to add and 0 to replace.
  EXPECT_TRUE(asked.contains(QString::fromUtf8("Zoznam SM: pridať 0, nahradiť 0, ponechať 3\n")))
      << asked.toStdString();
  EXPECT_TRUE(asked.contains(QString::fromUtf8("Logá: pridať 0, nahradiť 0, ponechať 2")))
      << asked.toStdString();
  EXPECT_TRUE(asked.endsWith(QString::fromUtf8("Zapísať tieto zmeny do telefónu?")));

  // The menu holds both items, under "Prenos".
  QMenu* transfer = nullptr;
  for (QAction* action : w.menuBar()->actions()) {
    if (action->text() == QStringLiteral("Prenos")) transfer = action->menu();
  }
  ASSERT_NE(transfer, nullptr);
  QStringList texts;
  // Joining the texts with a bar lets one search check that both items exist, in this order and
  // with nothing between them.
  for (QAction* action : transfer->actions()) texts << action->text();
  EXPECT_TRUE(texts.join(QLatin1Char('|'))
                  .contains(QString::fromUtf8("Zálohovať telefón…|Obnoviť z zálohy…")))
      << texts.join(QLatin1Char('|')).toStdString();
}

}  // namespace
}  // namespace tavoli
