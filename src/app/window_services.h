// What a command handler that lives outside the main window (the dialogs, the logo and
// melody windows, the BTS log) works with: the application context, a parent for its
// windows, and a way to have the views repaint. The main window implements it.
#pragma once

#include <functional>
#include <vector>

#include "texts/command.h"

class QWidget;

namespace tavoli {

struct AppContext;

class WindowServices {
 public:
  virtual ~WindowServices() = default;
  virtual AppContext& Context() = 0;
  // The main window, parent of every dialog.
  virtual QWidget* Window() = 0;
  // The current view's data or selection changed: lay the rows out again and repaint.
  virtual void RefreshView() = 0;
  // Sends another command through the command map, as a menu item would.
  virtual void RunCommand(Command command) = 0;
  // The placements of the main window and of each open window of its own: recorded into the
  // settings before they are saved under the old profile, applied after the new profile's
  // settings are loaded.
  virtual void SaveWindowPlacements() {}
  virtual void RestoreWindowPlacements() {}
};

// One entry of the command map: a command (menu, accelerator, toolbar, right-click menu,
// column header) and what it does.
struct CommandBinding {
  Command command;
  std::function<void(WindowServices&)> handler;
};
using CommandBindings = std::vector<CommandBinding>;

}  // namespace tavoli
