// The logo window (command 1125): the operator logos of the folder BmpDir as a gallery, and
// reading, sending and deleting the logos of the phone's positions.
#pragma once

#include "dialogs/picture_window.h"

namespace tavoli {

class LogoWindow : public PictureWindow {
  Q_OBJECT

 public:
  // Connects, asks the phone for its logo positions and loads the gallery of BmpDir.
  explicit LogoWindow(WindowServices& services);

 protected:
  void Button(int id) override;
  void DrawContent(QPainter& painter, const GalleryItem& item, int x, int y) override;
  QString EmptyDisplayName() const override;
};

}  // namespace tavoli
