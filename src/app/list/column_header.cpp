/*
 * Paints the header strip and turns mouse input on it into new column borders or a new sort
 * column. The sections lie edge to edge: position k is both the right border of section k and the
 * left border of section k + 1. Mouse moves work out which border is under the pointer; a press
 * then starts dragging that border or, away from the borders, presses a button; later moves shift
 * the border until the release ends the drag.
 */
#include "app/list/column_header.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "app/bars/bar_drawing.h"

namespace tavoli {
namespace {

// Rows of the sections.
constexpr int kTop = 3;
constexpr int kBottom = 12;
// The last section reaches past any window; it is drawn as ending at this column.
constexpr int kFarRight = 30000;
// Where the last section's sort mark stands, from its left edge.
constexpr int kLastMarkOffset = 20;
// Sections that are sort buttons (columns 2, 3, 4 and 6), and the one pressed at start.
constexpr int kButtonSections[] = {2, 3, 4, 6};
constexpr int kInitialSortColumn = 2;
constexpr std::array<int, 6> kDefaultPositions = {5, 35, 75, 225, 390, 545};

}  // namespace

ColumnHeader::ColumnHeader(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, moves arrive only while a button is held, so hovered_ would still be 0 at
  // the press and no border could be dragged.
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(kHeight);
  for (int position : kButtonSections) sections_[position].button = true;
  SetPositions(kDefaultPositions);
  SetSortColumn(kInitialSortColumn);
}

void ColumnHeader::SetPositions(const std::array<int, 6>& positions) {
  // With the left edge at -6 and a least width of 6, the first border can be dragged as far left
  // as x = 0.
  sections_[0].left = -kMargin;
  for (int k = 0; k < 6; ++k) {
    sections_[k].right = positions[k];
    sections_[k + 1].left = positions[k];
  }
  sections_[6].right = positions[5] + kFarRight;
  update();
}

std::array<int, 6> ColumnHeader::Positions() const {
  std::array<int, 6> positions{};
  for (int k = 0; k < 6; ++k) positions[k] = sections_[k].right;
  return positions;
}

void ColumnHeader::SetSortColumn(int column) {
  if (column < 0 || column >= kSectionCount) return;
  for (Section& section : sections_) section.pressed = false;
  // A column without a button (0, 1 or 5) is accepted too but shows no mark, since DrawSection
  // asks for both flags.
  sections_[column].pressed = true;
  pressed_ = column;
  update();
}

void ColumnHeader::SetSortButtonsActive(bool active) {
  marks_ = active;
  update();
}

void ColumnHeader::SetHelpMode(bool on) {
  help_mode_ = on;
  if (on) StopHovering();
}

QSize ColumnHeader::sizeHint() const { return QSize(sections_[5].right + 1, kHeight); }
QSize ColumnHeader::minimumSizeHint() const { return QSize(0, kHeight); }

void ColumnHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The widget is marked opaque, so Qt clears nothing beforehand and the whole rectangle has to be
  // filled here.
  painter.fillRect(rect(), bars::kFace);
  for (int k = 0; k < kSectionCount; ++k)
    DrawSection(painter, sections_[k], k == kSectionCount - 1);
  bars::BarOutline(painter, width(), height());
}

