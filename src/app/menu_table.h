// The menu "MenuCommands" as data: every popup, item, separator and sub-popup of the main
// window's menu, in order. An item is a command: its text and the key it names come from the
// command table (command_table.h), so a menu item names the key that issues it. The keys
// are the window's accelerators, not the menu items'.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "texts/command.h"

class QMenuBar;
class QMenu;
class QAction;

namespace tavoli {

struct MenuRow {
  enum class Kind { kPopup, kItem, kSeparator, kEnd };
  Kind kind;
  std::string_view text;  // popups: the title (UTF-8); empty for the others
  Command command{};      // items only
};

// The whole menu: a kPopup opens a popup (or a sub-popup inside one), kEnd closes it.
std::span<const MenuRow> MenuCommands();

// Fills `bar` from the table; each item's action, when triggered, calls `on_command` with its
// command (the action's data is the command's number). Returns the action of
// Command::kContactCard ("Kontakty", the one item with a check mark) so the window can check
// it while the contact card is open.
QAction* BuildMenu(QMenuBar& bar, const std::function<void(Command command)>& on_command);

}  // namespace tavoli
