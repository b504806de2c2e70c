#include "gui_support/screenshot.h"

#include <QDir>
#include <QPixmap>

namespace tavoli::testing {

QString SaveScreenshot(QWidget& widget, const QString& name) {
  const QString dir = QStringLiteral(TAVOLI_SOURCE_DIR "/build/screenshots");
  if (!QDir().mkpath(dir)) return {};
  const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
  return widget.grab().save(path) ? path : QString();
}

}  // namespace tavoli::testing
