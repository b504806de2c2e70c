#include "app/bar_placeholders.h"

#include <QMouseEvent>
#include <QPainter>

namespace tavoli {
namespace {

const QColor kBarGrey(192, 192, 192);

}  // namespace

std::optional<PlaceholderBarTables> LoadPlaceholderBarTables(QString*) {
  return PlaceholderBarTables{};
}

PlaceholderToolBar::PlaceholderToolBar(const PlaceholderBarTables&, QWidget* parent)
    : QWidget(parent) {
  setFixedHeight(sizeHint().height());
}

void PlaceholderToolBar::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), kBarGrey); }

void PlaceholderToolBar::mousePressEvent(QMouseEvent*) {
  if (help_mode_) emit HelpRequested();
}

PlaceholderStatusBar::PlaceholderStatusBar(const PlaceholderBarTables&, QWidget* parent)
    : QWidget(parent) {
  setFixedHeight(sizeHint().height());
}

void PlaceholderStatusBar::SetFieldText(int field, const QString& text) {
  if (field < 1 || field > static_cast<int>(texts_.size())) return;
  texts_[field - 1] = text.left(60);
  repaint();
}

QString PlaceholderStatusBar::FieldText(int field) const {
  if (field < 1 || field > static_cast<int>(texts_.size())) return {};
  return texts_[field - 1];
}

void PlaceholderStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kBarGrey);
  // The fields' columns: widths 12, 7, 18, 12, 20, 8 in units of 8 pixels, plus 9.
  static constexpr int kWidths[] = {12, 7, 18, 12, 20, 8};
  int x = 0;
  for (int i = 0; i < 6; ++i) {
    const QRect field(x, 0, 8 * kWidths[i] + 9, 21);
    painter.drawText(field, Qt::AlignCenter, texts_[i]);
    x += field.width();
  }
}

void PlaceholderStatusBar::mousePressEvent(QMouseEvent*) {
  if (help_mode_) emit HelpRequested();
}

PlaceholderColumnHeader::PlaceholderColumnHeader(QWidget* parent) : QWidget(parent) {
  setFixedHeight(sizeHint().height());
}

void PlaceholderColumnHeader::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), kBarGrey);
}

void PlaceholderColumnHeader::mousePressEvent(QMouseEvent*) {
  if (help_mode_) emit HelpRequested();
}

}  // namespace tavoli
