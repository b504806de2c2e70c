// The window the logo and melody windows share: drawn wholly from pictures, with push buttons
// made of pictures, a gallery of 4 x 4 files a page, the list of the phone's positions and a
// "display" that shows the picked file. A subclass adds its items, what a file looks like in
// a cell, and what its buttons do.
#pragma once

#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "app/placed_window.h"
#include "data/settings.h"
#include "session/media_transfer.h"

namespace tavoli {

class WindowServices;
struct AppContext;

// One picture placed in the window; a button when it has an id.
struct PictureItem {
  QString picture;
  QString pressed_picture;
  int x = 0;
  int y = 0;
  int id = 0;
  bool pressed = false;
  QString text;  // a button's tooltip and accessible name
};

class PictureWindow : public QWidget, public PlacedWindow {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 453;
  static constexpr int kClientHeight = 457;
  static constexpr int kGridX = 3;
  static constexpr int kGridY = 154;
  static constexpr int kCellWidth = 112;
  static constexpr int kCellHeight = 76;
  static constexpr int kPageSize = 16;

  PictureWindow(WindowServices& services, MediaKind kind, WindowPlacement& placement);
  ~PictureWindow() override;

  // The window's placement ("LogoOrgX" ..., "MusicOrgX" ...); its size is fixed.
  void RecordPlacement() override;
  void ApplyPlacement() override;

  // The picture of that name from the resources (our own SVG artwork), drawn once.
  static QPixmap Picture(const QString& name);

  const std::vector<GalleryItem>& gallery() const { return gallery_; }
  int page_start() const { return page_start_; }
  const GalleryItem* picked() const;
  int slot() const { return slot_; }
  QComboBox* slot_list() const { return slot_list_; }
  const std::vector<PictureItem>& items() const { return items_; }
  // The folder dialog of 1113 (folder, title, filter); a test sets its own. Returns the
  // chosen file, or empty.
  std::function<QString(const QString&, const QString&, const QString&)> choose_file;

  // What the mouse does, also for a test: the button at the point is pressed (and runs on
  // release), or the gallery cell there becomes the picked one.
  void PressAt(QPoint point);
  void ReleaseMouse();
  // Runs a button's command as its release does.
  void RunButton(int id);

 protected:
  AppContext& context();
  // A button (an `id`) gets `text` as its tooltip and the name a screen reader says.
  void AddItem(const QString& picture, int x, int y, int id = 0, const QString& pressed = {},
               const QString& text = {});
  // Fills the slot list from `first` to `last`, each shown as `first + offset`...
  void FillSlots(int first, int last, int offset);
  // The pictures and buttons both windows share, with `display_picture` beside the display.
  void AddCommonItems(const QString& display_picture);
  // Connects, learns which objects the phone keeps and fills the slot list with the
  // positions of `type`, each shown as the position + `offset`.
  void FillSlotsFromPhone(BinaryObjectType type, int offset);
  // Loads the gallery of `folder` anew: nothing picked, page 0.
  void LoadFolder(const std::string& folder);
  // Adds a file read from the phone to the gallery and picks it.
  void AddAndPick(GalleryItem item);
  void ChooseFolder(std::string& folder, int title_message, int filter_message,
                    const char* pattern);
  void PageBack();
  void PageForward();

  // The subclass's part.
  virtual void Button(int id) = 0;
  virtual void DrawContent(QPainter& painter, const GalleryItem& item, int x, int y) = 0;
  virtual void DrawExtras(QPainter&) {}
  virtual QString EmptyDisplayName() const = 0;
  virtual void PickedChanged() {}

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // A gallery cell's tooltip is its file's whole name.
  bool event(QEvent* event) override;

  WindowServices& services_;
  MediaKind kind_;
  QHash<QString, QImage> logos_;  // the pictures of the gallery's logos, decoded at load

 private:
  void DrawItem(QPainter& painter, const PictureItem& item);
  void DrawCell(QPainter& painter, const GalleryItem* item, int x, int y, const QString& empty);
  void SlotChosen(int index);
  void DecodeLogo(const std::string& path);
  void SetPressed(std::size_t item, bool pressed);
  // The gallery index of the cell at `point`, or -1 where no file is.
  int GalleryIndexAt(QPoint point) const;

  WindowPlacement& placement_;
  std::vector<PictureItem> items_;
  std::vector<GalleryItem> gallery_;
  int page_start_ = 0;
  std::optional<std::string> picked_path_;
  int slot_ = 0;
  int pressed_ = -1;
  QComboBox* slot_list_;
};

}  // namespace tavoli
