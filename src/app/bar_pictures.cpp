#include "app/bar_pictures.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

namespace tavoli {
namespace {

QPixmap Render(const QString& path, QSize size) {
  QSvgRenderer renderer(path);
  if (!renderer.isValid()) return {};
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  painter.end();
  return QPixmap::fromImage(image);
}

}  // namespace

QPixmap LoadBarPicture(int number) {
  return Render(QStringLiteral(":/bars/pictures/%1.svg").arg(number), QSize(20, 20));
}

QPixmap LoadGroundPicture() {
  return Render(QStringLiteral(":/bars/pictures/zem.svg"), QSize(50, 36));
}

}  // namespace tavoli
