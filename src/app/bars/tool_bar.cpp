/*
 * Lays the table's buttons and gaps out from left to right, paints them, and turns mouse events
 * into button states, name boxes and command signals. pressed_, box_ and dismissed_ carry the
 * state from one event to the next. A press stores its button, moves then raise or sink only that
 * one, and the release emits its command if the pointer is still on it. With no button held, moves
 * go to Hover, which creates, replaces or removes the box.
 */
#include "app/bars/tool_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "app/bars/bar_drawing.h"
#include "app/bars/bar_pictures.h"
#include "app/command_table.h"
#include "app/bars/mini_help_box.h"

namespace tavoli {
namespace {

// A button is its picture with a 2-pixel frame on each side.
constexpr int kButtonSize = ToolBar::kPictureSize + 4;
// The first item's corner, and what the bar adds around its items.
constexpr int kOrigin = 2;
constexpr int kMargin = 8;
// "ZEM" hangs from row 1, its right edge 3 pixels in from the bar's right edge.
constexpr int kGroundInset = 53;

}  // namespace

// The far edges are excluded although DrawButton paints the frame there: touching buttons share
// that column, and it counts for the right-hand one, so a point hits one button at most.
bool ToolBar::Item::Hit(QPoint point) const {
  return !gap && point.x() >= left && point.x() < left + kButtonSize && point.y() >= top &&
         point.y() < top + kButtonSize;
}

ToolBar::ToolBar(const BarTables& tables, QWidget* parent)
    : QWidget(parent), ground_(LoadGroundPicture()) {
  setObjectName(QStringLiteral("Toolbar_1"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(kHeight);
  mini_help_ = [](Command command) { return MiniHelpText(command, false); };

  int x = kOrigin;
  for (const ToolBarItemSpec& row : tables.tool_bar) {
    Item item;
    item.left = x;
    item.top = kOrigin;
    if (row.IsGap()) {
      item.gap = true;
      item.width = row.command;
    } else {
      // When this is empty, the button is still drawn and still sinks under a press, but Hover
      // shows no box for it and its release emits nothing.
      item.command = CommandFromNumber(row.command);
      item.width = kButtonSize;
      item.picture = LoadBarPicture(row.picture);
    }
    x += item.width;
    items_.push_back(std::move(item));
  }
  natural_width_ = x + kMargin;
}

// In a window the box is the window's child, not the bar's, so it would outlive the bar if it were
// not deleted here.
ToolBar::~ToolBar() { DestroyBox(); }

void ToolBar::SetMiniHelpSource(std::function<QString(Command)> source) {
  mini_help_ = std::move(source);
  // A box on show still holds the old source's text; the next move over a button asks the new
  // source.
  DestroyBox();
}

void ToolBar::SetHelpMode(bool on) { help_mode_ = on; }

ToolBar::MouseState ToolBar::State() const {
  if (pressed_ >= 0) return MouseState::kButtonPressed;
  if (box_ != nullptr) return MouseState::kBoxShown;
  return MouseState::kIdle;
}

QRect ToolBar::ButtonRect(Command command) const {
  for (const Item& item : items_) {
    if (!item.gap && item.command == command) {
      // One pixel more than kButtonSize each way, because the frame's right column and bottom row
      // lie at left and top + kButtonSize. SetSunken repaints the same area.
      return QRect(item.left, item.top, kButtonSize + 1, kButtonSize + 1);
    }
  }
  return {};
}

bool ToolBar::IsSunken(Command command) const {
  for (const Item& item : items_) {
    if (!item.gap && item.command == command) return item.sunken;
  }
  return false;
}

QSize ToolBar::sizeHint() const { return QSize(natural_width_, kHeight); }
QSize ToolBar::minimumSizeHint() const { return QSize(0, kHeight); }

int ToolBar::ButtonAt(QPoint point) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].Hit(point)) return static_cast<int>(i);
  }
  return -1;
}

void ToolBar::SetSunken(int index, bool sunken) {
  Item& item = items_[index];
  if (item.sunken == sunken) return;
  item.sunken = sunken;
  update(item.left, item.top, kButtonSize + 1, kButtonSize + 1);
}

void ToolBar::DestroyBox() {
  if (box_ != nullptr) delete box_.data();
}

