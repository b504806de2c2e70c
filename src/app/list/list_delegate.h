// The one delegate of the list view: draws the model's rows through the list painter, so a
// row looks the same whether the view paints a band of rows or the item machinery paints
// one cell's row, and the same as the printer's pages.
#pragma once

#include <QAbstractItemDelegate>
#include <QFont>
#include <array>

#include "app/list/list_painter.h"

namespace tavoli {

class ListModel;
struct Settings;

class ListDelegate final : public QAbstractItemDelegate {
  Q_OBJECT

 public:
  ListDelegate(const ListModel& model, const Settings& settings, QObject* parent = nullptr)
      : QAbstractItemDelegate(parent), model_(model), settings_(settings) {}

  // The list font and the column positions the rows are laid out for.
  void SetLook(const QFont& font, const std::array<int, 6>& positions) {
    font_ = font;
    positions_ = positions;
  }
  // Draws `band` of the model's rows on `canvas`; returns how many rows it drew.
  int PaintRows(Canvas& canvas, const PaintBand& band) const;

  // One row, at option.rect's top (its left the list's x origin), highlighted when selected.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  const ListModel& model_;
  const Settings& settings_;
  QFont font_;
  std::array<int, 6> positions_{};
};

}  // namespace tavoli
