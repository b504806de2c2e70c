// The rows of the list view as an item model: one model row per laid-out row, six columns
// as the painter draws them. The rows stay the view's (ListView owns the layout); the model
// only reads them, for the delegate, the selection model and assistive technology.
//
//   ListModel model;
//   model.Reset(&layout, column3);     // a new view, sort order or look
//   model.Update(std::move(fresh));    // the same view laid out again: changed rows only
#pragma once

#include <QAbstractTableModel>
#include <utility>
#include <vector>

#include "app/list/list_painter.h"
#include "app/list/view_rows.h"

namespace tavoli {

class ListModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kColumns = 6;

  explicit ListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // Shows `layout` (owned by the caller, kept alive while shown) from scratch; `column3`
  // gives column 3 of the record rows as shown (an empty function: their own texts).
  void Reset(ViewLayout* layout, Column3Source column3);
  // Moves `fresh` into the shown layout. With the same rows count only the rows that differ
  // (and those whose name is looked up, which any list may change) are announced; returns
  // those row ranges, first and last inclusive. Another count resets the model.
  std::vector<std::pair<int, int>> Update(ViewLayout fresh);

  const ViewLayout* Layout() const { return layout_; }
  const Column3Source& Column3() const { return column3_; }
  // The row's texts as the painter draws them, column by column.
  QString CellText(int row, int column) const;
  // The whole row in one text, columns joined by blanks, for a screen reader.
  QString RowText(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  ViewLayout* layout_ = nullptr;
  Column3Source column3_;
};

}  // namespace tavoli
