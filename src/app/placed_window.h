// A window of the main window's own (the contact card, the logo and melody windows) that keeps
// its placement in the settings. While it is open, the main window asks it for its placement
// before the settings are written (the end of the run, a profile switch) and has it take the
// new profile's placement after one.
#pragma once

namespace tavoli {

class PlacedWindow {
 public:
  // Writes the window's position and size into its placement of the settings.
  virtual void RecordPlacement() = 0;
  // Moves (and where it may be sized, sizes) the window to that placement.
  virtual void ApplyPlacement() = 0;

 protected:
  ~PlacedWindow() = default;
};

}  // namespace tavoli
