/*
 * Sizes, places and paints a one-line text box as a child of the window it is given. The
 * constructor and each resize of that window go through Place, which starts from the stored anchor
 * every time, so a box pushed left by a narrow window moves back when the window widens.
 */
#include "app/bars/mini_help_box.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

#include "app/bars/bar_drawing.h"

namespace tavoli {

MiniHelpBox::MiniHelpBox(const QString& text, QPoint anchor, QWidget* window)
    : QWidget(window), text_(text.left(kMaxText)), anchor_(anchor) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(anchor_.x(), anchor_.y(), 5, 5);
  if (window != nullptr) window->installEventFilter(this);
  Place();
  raise();
  show();
}

void MiniHelpBox::Place() {
  const QFontMetrics metrics = fontMetrics();
  const int width = metrics.horizontalAdvance(text_) + 6;
  const int height = metrics.height() + 6;
  int x = anchor_.x();
  const int client_right = parentWidget() != nullptr ? parentWidget()->width() : x + width + 2;
  // In a window 200 wide, a box 60 wide anchored at x = 150 would end past 198, so it starts at
  // 138 instead.
  if (x + width > client_right - 2) x = std::max(0, client_right - 2 - width);
  setGeometry(x, anchor_.y(), width, height);
}

bool MiniHelpBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) Place();
  return QWidget::eventFilter(watched, event);
}

void MiniHelpBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  bars::FramedRectangle(painter, bars::kDark, bars::kLight, 0, 0, width() - 1, height() - 1);
  painter.setPen(bars::kDark);
  painter.setFont(font());
  painter.drawText(QPoint(3, 3 + fontMetrics().ascent()), text_);
}

}  // namespace tavoli
