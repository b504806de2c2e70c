/*
 * Shows the current view's records in a table widget that does its own painting, scrolling and
 * selecting. ShowView is the entry for a changed view: it shows a kept layout or calls Relayout,
 * and queues a read when data is lacking; RunQueuedRead does that read from the event loop and
 * lays out again. The selection lives in the context as a document y position, and the Qt
 * selection model mirrors it under the mirroring_ flag. Scroll bars count rows and "O" widths, so
 * pixel positions are converted with row_height_ and char_width_.
 */
#include "app/list/list_view.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "app/list/list_delegate.h"
#include "app/list/list_font.h"
#include "app/list/list_model.h"
#include "app/list/list_painter.h"
#include "app/qt_text.h"
#include "app/screen_canvas.h"
#include "app/list/view_selection.h"
#include "services/name_index.h"
#include "session/app_context.h"
#include "session/view_data.h"
#include "texts/base_letter.h"
#include "texts/context_menu.h"

namespace tavoli {
namespace {

constexpr int kHorizontalUnits = 150;  // the horizontal scroll range, in "O" widths
constexpr int kSideStep = 5;           // units of one Left / Right
constexpr int kBusyWaitMs = 50;        // a queued read's look whether the phone is free

// Makes letters comparable for the letter search: lower case first, then from 0xC0 up the base
// letter where BaseLetter gives one. A code without a base letter is compared as it stands.
char16_t FoldedLetter(QChar c) {
  const char16_t code = c.toLower().unicode();
  if (code >= 0xC0) {
    const char base = BaseLetter(code);
    if (base != '\0') return static_cast<char16_t>(QChar(QLatin1Char(base)).toLower().unicode());
  }
  return code;
}

}  // namespace

ListView::ListView(AppContext& context, QWidget* parent)
    : QTableView(parent),
      context_(context),
      model_(new ListModel(this)),
      delegate_(new ListDelegate(*model_, context.settings, this)),
      shown_view_(context.view.current_view),
      shown_sort_(context.view.sort_column) {
  setObjectName(QStringLiteral("Main"));
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // A table view for the item machinery (a screen reader reads it as a table); the rows
  // are drawn and scrolled by this view, without the table's headers, grid or corner.
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setCornerButtonEnabled(false);
  setShowGrid(false);
  setModel(model_);
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child != viewport() && child->inherits("QAbstractButton")) child->hide();
  }
  setItemDelegate(delegate_);
  setSelectionMode(SingleSelection);
  setSelectionBehavior(SelectRows);
  setEditTriggers(NoEditTriggers);
  // The view scrolls itself: a selection made by a layout keeps the rows where they are.
  setAutoScroll(false);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &ListView::SelectionModelChanged);
  // The starting state is recorded so that the first NoticeRetryEvents call reacts to real changes
  // only.
  last_presence_ = PresenceBits();
  last_connected_ = context_.connection.Connected();
  // The model has no layout yet, so this first call takes the full reset path and not the
  // row-by-row update.
  Relayout();
}

ListView::~ListView() = default;

void ListView::ForgetKeptViews() {
  for (auto& kept : kept_) kept.reset();
}

// Moves the laid-out rows, the found names and the name index into the slot of their view. It runs
// when the context already names the next view, so the slot is chosen by the layout's own view.
// The font, positions, presence bits and connection state are stored as the conditions under which
// ShowKeptView may use the layout again.
void ListView::KeepShownView() {
  auto kept = std::make_unique<KeptView>();
  kept->layout = std::move(layout_);
  kept->names = std::move(names_);
  kept->name_index = std::move(name_index_);
  kept->sort_column = shown_sort_;
  kept->positions = positions_;
  kept->font = font_;
  kept->presence = PresenceBits();
  kept->connected = context_.connection.Connected();
  // Read before the pointer is moved into the slot.
  const auto view = static_cast<std::size_t>(kept->layout.view);
  kept_[view] = std::move(kept);
  layout_ = {};
  names_.clear();
  name_index_.reset();
  // The model points at layout_, whose rows have just been taken away, so it must be told that it
  // is empty now.
  ResetModel();
}

