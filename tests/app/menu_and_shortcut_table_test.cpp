#include <gtest/gtest.h>

#include <QMenuBar>

#include "app/menu_table.h"
#include "app/shortcut_table.h"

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
// ...", so the separator after 1141 stands after them.
TEST(MenuTable, SeparatorsStandAfterTheirCommands) {
  std::vector<int> before;
  int last = 0;
  for (const MenuRow& row : MenuCommands()) {
    if (row.kind == MenuRow::Kind::kItem) last = row.command;
    if (row.kind == MenuRow::Kind::kSeparator) before.push_back(last);
  }
  EXPECT_EQ(before, (std::vector<int>{1152, 1147, 1001, 1133, 1107, 1105, 1135, 1142, 1126, 2010}));
}

TEST(MenuTable, TextsKeepTheirBlanksAndMnemonics) {
  std::map<int, std::string> text;
  for (const MenuRow& row : MenuCommands()) {
    if (row.kind == MenuRow::Kind::kItem) text[row.command] = std::string(row.text);
  }
  EXPECT_EQ(text[1106], "&Pripojiť / odpojiť         Ctrl+P");
  EXPECT_EQ(text[1134], "Presmerovanie              Ctrl+P");
  EXPECT_EQ(text[901], "O&bsah\tF1");
  EXPECT_EQ(text[24340], "&Konec                        Alt+X");
  EXPECT_EQ(text[1107], "&Znovu načítať údaje                   Alt+O");
  EXPECT_EQ(text[1141], "Export ...");
  EXPECT_EQ(text.size(), 55u) << "every command of the menu, the two vCard rows included";

  QMenuBar bar;
  std::vector<int> sent;
  QAction* contacts = BuildMenu(bar, [&](int command) { sent.push_back(command); });
  ASSERT_NE(contacts, nullptr);
  EXPECT_TRUE(contacts->isCheckable()) << "Kontakty carries the one check mark";
  contacts->trigger();
  EXPECT_EQ(sent, std::vector<int>{1149});
}

TEST(ShortcutTable, KeysGiveTheirCommands) {
  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::optional<int> command;
  };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, alt = Qt::AltModifier,
                              none = Qt::NoModifier;
  const Case cases[] = {
      {"Ctrl+C connects (the menu says Ctrl+P)", Qt::Key_C, ctrl, 1106},
      {"Ctrl+P is no accelerator", Qt::Key_P, ctrl, std::nullopt},
      {"Ctrl+F forwards", Qt::Key_F, ctrl, 1134},
      {"Enter is character 13, Ctrl+M", Qt::Key_Return, none, 1116},
      {"keypad Enter too", Qt::Key_Enter, Qt::KeypadModifier, 1116},
      {"Ctrl+Shift+M is still character 13", Qt::Key_M, ctrl | Qt::ShiftModifier, 1116},
      {"Alt+S shows the messages", Qt::Key_S, alt, 1102},
      {"Alt+O the calendar", Qt::Key_O, alt, 1135},
      {"Alt+X ends", Qt::Key_X, alt, 24340},
      {"F2 sends the phonebook", Qt::Key_F2, none, 1137},
      {"Ctrl+F2 the calendar", Qt::Key_F2, ctrl, 1136},
      {"Shift+F2 nothing", Qt::Key_F2, Qt::ShiftModifier, std::nullopt},
      {"Insert", Qt::Key_Insert, none, 1131},
      {"Delete", Qt::Key_Delete, none, 1133},
      {"Ctrl+E", Qt::Key_E, ctrl, 1132},
      {"Up", Qt::Key_Up, none, 1006},
      {"keypad Down", Qt::Key_Down, Qt::KeypadModifier, 1007},
      {"Left", Qt::Key_Left, none, 1008},
      {"Right", Qt::Key_Right, none, 1009},
      {"PageUp", Qt::Key_PageUp, none, 1011},
      {"PageDown", Qt::Key_PageDown, none, 1010},
      {"Ctrl+Left", Qt::Key_Left, ctrl, 1012},
      {"Ctrl+Right", Qt::Key_Right, ctrl, 1013},
      {"Home", Qt::Key_Home, none, 1015},
      {"Ctrl+Home", Qt::Key_Home, ctrl, 1015},
      {"End", Qt::Key_End, none, 1016},
      {"Ctrl+End", Qt::Key_End, ctrl, 1016},
      {"a plain letter is the list's letter search", Qt::Key_S, none, std::nullopt},
      {"Alt+P nothing", Qt::Key_P, alt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortcutCommand(c.key, c.modifiers), c.command) << c.name;
  }
  EXPECT_EQ(CharacterCode(Qt::Key_A, Qt::ControlModifier), 1);
  EXPECT_EQ(CharacterCode(Qt::Key_Z, Qt::ControlModifier), 26);
  EXPECT_EQ(CharacterCode(Qt::Key_Tab, Qt::NoModifier), 9);
  EXPECT_EQ(CharacterCode(Qt::Key_A, Qt::NoModifier), 0);
}

}  // namespace
}  // namespace tavoli
