#include "app/bars/status_bar.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/bars/bar_drawing.h"

namespace tavoli {
namespace {

// Rows of a field in client coordinates.
constexpr int kTop = 0;
constexpr int kBottom = StatusBar::kFieldHeight - 1;
// The client area starts below the border line.
constexpr int kClientTop = 1;
constexpr int kFillerWidth = 8;

}  // namespace

StatusBar::StatusBar(const BarTables& tables, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StatusBar_1"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(kHeight);
  int x = 0;
  for (const StatusFieldSpec& row : tables.status_bar) {
    Field field;
    field.alignment = row.alignment;
    field.left = x;
    field.right = x + 8 * row.width_units + 8;
    x += 8 * row.width_units + 9;
    fields_.push_back(field);
  }
  Field filler;
  filler.left = x;
  filler.right = x + kFillerWidth;
  fields_.push_back(filler);
  natural_width_ = filler.right + 1;
}

void StatusBar::SetFieldText(int field, const QString& text) {
  if (field < 1 || field > FieldCount()) return;
  Field& target = fields_[field - 1];
  target.text = text.left(kMaxText);
  repaint(WidgetRect(target));
}

QString StatusBar::FieldText(int field) const {
  if (field < 1 || field > FieldCount()) return {};
  return fields_[field - 1].text;
}

QRect StatusBar::FieldRect(int field) const {
  if (field < 1 || field > FieldCount() + 1) return {};
  return WidgetRect(fields_[field - 1]);
}

QRect StatusBar::WidgetRect(const Field& field) const {
  return QRect(QPoint(field.left, kClientTop + kTop), QPoint(field.right, kClientTop + kBottom));
}

QSize StatusBar::sizeHint() const { return QSize(natural_width_, kHeight); }
QSize StatusBar::minimumSizeHint() const { return QSize(0, kHeight); }

void StatusBar::resizeEvent(QResizeEvent*) { StretchFiller(); }

void StatusBar::StretchFiller() {
  // The filler ends on the last column of the client area, which is the widget's last column
  // (the right border line lies outside the window); too narrow a bar keeps it as it is.
  Field& filler = fields_.back();
  const int last_column = width() - 1;
  if (last_column - filler.left > 3) filler.right = last_column;
}

void StatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), bars::kFace);
  bars::Line(painter, bars::kDark, 0, 0, width() - 1, 0);
  painter.translate(0, kClientTop);
  painter.setFont(font());
  for (const Field& field : fields_) DrawField(painter, field);
}

void StatusBar::DrawField(QPainter& painter, const Field& field) const {
  const int l = field.left, t = kTop, r = field.right, b = kBottom;
  // Engraved: outer top and left white, outer bottom and right grey; inner top and left
  // grey, inner bottom and right white.
  bars::FramedRectangle(painter, bars::kLight, bars::kLight, l, t, r, b);
  bars::FramedRectangle(painter, bars::kLight, bars::kFace, l + 1, t + 1, r - 1, b - 1);
  bars::Line(painter, bars::kShadow, l + 1, b - 2, l + 1, t + 1);
  bars::Line(painter, bars::kShadow, l + 1, t + 1, r - 1, t + 1);
  bars::Line(painter, bars::kShadow, l, b, r, b);
  bars::Line(painter, bars::kShadow, r, b, r, t);
  if (field.text.isEmpty()) return;

  const int text_width = painter.fontMetrics().horizontalAdvance(field.text);
  int x = l + 2;
  if (text_width > r - l - 4) {
    // Too wide for its field: its beginning shows (a notice says its count first), not a
    // middle cut on both sides.
  } else if (field.alignment == StatusFieldSpec::kRight) {
    x = r - text_width - 2;
  } else if (field.alignment == StatusFieldSpec::kCentred) {
    x = (r - l - text_width) / 2 + l + 1;
  }
  // A text wider than its field stays inside the frame instead of running over the
  // neighbours' frames.
  painter.save();
  painter.setClipRect(QRect(QPoint(l + 2, t + 2), QPoint(r - 2, b - 2)));
  painter.setPen(bars::kDark);
  painter.drawText(QPoint(x, t + 2 + painter.fontMetrics().ascent()), field.text);
  painter.restore();
}

void StatusBar::mousePressEvent(QMouseEvent* event) {
  if (help_mode_ && event->button() == Qt::LeftButton) emit HelpRequested();
}

}  // namespace tavoli