void ListView::ResetModel() {
  // During a read the rows' own texts are shown, since a name lookup would go into lists that are
  // just being changed.
  model_->Reset(&layout_, [this](const ViewRow& row) { return reading_ ? row.col3 : Column3(row); });
}

// Takes the layout out of its slot whether it can be used or not, so a rejected one is gone and
// the caller lays out afresh. Sort column, column positions, font, presence bits and connection
// must all equal those stored with it.
bool ListView::ShowKeptView() {
  std::unique_ptr<KeptView>& slot = kept_[static_cast<std::size_t>(context_.view.current_view)];
  if (!slot) return false;
  std::unique_ptr<KeptView> kept = std::move(slot);
  std::array<int, 6> positions{};
  for (std::size_t i = 0; i < positions.size(); ++i) {
    positions[i] = context_.settings.column_positions[i];
  }
  if (kept->sort_column != context_.view.sort_column || kept->positions != positions ||
      kept->font != ListFont(context_.settings) || kept->presence != PresenceBits() ||
      kept->connected != context_.connection.Connected()) {
    return false;
  }
  layout_ = std::move(kept->layout);
  names_ = std::move(kept->names);
  name_index_ = std::move(kept->name_index);
  // The model's pointer stays the same but the rows behind it were exchanged, so a reset is needed
  // all the same.
  ResetModel();
  LaidOut();
  return true;
}

// One bit for each source, in the order of the array: with only the local list and the calls list
// there, the result is 1 + 4 = 5. The bits tell whether a source is there, not whether its
// contents changed.
std::uint32_t ListView::PresenceBits() const {
  const Session& s = context_.session;
  const bool present[] = {s.local_list().has_value(),
                          s.phone_list().has_value(),
                          s.calls_list().has_value(),
                          s.messages().has_value(),
                          s.calendar().has_value(),
                          s.networks().available.has_value(),
                          s.networks().known.has_value(),
                          s.phone_info().info_read,
                          context_.phonebooks.supported_storages() != 0};
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < std::size(present); ++i) bits |= present[i] ? 1u << i : 0u;
  return bits;
}

void ListView::NoticeRetryEvents() {
  // A list that was there and is gone was dropped (a reload, the dialled numbers deleted);
  // a connection that came up may give what a failed read did not.
  const std::uint32_t presence = PresenceBits();
  const bool connected = context_.connection.Connected();
  // The mask keeps the bits that were set and no longer are: 5 before and 1 now leaves 4, so reads
  // may be tried again. A source that has only been added, 1 before and 5 now, leaves 0 and
  // changes nothing.
  if ((last_presence_ & ~presence) != 0 || (connected && !last_connected_)) RetryReads();
  last_presence_ = presence;
  last_connected_ = connected;
}

// Clears the flags of all views, so a view that still lacks data may be read once more.
void ListView::RetryReads() { attempted_.fill(false); }

void ListView::ConnectionChanged() {
  // A change during a read needs no action here: RunQueuedRead records the presence bits and the
  // connection itself when the read ends.
  if (reading_) return;
  NoticeRetryEvents();
  QueueReadIfLacking();
}

// Stops new reads from being queued. A read already queued still runs its callback, which then
// skips the phone and only lays out the rows.
void ListView::StopReading() { stopped_ = true; }

void ListView::ShowView() {
  if (reading_) {
    // The lists are being read: their notices come back here, and the rows are laid out
    // again once the read is over.
    layout_stale_ = true;
    ForgetKeptViews();
    return;
  }
  const ViewKind view = context_.view.current_view;
  // Only a switch to another view, with nothing else changed, may show a kept layout: any
  // other call says that what the view shows may have changed.
  const bool switched = view != shown_view_ && context_.view.sort_column == shown_sort_;
  // The shown layout is put away before shown_view_ and shown_sort_ change, as KeepShownView
  // stores the old sort column with it.
  if (switched) {
    KeepShownView();
  } else {
    ForgetKeptViews();
  }
  if (view != shown_view_ || context_.view.sort_column != shown_sort_) {
    // The selection is a pixel position in the old rows and would point at an unrelated record in
    // the new ones.
    context_.view.selection.Forget();
    // Coming to another view gives its read a new chance, even if an earlier one brought nothing.
    if (view != shown_view_) RetryReads();
    shown_view_ = view;
    shown_sort_ = context_.view.sort_column;
  }
  // Must come before the queueing: it may clear the attempted flag that would otherwise hold the
  // read back.
  NoticeRetryEvents();
  QueueReadIfLacking();
  if (switched && ShowKeptView()) return;
  Relayout();
}

