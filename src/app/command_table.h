// The main window's commands as one table: a row per command with what the menu shows, the
// keys that issue it, the toolbar's mini help and whether it needs the phone. The menu, the
// accelerators, the toolbar's buttons and their mini help are all made from these rows; the
// handlers are bound to the same `Command` values by the command map.
//
//   QString text = MenuItemText(*FindCommandRow(Command::kConnect));  // "...   Ctrl+C"
//   std::optional<Command> c = ShortcutCommand(Qt::Key_Return, {});   // Command::kEditItem
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <optional>
#include <span>
#include <string_view>

#include "texts/command.h"

namespace tavoli {

struct CommandRow {
  Command id;
  // The menu item's text (UTF-8, "&" mnemonic) without its key; empty for a command that no
  // menu item issues.
  std::string_view menu_text;
  // What stands between the text and the key's name in the menu: the blanks that line up
  // the key column in the proportional menu font, or a tab.
  std::string_view key_gap;
  // The keys that issue the command; the menu names the first.
  QList<QKeySequence> keys;
  // The message number of the toolbar's mini help; 0 for none.
  int mini_help = 0;
  // The command works with the phone: it waits while another window's phone work is in
  // flight.
  bool needs_phone = true;
};

std::span<const CommandRow> CommandRows();
const CommandRow* FindCommandRow(Command command);
// The command a toolbar table names by its number, if it is one.
std::optional<Command> CommandFromNumber(int number);

// A key as the menus and the help page name it: "Ctrl+C", "Alt+O", "Insert", "F2".
QString KeyLabel(const QKeySequence& key);
// The menu item of `row`: its text, and when it has a key the gap and the key's name.
QString MenuItemText(const CommandRow& row);

// The command that `key` pressed with `modifiers` issues, if any. Keypad keys count as the
// keys they stand for; Ctrl+Shift+letter as Ctrl+letter.
std::optional<Command> ShortcutCommand(int key, Qt::KeyboardModifiers modifiers);

// The mini help of a toolbar command, or an empty text when `mini_help_off` is set or the
// command has none.
QString MiniHelpText(Command command, bool mini_help_off);

}  // namespace tavoli
