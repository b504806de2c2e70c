/*
 * Paints list rows by handing the model's layout, the column positions and colours taken afresh
 * from the settings to the list painter; a single cell's paint goes the same way as a band of one
 * row.
 */
#include "app/list/list_delegate.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include "app/list/list_model.h"
#include "app/screen_canvas.h"

namespace tavoli {

int ListDelegate::PaintRows(Canvas& canvas, const PaintBand& band) const {
  const ViewLayout* layout = model_.Layout();
  if (layout == nullptr) return 0;
  return PaintListRows(canvas, *layout, positions_, ViewColors::From(settings_), band,
                       model_.Column3());
}

void ListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  if (!index.isValid()) return;
  ScreenCanvas canvas(*painter, font_);
  const int h = canvas.RowHeight();
  PaintBand band;
  band.first_row = band.last_row = index.row();
  // The origin is where row 0 would lie: row 10 with height 16 and top 40 gives -120, and ten rows
  // below that is 40 again.
  band.y_origin = option.rect.top() - index.row() * h;
  band.x_origin = option.rect.left();
  band.selected_row = (option.state & QStyle::State_Selected) ? index.row() : -1;
  PaintRows(canvas, band);
}

QSize ListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  const QFontMetrics metrics(font_);
  return {metrics.horizontalAdvance(QLatin1Char('O')) * 150, metrics.height()};
}

}  // namespace tavoli