// Queues at most one read, and only for a view that was not tried since the last RetryReads. Every
// paint calls this, so without the attempted flag a read that fails would start again with each
// repaint.
void ListView::QueueReadIfLacking() {
  const ViewKind view = context_.view.current_view;
  if (stopped_ || reading_ || read_queued_ || attempted_[static_cast<std::size_t>(view)]) {
    return;
  }
  if (!ViewLacksData(context_, view)) return;
  read_queued_ = true;
  // The zero timeout runs the read from the event loop, after the present paint or notice has
  // returned.
  QTimer::singleShot(0, this, &ListView::RunQueuedRead);
}

void ListView::RunQueuedRead() {
  read_queued_ = false;
  // Another phone operation is in course and its busy box let the window's loop run: the
  // read waits for its end, so that it neither opens the port a second time nor counts as
  // tried while it could not start.
  if (!stopped_ && context_.link.Busy()) {
    read_queued_ = true;
    QTimer::singleShot(kBusyWaitMs, this, &ListView::RunQueuedRead);
    return;
  }
  // The view is taken anew here and its need checked again, because either may have changed while
  // the read was waiting.
  const ViewKind view = context_.view.current_view;
  auto& attempted = attempted_[static_cast<std::size_t>(view)];
  if (!stopped_ && !attempted && ViewLacksData(context_, view)) {
    // Set before the read, so a read that fails counts as tried too. While reading_ is set,
    // ShowView and ConnectionChanged return early and no second read can be queued.
    attempted = true;
    reading_ = true;
    EnsureViewData(context_, view);
    reading_ = false;
    // What the read itself added or dropped becomes the new starting point; otherwise a list
    // dropped by the read would look like a reason to read again.
    last_presence_ = PresenceBits();
    last_connected_ = context_.connection.Connected();
  }
  layout_stale_ = false;
  // The kept layouts were built from the lists as they were before the read.
  ForgetKeptViews();
  Relayout();
}

// Builds the rows of the current view anew and shows them with as little repainting as possible.
// The same look, view and row count let the model take over changed rows only; otherwise the
// layout is replaced and the model reset.
void ListView::Relayout() {
  const QFont font = ListFont(context_.settings);
  std::array<int, 6> positions{};
  for (std::size_t i = 0; i < positions.size(); ++i) {
    positions[i] = context_.settings.column_positions[i];
  }
  // The same view in the same look is updated row by row; anything else is drawn afresh.
  const bool same_look = model_->Layout() == &layout_ && font == font_ && positions == positions_;
  font_ = font;
  positions_ = positions;
  delegate_->SetLook(font_, positions_);
  const QFontMetrics metrics(font_, viewport());
  // Row height and character width are divisors in the scrolling and hit-testing code, so neither
  // may be 0.
  row_height_ = std::max(1, metrics.height());
  char_width_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('O')));
  const LayoutMetrics layout_metrics{
      positions_, [metrics](const QString& text) { return metrics.horizontalAdvance(text); }};
  // Names found earlier may be out of date, and the index was built over the session's lists by
  // pointer, so both go before the new layout is built.
  names_.clear();
  name_index_.reset();
  ViewLayout fresh = BuildViewLayout(context_, context_.view.current_view,
                                     context_.view.sort_column, layout_metrics);
  const bool rows_kept = same_look && fresh.view == layout_.view &&
                         fresh.rows.size() == layout_.rows.size();
  std::vector<std::pair<int, int>> changed;
  if (rows_kept) {
    // The model writes through its pointer into layout_, so after this call layout_ holds the new
    // rows in this branch as well.
    changed = model_->Update(std::move(fresh));
  } else {
    layout_ = std::move(fresh);
    ResetModel();
  }
  // The lists' numbers are indexed with the layout, not at the first paint that needs a name.
  if (std::any_of(layout_.rows.begin(), layout_.rows.end(),
                  [](const ViewRow& row) { return row.name_lookup; })) {
    // A list that is not there is passed as a null pointer. Without any row that needs a name no
    // index is built, and Column3 then gives the rows' own texts.
    name_index_ = std::make_unique<NameIndex>(NameSources{
        context_.session.phone_list() ? &*context_.session.phone_list() : nullptr,
        context_.session.local_list() ? &context_.session.local_list()->entries : nullptr});
  }
  if (!rows_kept) {
    LaidOut();
    return;
  }
  for (const auto& [first, last] : changed) {
    // With rows 20 high and the scroll bar at 10, changed rows 12 to 13 repaint a band 40 high
    // from y 40.
    const int top = (first - verticalScrollBar()->value()) * row_height_;
    viewport()->update(QRect(0, top, viewport()->width(), (last - first + 1) * row_height_));
  }
  LaidOut(false);
}

