/*
 * Builds the resource paths of the toolbar's pictures and converts the loaded images to pixmaps,
 * passing a missing or damaged resource on as a null pixmap.
 */
#include "app/bars/bar_pictures.h"

#include <QString>

#include "app/bars/rendered_pictures.h"

namespace tavoli {

QPixmap LoadBarPicture(int number) {
  const QImage image =
      LoadRenderedPicture(QStringLiteral(":/rendered/bars/%1.argb").arg(number));
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QPixmap LoadGroundPicture() {
  const QImage image = LoadRenderedPicture(QStringLiteral(":/rendered/bars/zem.argb"));
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

}  // namespace tavoli