void ToolBar::ShowBoxFor(int index, const QString& text) {
  const Item& item = items_[index];
  // The box belongs to the main window, so it can reach below the bar; without one (a bar
  // on its own) the bar itself holds it.
  QWidget* window = parentWidget() != nullptr ? parentWidget() : this;
  // The button's frame ends on row top + kButtonSize, so the + 2 leaves one row free between
  // button and box.
  const QPoint corner = mapTo(window, QPoint(item.left, item.top + kButtonSize + 2));
  box_ = new MiniHelpBox(text, corner, window);
}

void ToolBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), bars::kFace);
  // Painted before the buttons, so that on a narrow bar they cover the picture and not the
  // reverse; the outline comes last and stays on top of both.
  painter.drawPixmap(width() - kGroundInset, 1, ground_);
  for (const Item& item : items_) {
    if (!item.gap) DrawButton(painter, item);
  }
  bars::BarOutline(painter, width(), height());
}

void ToolBar::DrawButton(QPainter& painter, const Item& item) const {
  const int l = item.left, t = item.top, r = item.left + kButtonSize, b = item.top + kButtonSize;
  bars::FramedRectangle(painter, bars::kDark, bars::kFace, l, t, r, b);
  if (!item.sunken) {
    bars::Line(painter, bars::kLight, l + 1, b - 1, l + 1, t + 1);
    bars::Line(painter, bars::kLight, l + 1, t + 1, r - 1, t + 1);
    bars::Line(painter, bars::kShadow, r - 1, t + 1, r - 1, b - 1);
    bars::Line(painter, bars::kShadow, r - 1, b - 1, l + 1, b - 1);
    painter.drawPixmap(l + 2, t + 2, item.picture);
  } else {
    bars::Line(painter, bars::kShadow, l + 1, b - 1, l + 1, t + 1);
    bars::Line(painter, bars::kShadow, l + 1, t + 1, r, t + 1);
    // One pixel further right and down than when raised, so the picture moves with the press.
    painter.drawPixmap(l + 3, t + 3, item.picture);
  }
}

void ToolBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Returning before pressed_ is set means that the release that follows finds no held button and
  // emits no command.
  if (help_mode_) {
    emit HelpRequested();
    return;
  }
  const int index = ButtonAt(event->position().toPoint());
  if (index < 0) return;
  pressed_ = index;
  if (box_ != nullptr) {
    DestroyBox();
    // Set only when a box was showing: it keeps Hover from bringing that box straight back when
    // the pointer moves on this button after the release.
    dismissed_ = index;
  }
  // Qt keeps the pointer with the bar from here to the button-up.
  SetSunken(index, true);
}

void ToolBar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (pressed_ >= 0) {
    // Dragging off the held button raises it and coming back sinks it again; other buttons do not
    // react and no box appears meanwhile.
    SetSunken(pressed_, items_[pressed_].Hit(point));
    return;
  }
  Hover(point);
}

void ToolBar::Hover(QPoint point) {
  const int index = ButtonAt(point);
  if (index < 0) {
    DestroyBox();
    dismissed_ = -1;
    return;
  }
  // Cut to the length MiniHelpBox keeps, or a longer text would never equal the box's own below
  // and the box would be rebuilt at every move.
  const QString text = mini_help_ && items_[index].command
                           ? mini_help_(*items_[index].command).left(MiniHelpBox::kMaxText)
                           : QString();
  // dismissed_ counts only while no box is up: sliding over from a neighbour whose box shows
  // replaces that box, even on a button whose own box a press had closed.
  if (box_ != nullptr) {
    if (box_->Text() == text) return;
    DestroyBox();
    if (text.isEmpty()) return;
  } else if (text.isEmpty() || index == dismissed_) {
    return;
  }
  ShowBoxFor(index, text);
}

void ToolBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || pressed_ < 0) return;
  const int index = pressed_;
  // Cleared, and the button raised, before the signal goes out, so a slot that runs at once finds
  // the bar with nothing held. A release away from the button ends the press without a command.
  pressed_ = -1;
  SetSunken(index, false);
  if (items_[index].Hit(event->position().toPoint()) && items_[index].command) {
    emit CommandRequested(*items_[index].command);
  }
}

void ToolBar::leaveEvent(QEvent*) {
  // The pointer left the bar: as a move onto no button (a held button keeps its own state
  // until the button-up).
  if (pressed_ < 0) Hover(QPoint(-1, -1));
}

}  // namespace tavoli