// Brings everything that depends on the rows into line: scroll ranges, the selected record, the
// selection model and the listeners. `whole` is false when the caller has already asked for
// repaints of the changed bands.
void ListView::LaidOut(bool whole) {
  UpdateScrollBars();
  FillViewSelection(context_, layout_, row_height_);
  MirrorSelection();
  if (whole) viewport()->update();
  emit SelectionChanged();
}

void ListView::MirrorSelection() {
  const int y = context_.view.selection.selection_y;
  // The position is a document pixel, so 45 with rows 20 high marks row 2.
  MarkRow(y >= 0 ? y / row_height_ : -1);
}

// Returns the row marked, or -1 when the row is out of range and the mark was cleared. SelectRow
// passes that result on, so a row past the end ends up as no selection.
int ListView::MarkRow(int row) {
  // The selection model follows our own selection here: its change must not come back as a
  // choice of the user's.
  mirroring_ = true;
  if (row >= 0 && row < model_->rowCount()) {
    selectionModel()->setCurrentIndex(model_->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect |
                                          QItemSelectionModel::Rows);
  } else {
    row = -1;
    selectionModel()->clear();
  }
  mirroring_ = false;
  return row;
}

int ListView::SelectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

void ListView::SelectionModelChanged() {
  // Only changes from outside, such as a screen reader choosing a row, go on from here; those made
  // under mirroring_ are already known.
  if (!mirroring_) ApplySelection(SelectedRow());
}

// Marking sends nothing back through SelectionModelChanged, so the choice is applied exactly once,
// by the outer call.
void ListView::SelectRow(int row) { ApplySelection(MarkRow(row)); }

void ListView::ApplySelection(int row) {
  ViewSelection& selection = context_.view.selection;
  // The old row is repainted first, while its position is still known.
  UpdateRowBand(selection.selection_y >= 0 ? selection.selection_y / row_height_ : -1);
  if (row < 0) {
    selection.Forget();
  } else {
    selection.selection_y = row * row_height_;
    selection.selected_row_index = row;
    UpdateRowBand(row);
  }
  // Called after the position is set, since it works from the context; RecordSelected reads the
  // record fields of that same selection.
  FillViewSelection(context_, layout_, row_height_);
  emit SelectionChanged();
}

// Finds the nearest row that holds a record, starting at `row` itself and going by `step`, which
// must be 1 or -1. With records in rows 1 and 4 of six, row 3 and step -1 give 1; row 5 and step 1
// give -1, or 4 with either_way. A start outside the rows is clamped first, so a step past the
// last row looks at the last row again.
int ListView::RecordRowNear(int row, int step, bool either_way) const {
  const int count = static_cast<int>(layout_.rows.size());
  if (count == 0) return -1;
  row = std::clamp(row, 0, count - 1);
  for (int r = row; r >= 0 && r < count; r += step) {
    if (layout_.rows[static_cast<std::size_t>(r)].record >= 0) return r;
  }
  if (!either_way) return -1;
  for (int r = row - step; r >= 0 && r < count; r -= step) {
    if (layout_.rows[static_cast<std::size_t>(r)].record >= 0) return r;
  }
  return -1;
}

