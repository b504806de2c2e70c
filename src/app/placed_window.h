// A window of the main window's own (the contact card, the logo and melody windows) that keeps
// its placement in the settings. While it is open, the main window asks it for its placement
// before the settings are written (the end of the run, a profile switch) and has it take the
// new profile's placement after one.
#pragma once

#include <QPoint>
#include <QRect>

namespace tavoli {

// Returns where the frame of a window stands in its normal state: its own corner when it is
// normal, otherwise the corner of its normal client area less the frame's margins (the title
// bar and the border, read from the frame it has now). `frame` and `client` are the window's
// frameGeometry and geometry now. A maximised window 100,80 with a 20-pixel title bar has
// its normal client area at 101,100: the frame's corner is 100,80, not 101,100, or the window
// creeps down by a title bar at every start.
inline QPoint NormalFrameCorner(const QRect& frame, const QRect& client, const QRect& normal_client,
                                bool normal) {
  if (normal) return frame.topLeft();
  return normal_client.topLeft() - (client.topLeft() - frame.topLeft());
}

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
