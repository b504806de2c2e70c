// What the right-click menu of the list view offers, as data: the front end builds its menu
// from these items and sends the chosen item's command to the main window.
#pragma once

#include <string_view>
#include <vector>

#include "texts/command.h"
#include "texts/view_kind.h"

namespace tavoli {

struct MenuItem {
  std::string_view text;  // cp1250; empty for a separator
  Command command{};      // the command sent when chosen; none for a separator
  bool grayed = false;    // shown but not selectable

  bool IsSeparator() const { return text.empty(); }
  friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

// Returns the right-click menu of `view`, top to bottom. The items that act on the selected
// item (call, edit, delete) are grayed when `item_selected` is false. The Info view has no
// menu (an empty list); the calls view offers no "Vymazať položku" and the networks view no
// "Zavolať na vybrané číslo".
std::vector<MenuItem> ContextMenuItems(ViewKind view, bool item_selected);

}  // namespace tavoli
