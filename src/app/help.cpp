#include "app/help.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tavoli {
namespace {

bool HoldsText(const QString& path, const QByteArray& text) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && file.readAll() == text;
}

bool WriteText(const QString& path, const QByteArray& text) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

}  // namespace

QByteArray HelpText() {
  QFile file(QStringLiteral(":/help/Tavoli.html"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool ShowHelp(const QString& help_path, const HelpOpener& opener) {
  const QByteArray text = HelpText();
  QString path = help_path;
  if (!HoldsText(path, text) && !WriteText(path, text)) {
    path = QDir::temp().filePath(QStringLiteral("Tavoli.html"));
    if (!HoldsText(path, text)) WriteText(path, text);
  }
  const QUrl url = QUrl::fromLocalFile(path);
  return opener ? opener(url) : QDesktopServices::openUrl(url);
}

}  // namespace tavoli