void ListView::UpdateScrollBars() {
  QScrollBar* v = verticalScrollBar();
  // The last row can be scrolled up to the top.
  v->setRange(0, std::max(0, static_cast<int>(layout_.rows.size()) - 1));
  v->setSingleStep(1);
  // Counted in whole rows: a viewport 405 pixels high with rows of 20 pages by 20.
  v->setPageStep(std::max(1, viewport()->height() / row_height_));
  QScrollBar* h = horizontalScrollBar();
  h->setRange(0, kHorizontalUnits);
  h->setSingleStep(1);
  h->setPageStep(std::max(1, viewport()->width() / char_width_));
}

void ListView::updateGeometries() {
  // The table's geometry (header margins, its own scroll ranges) is not ours.
  QAbstractItemView::updateGeometries();
  UpdateScrollBars();
}

void ListView::resizeEvent(QResizeEvent* event) {
  QAbstractItemView::resizeEvent(event);
  UpdateScrollBars();
}

// The scroll bars move in rows and "O" widths, while the viewport is shifted in pixels.
void ListView::scrollContentsBy(int dx, int dy) {
  // Only the band that comes into view is painted.
  viewport()->scroll(dx * char_width_, dy * row_height_);
}

void ListView::ScrollCommand(Command command) {
  QScrollBar* v = verticalScrollBar();
  QScrollBar* h = horizontalScrollBar();
  const int y = context_.view.selection.selection_y;
  const int current = y >= 0 ? y / row_height_ : -1;
  // A page moves the selection as far as the rows scroll, from the top row when none is.
  const auto follow = [&](int by, int step) {
    // `by` is the distance really scrolled: from 10 with a page of 20 and a maximum of 15 the rows
    // move by 5, and so does the selection.
    const int from = current >= 0 ? current + by : v->value();
    const int row = RecordRowNear(from, step, true);
    if (row >= 0) SelectRow(row);
  };
  switch (command) {
    case Command::kLineUp:
    case Command::kLineDown: {
      const int step = command == Command::kLineUp ? -1 : 1;
      // With nothing selected the search begins at the top visible row and may go either way, so
      // the first key press finds a record if there is one.
      const int row = current >= 0 ? RecordRowNear(current + step, step, false)
                                   : RecordRowNear(v->value(), 1, true);
      if (row < 0) break;
      SelectRow(row);
      // Automatic scrolling is off, so the new row has to be brought into view here.
      scrollTo(model_->index(row, 0));
      break;
    }
    case Command::kColumnLeft:
      h->setValue(h->value() - kSideStep);
      break;
    case Command::kColumnRight:
      h->setValue(h->value() + kSideStep);
      break;
    case Command::kPageUp: {
      const int before = v->value();
      v->setValue(before - v->pageStep());
      // The scroll bar limits the value it is given, so the distance is worked out from the value
      // it ended at.
      follow(v->value() - before, -1);
      break;
    }
    case Command::kPageDown: {
      const int before = v->value();
      v->setValue(before + v->pageStep());
      follow(v->value() - before, 1);
      break;
    }
    case Command::kFarLeft:
      h->setValue(h->value() - h->pageStep());
      break;
    case Command::kFarRight:
      h->setValue(h->value() + h->pageStep());
      break;
    case Command::kListTop: {
      v->setValue(0);
      h->setValue(0);
      const int row = RecordRowNear(0, 1, false);
      if (row >= 0) SelectRow(row);
      break;
    }
    case Command::kListBottom: {
      v->setValue(v->maximum());
      // The last rows may hold no record, so the search goes upward from the end.
      const int row = RecordRowNear(static_cast<int>(layout_.rows.size()) - 1, -1, false);
      if (row >= 0) SelectRow(row);
      break;
    }
    default:
      break;
  }
}

