#include <gtest/gtest.h>

#include <QMenuBar>
#include <map>
#include <set>

#include "app/command_table.h"
#include "app/menu_table.h"

namespace tavoli {
namespace {

TEST(MenuTable, PopupsInOrderWithTheirTitles) {
  std::vector<std::string> top;
  int depth = 0;
  for (const MenuRow& row : MenuCommands()) {
    if (row.kind == MenuRow::Kind::kPopup) {
      if (depth == 0) top.emplace_back(row.text);
      ++depth;
    }
    if (row.kind == MenuRow::Kind::kEnd) --depth;
    ASSERT_GE(depth, 0);
  }
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(top, (std::vector<std::string>{"&Súbor", "Úpr&avy", "Prenos", "&Zobraziť", "Príkazy",
                                           "Nas&tavenia", "&Pomocník"}));
}

// The command before each separator, popup by popup: the vCard rows of ours follow "Export
// ...", so the separator after it stands after them.
TEST(MenuTable, SeparatorsStandAfterTheirCommands) {
  std::vector<Command> before;
  Command last{};
  for (const MenuRow& row : MenuCommands()) {
    if (row.kind == MenuRow::Kind::kItem) last = row.command;
    if (row.kind == MenuRow::Kind::kSeparator) before.push_back(last);
  }
  using C = Command;
  EXPECT_EQ(before, (std::vector<Command>{C::kExportVCard, C::kDeleteProfile, C::kPrinterSetup,
                                          C::kDeleteItem, C::kReload, C::kSendPreferredOperators,
                                          C::kShowCalls, C::kShowCalendar, C::kClearDialledNumbers,
                                          C::kSyncClock, C::kColourMessage}));
}

// The items keep the menu's blanks and mnemonics; the key they name is the one that issues
// them.
TEST(MenuTable, TextsKeepTheirBlanksAndNameTheirKeys) {
  QMenuBar bar;
  std::vector<Command> sent;
  QAction* contacts = BuildMenu(bar, [&](Command command) { sent.push_back(command); });
  std::map<Command, std::string> text;
  for (QAction* action : bar.findChildren<QAction*>()) {
    if (action->menu() || action->isSeparator() || !action->data().isValid()) continue;
    text[static_cast<Command>(action->data().toInt())] = action->text().toStdString();
  }
  EXPECT_EQ(text[Command::kConnect], "&Pripojiť / odpojiť         Ctrl+C");
  EXPECT_EQ(text[Command::kForwarding], "Presmerovanie              Ctrl+F");
  EXPECT_EQ(text[Command::kHelpContents], "O&bsah\tF1");
  EXPECT_EQ(text[Command::kExit], "&Konec                        Alt+X");
  EXPECT_EQ(text[Command::kReload], "&Znovu načítať údaje") << "no key reloads";
  EXPECT_EQ(text[Command::kShowCalendar], "Termíny                             Alt+O");
  EXPECT_EQ(text[Command::kNewItem], "Nová položka             Insert");
  EXPECT_EQ(text[Command::kDeleteItem], "Vymazať položku          Delete");
  EXPECT_EQ(text[Command::kSendCalendar], "Odoslať kalendár                     Ctrl+F2");
  EXPECT_EQ(text[Command::kExport], "Export ...");
  EXPECT_EQ(text[Command::kBackupPhone], "Zálohovať telefón…");
  EXPECT_EQ(text.size(), 57u)
      << "every command of the menu, the two vCard and the two backup rows included";

  ASSERT_NE(contacts, nullptr);
  EXPECT_TRUE(contacts->isCheckable()) << "Kontakty carries the one check mark";
  contacts->trigger();
  EXPECT_EQ(sent, std::vector<Command>{Command::kContactCard});
}

// Every key of the table issues one command only, and the toolbar's numbers find their rows.
TEST(CommandTable, EachKeyAndNumberBelongsToOneCommand) {
  std::map<int, Command> keys;
  std::set<Command> ids;
  for (const CommandRow& row : CommandRows()) {
    EXPECT_TRUE(ids.insert(row.id).second) << CommandNumber(row.id) << " has two rows";
    EXPECT_EQ(CommandFromNumber(CommandNumber(row.id)), row.id);
    for (const QKeySequence& key : row.keys) {
      ASSERT_EQ(key.count(), 1);
      const auto [at, added] = keys.emplace(key[0].toCombined(), row.id);
      EXPECT_TRUE(added) << KeyLabel(key).toStdString() << " issues two commands";
    }
  }
  EXPECT_EQ(CommandFromNumber(0), std::nullopt);
  EXPECT_EQ(CommandFromNumber(1117), std::nullopt) << "a melody window button, no window command";
}

TEST(ShortcutTable, KeysGiveTheirCommands) {
  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::optional<Command> command;
  };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, alt = Qt::AltModifier,
                              none = Qt::NoModifier;
  const Case cases[] = {
      {"Ctrl+C connects", Qt::Key_C, ctrl, Command::kConnect},
      {"Ctrl+P is no accelerator", Qt::Key_P, ctrl, std::nullopt},
      {"Ctrl+F forwards", Qt::Key_F, ctrl, Command::kForwarding},
      {"Return edits, as in any list", Qt::Key_Return, none, Command::kEditItem},
      {"keypad Enter too", Qt::Key_Enter, Qt::KeypadModifier, Command::kEditItem},
      {"Ctrl+M opens the melodies", Qt::Key_M, ctrl, Command::kMelodies},
      {"Ctrl+Shift+M as Ctrl+M", Qt::Key_M, ctrl | Qt::ShiftModifier, Command::kMelodies},
      {"Alt+S shows the messages", Qt::Key_S, alt, Command::kShowSms},
      {"Alt+O the calendar", Qt::Key_O, alt, Command::kShowCalendar},
      {"Alt+X ends", Qt::Key_X, alt, Command::kExit},
      {"F2 sends the phonebook", Qt::Key_F2, none, Command::kSendPhoneList},
      {"Ctrl+F2 the calendar", Qt::Key_F2, ctrl, Command::kSendCalendar},
      {"Shift+F2 nothing", Qt::Key_F2, Qt::ShiftModifier, std::nullopt},
      {"Insert", Qt::Key_Insert, none, Command::kNewItem},
      {"Delete", Qt::Key_Delete, none, Command::kDeleteItem},
      {"Ctrl+E", Qt::Key_E, ctrl, Command::kEditItem},
      {"Up", Qt::Key_Up, none, Command::kLineUp},
      {"keypad Down", Qt::Key_Down, Qt::KeypadModifier, Command::kLineDown},
      {"Left", Qt::Key_Left, none, Command::kColumnLeft},
      {"Right", Qt::Key_Right, none, Command::kColumnRight},
      {"PageUp", Qt::Key_PageUp, none, Command::kPageUp},
      {"PageDown", Qt::Key_PageDown, none, Command::kPageDown},
      {"Ctrl+Left", Qt::Key_Left, ctrl, Command::kFarLeft},
      {"Ctrl+Right", Qt::Key_Right, ctrl, Command::kFarRight},
      {"Home", Qt::Key_Home, none, Command::kListTop},
      {"Ctrl+Home", Qt::Key_Home, ctrl, Command::kListTop},
      {"End", Qt::Key_End, none, Command::kListBottom},
      {"Ctrl+End", Qt::Key_End, ctrl, Command::kListBottom},
      {"a plain letter is the list's letter search", Qt::Key_S, none, std::nullopt},
      {"Alt+P nothing", Qt::Key_P, alt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortcutCommand(c.key, c.modifiers), c.command) << c.name;
  }
}

}  // namespace
}  // namespace tavoli
