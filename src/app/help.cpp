#include "app/help.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QSaveFile>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <array>
#include <string_view>

#include "app/menu_table.h"
#include "app/bars/rendered_pictures.h"
#include "data/file_read.h"

namespace tavoli {
namespace {

// Only a regular file is compared, and no more of it than the text: a device or a FIFO under
// the help's name must not be read for ever.
bool HoldsText(const QString& path, const QByteArray& text) {
  const FileRead read =
      ReadFileBytes(QFile::encodeName(path).toStdString(), static_cast<std::size_t>(text.size()));
  return read.ok() &&
         read.bytes == std::string_view(text.constData(), static_cast<std::size_t>(text.size()));
}

bool WriteText(const QString& path, const QByteArray& text) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

// The sections of the help for the main menu's popups, in the menu's order.
constexpr std::array<std::string_view, 7> kMenuTopics = {
    "subor", "upravy", "prenos", "zobrazit", "prikazy", "nastavenia", "pomocnik"};

const QString kHelpWindowName = QStringLiteral("HelpWindow");

void ShowMissing(QWidget* owner, const QString& path) {
  QMessageBox box(QMessageBox::Warning, QString::fromUtf8("Pomocník"),
                  QString::fromUtf8("Súbor pomocníka sa nenašiel:\n%1").arg(path), QMessageBox::Ok,
                  owner);
  box.setObjectName(QStringLiteral("HelpMissingBox"));
  box.exec();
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

std::optional<QString> HelpFile(const QString& help_path, const QString& installed) {
  const QByteArray text = HelpText();
  // The data folder's copy when it is the program's; else the installed one, which a package
  // keeps in step with the program; else a copy written into the data folder.
  if (HoldsText(help_path, text)) return QFileInfo(help_path).absoluteFilePath();
  if (!installed.isEmpty() && HoldsText(installed, text)) {
    return QFileInfo(installed).canonicalFilePath();
  }
  if (!text.isEmpty() && WriteText(help_path, text)) {
    return QFileInfo(help_path).absoluteFilePath();
  }
  // A folder of this user's own: a fixed name in the shared temporary folder could be a
  // file another user put there, and it would be shown instead.
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  const QString path = QDir(cache).filePath(QStringLiteral("Tavoli.html"));
  if (text.isEmpty() || cache.isEmpty() || !QDir().mkpath(cache) ||
      (!HoldsText(path, text) && !WriteText(path, text))) {
    return std::nullopt;
  }
  return path;
}

QString HelpTopicOfCommand(Command command) {
  int popup = -1;
  int depth = 0;
  for (const MenuRow& row : MenuCommands()) {
    switch (row.kind) {
      case MenuRow::Kind::kPopup:
        if (depth++ == 0) ++popup;
        break;
      case MenuRow::Kind::kEnd:
        --depth;
        break;
      case MenuRow::Kind::kItem:
        if (row.command == command && popup >= 0 && popup < static_cast<int>(kMenuTopics.size())) {
          const std::string_view topic = kMenuTopics[static_cast<std::size_t>(popup)];
          return QString::fromLatin1(topic.data(), static_cast<qsizetype>(topic.size()));
        }
        break;
      case MenuRow::Kind::kSeparator:
        break;
    }
  }
  return {};
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(kHelpWindowName);
  setWindowTitle(QString::fromUtf8("Tavoli – pomocník"));
  setWindowIcon(ProgramIcon());
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("HelpBrowser"));
  // Links out of the file (a web page) go to the desktop; those inside it stay here.
  browser_->setOpenExternalLinks(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  resize(720, 560);
}

bool HelpWindow::Show(const QUrl& url) {
  const QString path = url.toLocalFile();
  if (!QFileInfo(path).isFile()) {
    ShowMissing(isVisible() ? this : parentWidget(), path);
    return false;
  }
  // The same file again: setSource would not scroll to a new topic of it.
  if (browser_->source().matches(url, QUrl::RemoveFragment)) {
    if (url.hasFragment()) {
      browser_->scrollToAnchor(url.fragment());
    } else {
      browser_->verticalScrollBar()->setValue(0);
    }
  } else {
    browser_->setSource(url);
  }
  show();
  raise();
  activateWindow();
  return true;
}

bool ShowHelpWindow(const QUrl& url) {
  HelpWindow* window = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == kHelpWindowName) window = static_cast<HelpWindow*>(widget);
  }
  if (window == nullptr) {
    window = new HelpWindow();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_QuitOnClose, false);
  }
  const bool shown = window->Show(url);
  if (!shown && !window->isVisible()) window->close();
  return shown;
}

bool ShowHelp(const QString& help_path, const QString& topic, const HelpOpener& opener,
              const QString& installed) {
  const std::optional<QString> file = HelpFile(help_path, installed);
  if (!file) {
    ShowMissing(QApplication::activeWindow(), help_path);
    return false;
  }
  QUrl url = QUrl::fromLocalFile(*file);
  if (!topic.isEmpty()) url.setFragment(topic);
  return opener ? opener(url) : ShowHelpWindow(url);
}

}  // namespace tavoli