// Gives the name for the row's number, looked up once and then kept in names_ until the next
// layout. Rows without a lookup, or with no index built, show their own text, and that text is not
// stored.
QString ListView::Column3(const ViewRow& row) {
  if (!row.name_lookup) return row.col3;
  auto found = names_.find(row.lookup_number);
  if (found == names_.end()) {
    if (!name_index_) return row.col3;
    ViewRow plain = row;
    // The stored text must serve all rows with this number, so it is looked up without the rule
    // that belongs to single rows; that rule is applied below.
    plain.lookup_if_differs = false;
    found = names_.emplace(row.lookup_number, ShownColumn3(plain, *name_index_)).first;
  }
  // For such a row a text equal to the number itself tells nothing new, and the cell stays empty.
  if (row.lookup_if_differs && found->second == ToQString(row.lookup_number)) return {};
  return found->second;
}

// Turns the exposed rectangle into rows. With rows 20 high and the scroll bar at 10, pixels 30 to
// 69 are document pixels 230 to 269, so rows 11 to 13 are painted with row 0 at -200.
int ListView::PaintExposed(Canvas& canvas, const QRect& exposed) {
  const int scroll_y = verticalScrollBar()->value() * row_height_;
  PaintBand band;
  band.first_row = (exposed.top() + scroll_y) / row_height_;
  band.last_row = (exposed.bottom() + scroll_y) / row_height_;
  band.y_origin = -scroll_y;
  band.x_origin = -horizontalScrollBar()->value() * char_width_;
  band.selected_row = SelectedRecordRow(context_, layout_, row_height_);
  return delegate_->PaintRows(canvas, band);
}

void ListView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  // The viewport is declared opaque, so Qt does not clear it and the background must be filled
  // here.
  painter.fillRect(event->rect(), palette().base());
  ScreenCanvas canvas(painter, font_);
  PaintExposed(canvas, event->rect());
  // What the view lacks is read after this paint, never inside it.
  QueueReadIfLacking();
}

void ListView::UpdateRowBand(int row) {
  // -1 stands for no row, so callers can pass an absent selection without a check of their own.
  if (row < 0) return;
  const int top = row * row_height_ - verticalScrollBar()->value() * row_height_;
  viewport()->update(QRect(0, top, viewport()->width(), row_height_));
}

bool ListView::RecordSelected() const {
  const ViewSelection& s = context_.view.selection;
  return s.entry || s.sms || s.preferred_operator || s.calendar_entry;
}

void ListView::SelectAt(const QPoint& point) {
  // In help mode the click is used up: it ends the mode and asks for help, and the selection stays
  // as it was.
  if (help_mode_) {
    help_mode_ = false;
    emit HelpRequested();
    return;
  }
  const ViewSelection& selection = context_.view.selection;
  const int y = verticalScrollBar()->value() * row_height_ + point.y();
  const int row = y / row_height_;
  // A click on the row already selected takes the selection away.
  if (selection.selection_y >= 0 && selection.selection_y / row_height_ == row) {
    SelectRow(-1);
  } else if (row < model_->rowCount()) {
    SelectRow(row);
  } else {
    // Below the last row: the selection stays where the click was, selecting no record.
    mirroring_ = true;
    selectionModel()->clear();
    mirroring_ = false;
    ViewSelection& s = context_.view.selection;
    UpdateRowBand(s.selection_y >= 0 ? s.selection_y / row_height_ : -1);
    // The clicked pixel is kept as it is, not the row's top: with 5 rows of 20, a click at 130
    // stores y 130 and row 6.
    s.selection_y = y;
    s.selected_row_index = row;
    FillViewSelection(context_, layout_, row_height_);
    emit SelectionChanged();
  }
}

// Returns null when the view has no menu items. Each action carries its command's number as data,
// which mousePressEvent turns back into a command.
std::unique_ptr<QMenu> ListView::BuildContextMenu() {
  const std::vector<MenuItem> items =
      ContextMenuItems(context_.view.current_view, RecordSelected());
  if (items.empty()) return nullptr;
  auto menu = std::make_unique<QMenu>(this);
  for (const MenuItem& item : items) {
    if (item.IsSeparator()) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(ToQString(item.text));
    action->setData(CommandNumber(item.command));
    action->setEnabled(!item.grayed);
  }
  return menu;
}

