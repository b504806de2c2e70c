// The header above the list: a left margin and six column sections whose left borders the
// user drags to set the column positions, and whose buttons (columns 2, 3, 4 and 6) choose
// the sort order of the phonebook views.
#pragma once

#include <QCursor>
#include <QWidget>
#include <array>

#include "texts/command.h"

namespace tavoli {

class ColumnHeader : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 16;
  static constexpr int kSectionCount = 7;
  // The left margin, which is also the narrowest a section can be dragged to.
  static constexpr int kMargin = 6;
  static constexpr Command kBorderCommand = Command::kColumnBordersMoved;
  static constexpr Command kButtonCommand = Command::kSortColumn;

  explicit ColumnHeader(QWidget* parent);

  // The left borders of columns 1 to 6 (the right borders of sections 1 to 6).
  void SetPositions(const std::array<int, 6>& positions);
  std::array<int, 6> Positions() const;
  // Presses the button of that column (its position in the section list) without asking for
  // a command; the column's sort mark shows while the buttons are active.
  void SetSortColumn(int column);
  int SortColumn() const { return pressed_; }
  // Whether the buttons react and the pressed one shows its mark (the phonebook and calendar
  // views).
  void SetSortButtonsActive(bool active);
  bool SortButtonsActive() const { return marks_; }
  // In help mode a click on the header asks for help instead of acting.
  void SetHelpMode(bool on);

  // The section (1 to 7) whose border the pointer is on, or 0.
  int HoveredSection() const { return hovered_; }
  int DraggedSection() const { return dragged_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // kBorderCommand when a dragged border was let go (read Positions()), kButtonCommand when
  // a button was pressed (read SortColumn()). Emitted once the header's own state is settled.
  void CommandRequested(Command command);
  void HelpRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  struct Section {
    int left = 0, right = 0;  // both included; rows kTop to kBottom
    bool button = false;
    bool pressed = false;
  };

  void StopHovering();
  void DrawSection(QPainter& painter, const Section& section, bool last) const;

  std::array<Section, kSectionCount> sections_;
  bool marks_ = true;
  int pressed_ = 2;
  int hovered_ = 0;
  int dragged_ = 0;
  bool help_mode_ = false;
  // The cursor the header had before the sizing cursor replaced it.
  bool had_cursor_ = false;
  QCursor saved_cursor_;
};

}  // namespace tavoli
