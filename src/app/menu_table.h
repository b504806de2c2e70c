// The menu "MenuCommands" as data: every popup, item, separator and sub-popup of the main
// window's menu, in order, with its text exactly as shown (blanks that line up the shortcut
// column and "&" mnemonics kept). The shortcut texts are part of the item texts; the keys
// themselves live in the accelerator table (shortcut_table.h), not on the menu items.
#pragma once

#include <functional>
#include <span>
#include <string_view>

class QMenuBar;
class QMenu;
class QAction;

namespace tavoli {

struct MenuRow {
  enum class Kind { kPopup, kItem, kSeparator, kEnd };
  Kind kind;
  std::string_view text;  // UTF-8; empty for separators and ends
  int command = 0;        // items only
};

// The whole menu: a kPopup opens a popup (or a sub-popup inside one), kEnd closes it.
std::span<const MenuRow> MenuCommands();

// Fills `bar` from the table; each item's action, when triggered, calls `on_command` with its
// command number. Returns the action of command 1149 ("Kontakty", the one item with a check
// mark) so the window can check it while the contact card is open.
QAction* BuildMenu(QMenuBar& bar, const std::function<void(int command)>& on_command);

}  // namespace tavoli
