// The row of picture buttons along the top of the main window. A click on a button asks for
// its command, as the menu item would; resting the pointer on a button shows its mini help
// at once, in a box below the button.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "app/bars/bar_tables.h"
#include "app/bars/mini_help_box.h"
#include "texts/command.h"

namespace tavoli {

class ToolBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 32;
  static constexpr int kPictureSize = 20;

  // Idle: no box and no pressed button; box shown: the bar follows the pointer from button
  // to button; button pressed: between a button-down on a button and the button-up.
  enum class MouseState { kIdle, kBoxShown, kButtonPressed };

  ToolBar(const BarTables& tables, QWidget* parent);
  ~ToolBar() override;

  // Where the mini help texts come from (by command; an empty text shows no box). Until set,
  // MiniHelpText(command, false).
  void SetMiniHelpSource(std::function<QString(Command command)> source);
  // In help mode a click on the bar asks for help instead of pressing a button.
  void SetHelpMode(bool on);

  MouseState State() const;
  // The box shown now, or null.
  MiniHelpBox* ShownBox() const { return box_; }
  // The rectangle of the (first) button with that command, both corners included as it is
  // drawn; an empty rectangle when there is none.
  QRect ButtonRect(Command command) const;
  bool IsSunken(Command command) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // A click on a button: its command, for the main window's command map. The bar has
  // settled its own state before it emits, so a handler may open a dialog or wait for the
  // phone in a nested event loop.
  void CommandRequested(Command command);
  void HelpRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  struct Item {
    bool gap = false;
    // The button's command; none when the table names a number that is no command.
    std::optional<Command> command;
    int left = 0, top = 0;  // a button covers left..left + 24, top..top + 24
    int width = 0;          // what the item advances the row by
    QPixmap picture;
    bool sunken = false;
    bool Hit(QPoint point) const;
  };

  int ButtonAt(QPoint point) const;
  void SetSunken(int index, bool sunken);
  void DestroyBox();
  void ShowBoxFor(int index, const QString& text);
  void Hover(QPoint point);
  void DrawButton(QPainter& painter, const Item& item) const;

  std::vector<Item> items_;
  int natural_width_ = 0;
  int pressed_ = -1;
  int dismissed_ = -1;
  QPointer<MiniHelpBox> box_;
  QPixmap ground_;  // the computer-and-phone picture at the right end
  std::function<QString(Command)> mini_help_;
  bool help_mode_ = false;
};

}  // namespace tavoli