void ListView::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    SelectAt(point);
    return;
  }
  if (event->button() != Qt::RightButton) return;
  // With a record selected, a right click opens the menu for that record wherever the click falls;
  // otherwise the row under the click is selected first.
  if (help_mode_ || !RecordSelected()) {
    // Saved beforehand because SelectAt clears help_mode_; a click that asked for help must not
    // open the menu as well.
    const bool was_help = help_mode_;
    SelectAt(point);
    if (was_help) return;
  }
  std::unique_ptr<QMenu> menu = BuildContextMenu();
  if (!menu) return;
  if (QAction* chosen = menu->exec(viewport()->mapToGlobal(point))) {
    emit CommandRequested(static_cast<Command>(chosen->data().toInt()));
  }
}

// Selects the first record whose third column begins with the letter and scrolls it to the top
// where the range allows. The search starts at row 0 each time, so the same letter again finds the
// same row. Returns false for a character that is no letter or when no record matches.
bool ListView::SearchLetter(QChar letter) {
  if (!letter.isLetter()) return false;
  const char16_t wanted = FoldedLetter(letter);
  for (std::size_t r = 0; r < layout_.rows.size(); ++r) {
    const ViewRow& row = layout_.rows[r];
    if (row.kind != RowKind::kRecord) continue;
    // As in ResetModel, names are not looked up while the lists are being read.
    const QString text = reading_ ? row.col3 : Column3(row);
    if (!text.isEmpty() && FoldedLetter(text[0]) == wanted) {
      verticalScrollBar()->setValue(static_cast<int>(r));
      SelectRow(static_cast<int>(r));
      return true;
    }
  }
  return false;
}

void ListView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Letters count with Shift or the keypad flag but with no other modifier, so Ctrl+C is not taken
  // for a search. A letter is used up even when nothing matches.
  if (key >= Qt::Key_A && key <= Qt::Key_Z &&
      (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0) {
    SearchLetter(QChar(u'a' + (key - Qt::Key_A)));
    return;
  }
  // The list's keys reach here only when no window binds them (the window's own map runs
  // the same commands); the item view's own key handling (copy, edit keys) stays off.
  static constexpr std::pair<int, Command> kKeys[] = {
      {Qt::Key_Up, Command::kLineUp},       {Qt::Key_Down, Command::kLineDown},
      {Qt::Key_PageUp, Command::kPageUp},   {Qt::Key_PageDown, Command::kPageDown},
      {Qt::Key_Home, Command::kListTop},    {Qt::Key_End, Command::kListBottom},
      {Qt::Key_Left, Command::kColumnLeft}, {Qt::Key_Right, Command::kColumnRight},
  };
  // Keypad arrows carry the keypad flag, so it is ignored here.
  if ((event->modifiers() & ~Qt::KeypadModifier) == 0) {
    for (const auto& [bound, command] : kKeys) {
      if (key == bound) {
        ScrollCommand(command);
        return;
      }
    }
  }
  // Calls the scroll area directly and so passes over the key handling of the table and item view.
  QAbstractScrollArea::keyPressEvent(event);
}

// This and the two handlers below go past the item view, whose own dragging and double-click
// handling would otherwise act on the selection made by the press.
void ListView::mouseMoveEvent(QMouseEvent* event) { QAbstractScrollArea::mouseMoveEvent(event); }

void ListView::mouseReleaseEvent(QMouseEvent* event) {
  QAbstractScrollArea::mouseReleaseEvent(event);
}

void ListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void ListView::dataChanged(const QModelIndex& top_left, const QModelIndex& bottom_right,
                           const QList<int>&) {
  // Relayout repaints the changed band itself; a screen reader hears of the rows.
  if (QAccessible::isActive() && top_left.isValid() && bottom_right.isValid()) {
    QAccessibleTableModelChangeEvent change(this, QAccessibleTableModelChangeEvent::DataChanged);
    change.setFirstRow(top_left.row());
    change.setLastRow(bottom_right.row());
    change.setFirstColumn(top_left.column());
    change.setLastColumn(bottom_right.column());
    QAccessible::updateAccessibility(&change);
  }
}

