// The list of the main window: shows the records of the current view as rows in six
// columns (an item view over ListModel, drawn by ListDelegate), lets the user pick one with
// the mouse or the keys (the selection model stands for the context's selection), and
// scrolls. It owns no data: it lays out the context's
// lists once (until a list, the font or the columns change), paints only the exposed band of
// that layout, and, when the current view lacks a list, asks the session for it in a step
// queued before the paint (never inside it). A view switched away from keeps its layout: a
// switch back shows it again without walking its list, until anything changes.
#pragma once

#include <QTableView>
#include <QFont>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/list/view_rows.h"
#include "texts/command.h"

class QMenu;

namespace tavoli {

struct AppContext;
class Canvas;
class ListDelegate;
class ListModel;
class NameIndex;

class ListView : public QTableView {
  Q_OBJECT

 public:
  ListView(AppContext& context, QWidget* parent = nullptr);
  ~ListView() override;

  // The current view, its sort order, its data, the font or the column positions changed:
  // read what the view lacks (queued, outside any paint), lay the rows out again and repaint.
  // A switch to another view or another sort order forgets the selection, which belonged to
  // the rows it was made in.
  void ShowView();
  // The list's key commands of the main window (Command::kLineUp ... kListBottom). Up and
  // Down move the selection to the record row before or after it, scrolling only to keep it
  // in view; the page, top and bottom commands scroll as ever and take the selection along;
  // Left and Right scroll sideways.
  void ScrollCommand(Command command);
  // The letter search: selects the first record row whose column 3 starts with `letter`
  // (a-z folded, a letter with a diacritic counted as its base letter) and scrolls it to
  // the top. Returns
  // whether one was found; nothing happens when none is.
  bool SearchLetter(QChar letter);
  // Context-help mode of the main window: the next click in the list asks for the help
  // (HelpRequested) and selects nothing.
  void SetHelpMode(bool on) { help_mode_ = on; }
  bool HelpMode() const { return help_mode_; }
  // A list changed, was filled or dropped: no view kept from before is shown again; the next
  // switch lays its view out afresh.
  void ForgetKeptViews();
  // Reads that failed are tried again at the next view switch, reload or connect; the list
  // view notices those itself, and its owner may say so too.
  void RetryReads();
  // The connection came up or went: a read the phone's absence made fail is queued again
  // now, not at the next switch (nothing here while a read of this view is in course: it
  // connects itself).
  void ConnectionChanged();
  // The window is shutting down: from now on the view reads nothing more from the phone,
  // not even a read already queued (the shutdown drops the lists, which would queue one,
  // and that read would reconnect the phone after the disconnect).
  void StopReading();
  // A view's read of the phone is in course (its notices come back here meanwhile).
  bool Reading() const { return reading_; }

  // The rows laid out for the current view and the list font's metrics on the screen.
  const ViewLayout& Layout() const { return layout_; }
  int RowHeight() const { return row_height_; }
  int CharWidth() const { return char_width_; }
  const QFont& ListViewFont() const { return font_; }
  const ListModel& Model() const { return *model_; }
  // Paints the rows under `exposed` (viewport pixels) on `canvas`; returns how many rows
  // of the layout it drew. The paint event does this on the window.
  int PaintExposed(Canvas& canvas, const QRect& exposed);
  // The right-click menu for the current view and selection; null for the Info view.
  std::unique_ptr<QMenu> BuildContextMenu();
  // Whether a read of the current view's data waits in the event queue.
  bool ReadQueued() const { return read_queued_; }

 signals:
  // A command chosen in the right-click menu, for the main window's command map.
  void CommandRequested(Command command);
  // The selected record may have changed (after a click, a layout, a view switch).
  void SelectionChanged();
  // A click in help mode: the main window opens the help.
  void HelpRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void updateGeometries() override;
  void dataChanged(const QModelIndex& top_left, const QModelIndex& bottom_right,
                   const QList<int>& roles = {}) override;

  // The item view's geometry: rows of RowHeight, scrolled by whole rows and "O" widths.
  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex& index) const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;

 private:
  void Relayout();
  // Keeps the shown layout for a switch back; shows the kept layout of the current view if
  // nothing it was made from has changed. Returns whether it did.
  void KeepShownView();
  bool ShowKeptView();
  void LaidOut(bool whole = true);
  void UpdateScrollBars();
  void QueueReadIfLacking();
  void RunQueuedRead();
  void NoticeRetryEvents();
  std::uint32_t PresenceBits() const;
  void SelectAt(const QPoint& point);
  // Selects `row` (none when -1) through the selection model.
  void SelectRow(int row);
  // The record row nearest `row` in the direction `step` (+1 or -1), else the other way;
  // -1 when the view has none.
  int RecordRowNear(int row, int step, bool either_way) const;
  int SelectedRow() const;
  void SelectionModelChanged();
  // The context's selection follows `row` (-1: none).
  void ApplySelection(int row);
  // The context's selection shown by the selection model again (after a layout).
  void MirrorSelection();
  // Marks `row` in the selection model (none when out of range); returns the row marked or -1.
  int MarkRow(int row);
  void ResetModel();
  void UpdateRowBand(int row);
  bool RecordSelected() const;
  QString Column3(const ViewRow& row);

  AppContext& context_;
  ViewLayout layout_;
  ListModel* model_;
  ListDelegate* delegate_;
  bool mirroring_ = false;
  QFont font_;
  int row_height_ = 1;
  int char_width_ = 1;
  std::array<int, 6> positions_{};

  ViewKind shown_view_;
  int shown_sort_;
  bool help_mode_ = false;

  // The queued read: which views were tried since the last view switch, reload or connect.
  std::array<bool, 7> attempted_{};
  bool read_queued_ = false;
  bool reading_ = false;
  bool stopped_ = false;
  bool layout_stale_ = false;
  std::uint32_t last_presence_ = 0;
  bool last_connected_ = false;

  // Names looked up for rows without one, kept with the layout, and the lists' numbers
  // indexed by their endings for the lookup, made with the layout when a row needs it.
  std::unordered_map<std::string, QString> names_;
  std::unique_ptr<NameIndex> name_index_;

  // A layout kept from an earlier switch, with what it was made from.
  struct KeptView {
    ViewLayout layout;
    std::unordered_map<std::string, QString> names;
    std::unique_ptr<NameIndex> name_index;
    int sort_column = 0;
    std::array<int, 6> positions{};
    QFont font;
    std::uint32_t presence = 0;
    bool connected = false;
  };
  std::array<std::unique_ptr<KeptView>, 7> kept_;
};

}  // namespace tavoli