void ColumnHeader::DrawSection(QPainter& painter, const Section& section, bool last) const {
  const int l = section.left, t = kTop, b = kBottom;
  const int r = last ? kFarRight : section.right;
  bars::FramedRectangle(painter, bars::kDark, bars::kFace, l, t, r, b);
  // A pressed button keeps the raised frame; only its mark tells it apart.
  bars::Line(painter, bars::kLight, l + 1, b - 1, l + 1, t + 1);
  bars::Line(painter, bars::kLight, l + 1, t + 1, r - 1, t + 1);
  bars::Line(painter, bars::kShadow, r - 1, t + 1, r - 1, b - 1);
  bars::Line(painter, bars::kShadow, r - 1, b - 1, l + 1, b - 1);
  if (section.button && section.pressed && marks_) {
    // A solid triangle pointing down: (c, b - 3) at its tip, (c -+ 3, t + 3) at its base.
    const int c = last ? l + kLastMarkOffset : l + (r - l) / 2;
    // Rows 6 to 9 have half widths 3, 2, 1 and 0. Section 2 at its default 35 to 75 has c = 55, so
    // row 6 runs from 52 to 58 and row 9 is the tip.
    for (int y = t + 3; y <= b - 3; ++y) {
      const int half = (b - 3) - y;
      bars::Line(painter, bars::kDark, c - half, y, c + half, y);
    }
  }
}

void ColumnHeader::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (dragged_ > 0) {
    Section& section = sections_[dragged_ - 1];
    const int new_right = std::max(point.x(), section.left + kMargin);
    const int shift = new_right - section.right;
    if (shift == 0) return;
    section.right = new_right;
    // The later sections move by the same shift and keep their widths: from the defaults, dragging
    // the border at 35 to 45 also takes 75 to 85 and 225 to 235.
    for (int k = dragged_; k < kSectionCount; ++k) {
      sections_[k].left += shift;
      sections_[k].right += shift;
    }
    repaint(QRect(QPoint(section.left, kTop), QPoint(kFarRight, kBottom)));
    return;
  }
  if (help_mode_) return;
  int zone = 0;
  for (int k = 0; k < kSectionCount; ++k) {
    const Section& section = sections_[k];
    // The zone is two pixels wide: a border at 35 is caught at x = 34 and x = 35.
    if (point.x() >= section.right - 1 && point.x() <= section.right && point.y() >= kTop &&
        point.y() < kBottom) {
      zone = k + 1;
      break;
    }
  }
  if (zone == 0) {
    StopHovering();
  } else if (hovered_ == 0) {
    // Saved only when coming from outside the zones; saving again between two zones would make the
    // sizing cursor the one to restore.
    had_cursor_ = testAttribute(Qt::WA_SetCursor);
    saved_cursor_ = cursor();
    setCursor(Qt::SizeHorCursor);
    hovered_ = zone;
  } else {
    // Straight from one border zone into another: the border under the pointer is the one
    // a button-down drags.
    hovered_ = zone;
  }
}

void ColumnHeader::StopHovering() {
  // During a drag the zone and its cursor stay, even when the pointer leaves the header.
  if (hovered_ == 0 || dragged_ > 0) return;
  if (had_cursor_) {
    setCursor(saved_cursor_);
  } else {
    unsetCursor();
  }
  hovered_ = 0;
}

void ColumnHeader::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (help_mode_) {
    emit HelpRequested();
    return;
  }
  if (hovered_ > 0) {
    dragged_ = hovered_;
    return;
  }
  // Inactive buttons ignore clicks, while the borders, handled above, can still be dragged.
  if (!marks_) return;
  const QPoint point = event->position().toPoint();
  int hit = -1;
  for (int k = 0; k < kSectionCount; ++k) {
    const Section& section = sections_[k];
    if (section.button && point.x() >= section.left && point.x() < section.right &&
        point.y() >= kTop && point.y() <= kBottom) {
      hit = k;
    }
  }
  if (hit < 0) return;
  for (Section& section : sections_) section.pressed = false;
  sections_[hit].pressed = true;
  pressed_ = hit;
  repaint();
  emit CommandRequested(kButtonCommand);
}

void ColumnHeader::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || dragged_ == 0) return;
  // Cleared first, so a receiver already sees no drag. A press and release without movement sends
  // the command as well.
  dragged_ = 0;
  emit CommandRequested(kBorderCommand);
}

void ColumnHeader::leaveEvent(QEvent*) {
  // Leaving the header leaves every border zone.
  StopHovering();
}

}  // namespace tavoli
