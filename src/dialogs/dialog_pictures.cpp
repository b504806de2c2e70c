#include "dialogs/dialog_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace tavoli {
namespace {

QPixmap Blank(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

}  // namespace

QPixmap EnvelopePicture() {
  QPixmap pixmap = Blank(48);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The page sticking out of the envelope, with lines of text.
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(12.5, 4.5, 24, 26));
  p.setPen(QPen(QColor(40, 80, 160), 1.5));
  for (int y = 10; y <= 22; y += 4) p.drawLine(QPointF(16, y), QPointF(33, y));
  // The envelope.
  p.setPen(QPen(QColor(120, 90, 30), 1.5));
  p.setBrush(QColor(240, 210, 130));
  p.drawRect(QRectF(4.5, 20.5, 39, 23));
  p.drawLine(QPointF(4.5, 20.5), QPointF(24, 34));
  p.drawLine(QPointF(43.5, 20.5), QPointF(24, 34));
  return pixmap;
}

QPixmap PadlockPicture() {
  QPixmap pixmap = Blank(48);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(110, 110, 120), 5));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(13, 5, 22, 26), 0, 180 * 16);
  p.drawLine(QPointF(13, 18), QPointF(13, 22));
  p.drawLine(QPointF(35, 18), QPointF(35, 22));
  p.setPen(QPen(QColor(120, 80, 10), 1.5));
  p.setBrush(QColor(220, 170, 40));
  p.drawRoundedRect(QRectF(7.5, 21.5, 33, 23), 3, 3);
  p.setBrush(QColor(60, 40, 10));
  p.drawEllipse(QPointF(24, 31), 3, 3);
  p.drawRect(QRectF(23, 32, 2, 7));
  return pixmap;
}

QPixmap ForwardPicture() {
  QPixmap pixmap = Blank(48);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // A handset on the left, an arrow bending to the right.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 40, 40));
  p.drawRoundedRect(QRectF(4, 8, 10, 32), 4, 4);
  p.setBrush(QColor(120, 200, 255));
  p.drawRect(QRectF(6, 12, 6, 8));
  QPainterPath arrow;
  arrow.moveTo(18, 36);
  arrow.cubicTo(18, 14, 30, 12, 38, 14);
  p.setPen(QPen(QColor(20, 130, 40), 4, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(arrow);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 130, 40));
  p.drawPolygon(QPolygonF({QPointF(36, 6), QPointF(46, 15), QPointF(35, 21)}));
  return pixmap;
}

QPixmap CablePicture() {
  QPixmap pixmap = Blank(16);
  QPainter p(&pixmap);
  p.setPen(QPen(QColor(30, 30, 30), 2));
  p.drawLine(1, 12, 8, 12);
  p.drawLine(8, 12, 8, 6);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 90, 180));
  p.drawRect(7, 2, 8, 6);
  p.setBrush(QColor(220, 220, 220));
  p.drawRect(9, 3, 1, 3);
  p.drawRect(12, 3, 1, 3);
  return pixmap;
}

QPixmap InfraredPicture() {
  QPixmap pixmap = Blank(16);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(140, 0, 0));
  p.drawEllipse(QRectF(1, 5, 6, 6));
  p.setPen(QPen(QColor(220, 0, 0), 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(2, 2, 10, 12), -50 * 16, 100 * 16);
  p.drawArc(QRectF(1, 0, 14, 16), -50 * 16, 100 * 16);
  return pixmap;
}

}  // namespace tavoli
