#include "app/bars/rendered_pictures.h"

#include <QPixmap>
#include <QResource>
#include <cstring>

namespace tavoli {
namespace {

quint32 Read32(const char* bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<quint32>(b[3]) << 24);
}

}  // namespace

QImage LoadRenderedPicture(const QString& path) {
  // Read where the resource lies: the pictures are stored uncompressed for this.
  const QResource resource(path);
  if (!resource.isValid()) return {};
  const QByteArray data = resource.uncompressedData();
  if (data.size() < 8) return {};
  const quint32 width = Read32(data.constData()), height = Read32(data.constData() + 4);
  // A picture of the bars or the icon: anything larger is not one of ours.
  if (width == 0 || height == 0 || width > 1024 || height > 1024) return {};
  const qsizetype row = static_cast<qsizetype>(width) * 4;
  if (data.size() != 8 + row * static_cast<qsizetype>(height)) return {};
  QImage image(static_cast<int>(width), static_cast<int>(height),
               QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  for (int y = 0; y < image.height(); ++y) {
    std::memcpy(image.scanLine(y), data.constData() + 8 + row * y, static_cast<std::size_t>(row));
  }
  return image;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : kProgramIconSizes) {
    const QImage image =
        LoadRenderedPicture(QStringLiteral(":/rendered/icon/tavoli-%1.argb").arg(size));
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace tavoli
