// Renders SVG pictures once, while the program is built, so that a start loads finished
// pixels instead of parsing and drawing SVG before its first frame.
//
//   tavoli-render-pictures OUT_DIR WIDTHxHEIGHT FILE.svg...  each file at that size
//   tavoli-render-pictures OUT_DIR icon:S,S,... FILE.svg      an icon at each size S×S
//
// Writes OUT_DIR/NAME.argb (NAME-S.argb for an icon): the width and the height as 32-bit
// little-endian numbers, then the rows of premultiplied ARGB32 pixels as QImage holds them,
// so that loading them gives back the very pixels a live render gives.
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

bool Write(const QString& path, const QImage& rendered) {
  const QImage image = rendered.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const auto put32 = [&file](quint32 value) {
    const char bytes[4] = {static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff),
                           static_cast<char>((value >> 16) & 0xff),
                           static_cast<char>((value >> 24) & 0xff)};
    return file.write(bytes, 4) == 4;
  };
  if (!put32(static_cast<quint32>(image.width())) || !put32(static_cast<quint32>(image.height())))
    return false;
  const qint64 row = static_cast<qint64>(image.width()) * 4;
  for (int y = 0; y < image.height(); ++y) {
    if (file.write(reinterpret_cast<const char*>(image.constScanLine(y)), row) != row) return false;
  }
  return file.flush();
}

// The same drawing as a live render of the program: a transparent image of that size.
QImage Render(const QString& svg, QSize size) {
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) return {};
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  painter.end();
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 4) {
    std::fputs("usage: tavoli-render-pictures OUT_DIR WIDTHxHEIGHT|icon:S,S,... FILE.svg...\n",
               stderr);
    return 2;
  }
  const QString out = args[1];
  const QString size = args[2];
  for (qsizetype i = 3; i < args.size(); ++i) {
    const QString name = QFileInfo(args[i]).completeBaseName();
    if (size.startsWith(QLatin1String("icon:"))) {
      const QIcon icon(args[i]);
      for (const QString& side : size.mid(5).split(QLatin1Char(','))) {
        const int s = side.toInt();
        const QImage image = icon.pixmap(QSize(s, s)).toImage();
        if (s <= 0 || image.isNull() ||
            !Write(out + QStringLiteral("/%1-%2.argb").arg(name).arg(s), image)) {
          std::fprintf(stderr, "tavoli-render-pictures: %s at %d failed\n", qPrintable(args[i]), s);
          return 1;
        }
      }
      continue;
    }
    const QStringList wh = size.split(QLatin1Char('x'));
    const QSize target(wh.value(0).toInt(), wh.value(1).toInt());
    const QImage image = Render(args[i], target);
    if (target.isEmpty() || image.isNull() ||
        !Write(out + QStringLiteral("/%1.argb").arg(name), image)) {
      std::fprintf(stderr, "tavoli-render-pictures: %s failed\n", qPrintable(args[i]));
      return 1;
    }
  }
  return 0;
}
