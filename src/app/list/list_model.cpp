/*
 * Serves the laid-out rows to Qt's model/view classes as a flat table. Reset attaches a layout
 * that stays in the caller's hands, and Update moves a newer layout into that same object, so the
 * caller's rows change along with the model's. CellText decides what a cell says; data and RowText
 * both go through it, so display and accessible texts agree. With no layout attached the model is
 * empty and Update does nothing.
 */
#include "app/list/list_model.h"

#include <algorithm>

namespace tavoli {
namespace {

// Update announces a row only when this returns false or its name is looked up, so a shown field
// left out of the comparison would leave the old text on screen.
bool SameRow(const ViewRow& a, const ViewRow& b) {
  return a.kind == b.kind && a.number == b.number && a.bitmap == b.bitmap &&
         a.bitmap5 == b.bitmap5 && a.col3 == b.col3 && a.col4 == b.col4 && a.col5 == b.col5 &&
         a.index == b.index && a.suffix == b.suffix && a.name_lookup == b.name_lookup &&
         a.lookup_if_differs == b.lookup_if_differs && a.lookup_number == b.lookup_number &&
         a.record == b.record;
}

}  // namespace

void ListModel::Reset(ViewLayout* layout, Column3Source column3) {
  beginResetModel();
  layout_ = layout;
  column3_ = std::move(column3);
  endResetModel();
}

std::vector<std::pair<int, int>> ListModel::Update(ViewLayout fresh) {
  std::vector<std::pair<int, int>> changed;
  if (layout_ == nullptr) return changed;
  if (fresh.view != layout_->view || fresh.rows.size() != layout_->rows.size()) {
    beginResetModel();
    *layout_ = std::move(fresh);
    endResetModel();
    // The range spans the new rows; the outer max keeps its end at 0 when the new layout is empty.
    changed.emplace_back(0, std::max(0, static_cast<int>(layout_->rows.size()) - 1));
    return changed;
  }
  for (std::size_t r = 0; r < fresh.rows.size(); ++r) {
    const ViewRow& now = fresh.rows[r];
    if (now.name_lookup || !SameRow(layout_->rows[r], now)) {
      const int row = static_cast<int>(r);
      // Neighbouring changed rows are joined into one range: changes in rows 3, 4 and 7 give (3,
      // 4) and (7, 7).
      if (!changed.empty() && changed.back().second == row - 1) {
        changed.back().second = row;
      } else {
        changed.emplace_back(row, row);
      }
    }
  }
  *layout_ = std::move(fresh);
  // The signals go out after the move, so a listener that reads the model at once gets the new
  // texts.
  for (const auto& [first, last] : changed) {
    emit dataChanged(index(first, 0), index(last, kColumns - 1));
  }
  return changed;
}

int ListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || layout_ == nullptr) return 0;
  return static_cast<int>(layout_->rows.size());
}

int ListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QString ListModel::CellText(int row, int column) const {
  if (layout_ == nullptr || row < 0 || row >= static_cast<int>(layout_->rows.size())) return {};
  const ViewRow& r = layout_->rows[static_cast<std::size_t>(row)];
  // A text row has its whole line in column 2, the third; its other cells are empty.
  if (r.kind == RowKind::kText) return column == 2 ? r.col3 : QString();
  if (r.kind != RowKind::kRecord) return {};
  switch (column) {
    case 0:
      return r.number >= 0 ? QString::number(r.number) : QString();
    case 2:
      return column3_ ? column3_(r) : r.col3;
    case 3:
      return r.col4;
    case 4:
      return r.col5;
    case 5:
      // An index of 3 with the suffix "x" reads "(3)x"; a negative index leaves the suffix alone.
      return (r.index >= 0 ? QStringLiteral("(%1)").arg(r.index) : QString()) + r.suffix;
    default:
      return {};
  }
}

QString ListModel::RowText(int row) const {
  QStringList parts;
  for (int c = 0; c < kColumns; ++c) {
    QString text = CellText(row, c).trimmed();
    if (!text.isEmpty()) parts << text;
  }
  return parts.join(u' ');
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return CellText(index.row(), index.column());
    case Qt::AccessibleTextRole:
      // Column 1 speaks for the row; the others read their own cell.
      return index.column() == 0 ? RowText(index.row()) : CellText(index.row(), index.column());
    default:
      return {};
  }
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace tavoli