// The cell's rectangle in viewport pixels. With columns at 40 and 100 and a horizontal scroll of
// 16 pixels, the cell runs from 24 with a width of 60. The last column reaches to the viewport's
// right edge, and the width is at least 1 even when two columns share a position.
QRect ListView::visualRect(const QModelIndex& index) const {
  if (!index.isValid()) return {};
  const int top = (index.row() - verticalScrollBar()->value()) * row_height_;
  const int x0 = horizontalScrollBar()->value() * char_width_;
  const auto column = static_cast<std::size_t>(std::clamp(index.column(), 0, 5));
  const int left = positions_[column] - x0;
  const int right = column < 5 ? positions_[column + 1] - x0 : viewport()->width();
  return {left, top, std::max(1, right - left), row_height_};
}

// Moves the rows no further than needed: at 10 with 20 rows showing, row 35 sets the value to 16
// and becomes the last full row. Only PositionAtTop is treated differently from the other hints,
// and the horizontal position is left alone.
void ListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  QScrollBar* v = verticalScrollBar();
  const int row = index.row();
  const int shown = std::max(1, viewport()->height() / row_height_);
  if (hint == PositionAtTop || row < v->value()) {
    v->setValue(row);
  } else if (row >= v->value() + shown) {
    v->setValue(row - shown + 1);
  }
}

QModelIndex ListView::indexAt(const QPoint& point) const {
  // Integer division rounds toward zero, so without this check a point just above the viewport
  // would count as the top row.
  if (point.y() < 0) return {};
  const int row = verticalScrollBar()->value() + point.y() / row_height_;
  if (row >= model_->rowCount()) return {};
  const int x = point.x() + horizontalScrollBar()->value() * char_width_;
  // The last column starting at or before x wins; a point left of the first column still counts as
  // column 0.
  int column = 0;
  for (int c = 0; c < ListModel::kColumns; ++c) {
    if (positions_[static_cast<std::size_t>(c)] <= x) column = c;
  }
  return model_->index(row, column);
}

// Answers the item view's cursor requests with record rows only, by the same search as
// ScrollCommand. With no current row `current` is -1, so moving down starts at row 0. Actions not
// handled here, and searches that find no record, give an invalid index.
QModelIndex ListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  const int current = currentIndex().isValid() ? currentIndex().row() : -1;
  const int page = std::max(1, verticalScrollBar()->pageStep());
  const int last = static_cast<int>(layout_.rows.size()) - 1;
  int row = -1;
  switch (action) {
    case MoveUp:
      row = RecordRowNear(current - 1, -1, false);
      break;
    case MoveDown:
      row = RecordRowNear(current + 1, 1, false);
      break;
    case MovePageUp:
      row = RecordRowNear(current - page, -1, true);
      break;
    case MovePageDown:
      row = RecordRowNear(current + page, 1, true);
      break;
    case MoveHome:
      row = RecordRowNear(0, 1, false);
      break;
    case MoveEnd:
      row = RecordRowNear(last, -1, false);
      break;
    default:
      break;
  }
  return row >= 0 ? model_->index(row, 0) : QModelIndex();
}

// Both offsets are given in pixels, converted from the scroll bars' own units.
int ListView::horizontalOffset() const { return horizontalScrollBar()->value() * char_width_; }

int ListView::verticalOffset() const { return verticalScrollBar()->value() * row_height_; }

bool ListView::isIndexHidden(const QModelIndex&) const { return false; }

// Only the row at the rectangle's top left corner is selected, whole. mirroring_ is not set here,
// so the change reaches ApplySelection like a choice of the user's.
void ListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) {
  const QModelIndex index = indexAt(rect.topLeft());
  if (index.isValid()) selectionModel()->select(index, flags | QItemSelectionModel::Rows);
}

// One band over the full width for each selected range, as the whole row is selected and not
// single cells.
QRegion ListView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  for (const QItemSelectionRange& range : selection) {
    const int top = (range.top() - verticalScrollBar()->value()) * row_height_;
    region += QRect(0, top, viewport()->width(), (range.bottom() - range.top() + 1) * row_height_);
  }
  return region;
}

}  // namespace tavoli
