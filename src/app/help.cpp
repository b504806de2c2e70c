#include "app/help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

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

QString InstalledHelpPath() {
  return QDir(QCoreApplication::applicationDirPath())
      .filePath(QStringLiteral("../share/tavoli/Tavoli.html"));
}

bool ShowHelp(const QString& help_path, const HelpOpener& opener, const QString& installed) {
  const QByteArray text = HelpText();
  QString path = help_path;
  // The data folder's copy when it is the program's; else the installed one, which a package
  // keeps in step with the program; else a copy written into the data folder.
  if (!HoldsText(path, text) && !installed.isEmpty() && HoldsText(installed, text)) {
    path = QFileInfo(installed).canonicalFilePath();
  } else if (!HoldsText(path, text) && !WriteText(path, text)) {
    // A folder of this user's own: a fixed name in the shared temporary folder could be a
    // file another user put there, and the browser would show that instead.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    path = QDir(cache).filePath(QStringLiteral("Tavoli.html"));
    if (cache.isEmpty() || !QDir().mkpath(cache) ||
        (!HoldsText(path, text) && !WriteText(path, text))) {
      return false;
    }
  }
  const QUrl url = QUrl::fromLocalFile(path);
  return opener ? opener(url) : QDesktopServices::openUrl(url);
}

}  // namespace tavoli
