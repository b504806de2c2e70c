#include "app/view_bitmaps.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <map>
#include <memory>
#include <string>

namespace tavoli {
namespace {

struct Loaded {
  std::unique_ptr<QSvgRenderer> renderer;
  QPixmap pixmap;
};

const Loaded& Load(std::string_view name) {
  static std::map<std::string, Loaded, std::less<>> cache;
  const auto found = cache.find(name);
  if (found != cache.end()) return found->second;
  Loaded& loaded = cache[std::string(name)];
  const QString path =
      QStringLiteral(":/views/%1.svg").arg(QString::fromLatin1(name.data(), name.size()));
  if (!name.empty() && QFile::exists(path)) {
    loaded.renderer = std::make_unique<QSvgRenderer>(path);
    if (loaded.renderer->isValid()) {
      const QSize size = loaded.renderer->defaultSize();
      loaded.pixmap = QPixmap(size);
      loaded.pixmap.fill(Qt::transparent);
      QPainter painter(&loaded.pixmap);
      loaded.renderer->render(&painter);
    } else {
      loaded.renderer.reset();
    }
  }
  return loaded;
}

}  // namespace

QSize ViewBitmapSize(std::string_view name) {
  const Loaded& loaded = Load(name);
  return loaded.renderer ? loaded.pixmap.size() : QSize();
}

const QPixmap& ViewBitmap(std::string_view name) { return Load(name).pixmap; }

void RenderViewBitmap(QPainter& painter, std::string_view name, const QRectF& target) {
  const Loaded& loaded = Load(name);
  if (loaded.renderer) loaded.renderer->render(&painter, target);
}

}  // namespace tavoli
