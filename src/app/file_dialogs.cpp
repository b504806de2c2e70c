#include "app/file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "app/qt_text.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

// Message numbers of the dialogs' texts.
constexpr int kLogoFilter = 61, kLogoTitle = 62;
constexpr int kMelodyFilter = 63, kMelodyTitle = 64;
constexpr int kListFilter = 65, kListTitle = 66;
constexpr int kCardsName = 131, kCardsFilter = 132;
constexpr int kCsvFilter = 128, kExportTitle = 129;
// The title of the phone-list dialog names at most this much of the file.
constexpr int kTitleFileChars = 20;

QString Message(int number) { return ToQString(MessageText(number)); }
QString PathText(const std::string& path) { return QFile::decodeName(path.c_str()); }

// "*.csv" in every letter case: "*.[cC][sS][vV]".
QString AnyCase(const QString& pattern) {
  QString result;
  for (const QChar c : pattern) {
    if (c.isLetter()) {
      result += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace

std::string StartingFolder(const std::string& remembered, const std::string& data_dir) {
  const QFileInfo folder(PathText(remembered));
  if (!remembered.empty() && folder.isDir() &&
      folder.canonicalFilePath() != QFileInfo(PathText(data_dir)).canonicalFilePath()) {
    return remembered;
  }
  return std::string(QFile::encodeName(QDir::homePath()).constData());
}

std::string FolderOfFile(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

FileDialogSetup OpenFileSetup(FileKind kind, const std::string& path) {
  FileDialogSetup setup;
  setup.directory = PathText(path);
  switch (kind) {
    case FileKind::kLogos:
      setup.filter_name = Message(kLogoFilter);
      setup.title = Message(kLogoTitle);
      setup.initial_name = QStringLiteral("*.BMP");
      break;
    case FileKind::kMelodies:
      setup.filter_name = Message(kMelodyFilter);
      setup.title = Message(kMelodyTitle);
      setup.initial_name = QStringLiteral("*.MID");
      break;
    case FileKind::kPhoneLists: {
      const QFileInfo file(PathText(path));
      setup.filter_name = Message(kListFilter);
      setup.title = Message(kListTitle) + QStringLiteral(" (") +
                    file.fileName().left(kTitleFileChars) + QLatin1Char(')');
      setup.initial_name = QStringLiteral("*.CSV");
      setup.directory = file.path();
      break;
    }
    case FileKind::kCards:
      // The two texts stand the other way round than for the other kinds; they always did.
      setup.filter_name = Message(kCardsName);
      setup.title = Message(kCardsFilter);
      setup.initial_name = QStringLiteral("*.VCF");
      break;
    case FileKind::kOrganiser:
      setup.filter_name = Message(kCsvFilter);
      setup.title = Message(kListTitle);
      setup.initial_name = QStringLiteral("*.CSV");
      break;
    case FileKind::kBackup:
      setup.filter_name = QString::fromUtf8("Záloha telefónu *.tar");
      setup.title = QString::fromUtf8("Obnoviť z zálohy");
      setup.initial_name = QStringLiteral("*.TAR");
      break;
  }
  setup.pattern = setup.initial_name.toLower();
  return setup;
}

FileDialogSetup SaveFileSetup(FileKind kind, const std::string& path) {
  FileDialogSetup setup;
  setup.save = true;
  setup.title = Message(kExportTitle);
  setup.directory = PathText(path);
  if (kind == FileKind::kCards) {
    setup.filter_name = Message(kCardsFilter) + QLatin1Char(' ');
    setup.initial_name = QStringLiteral("*.VCF");
  } else if (kind == FileKind::kBackup) {
    setup.title = QString::fromUtf8("Zálohovať telefón");
    setup.filter_name = QString::fromUtf8("Záloha telefónu *.tar ");
    setup.initial_name = QStringLiteral("*.TAR");
  } else {
    setup.filter_name = Message(kCsvFilter) + QLatin1Char(' ');
    setup.initial_name = QStringLiteral("*.CSV");
  }
  setup.pattern = setup.initial_name.toLower();
  if (kind == FileKind::kOrganiser) {
    setup.other_filter_name = QStringLiteral("iCalendar *.ics");
    setup.other_pattern = QStringLiteral("*.ics");
  }
  return setup;
}

bool IsICalendarPath(const std::string& path) {
  return QString::fromStdString(path).endsWith(QStringLiteral(".ics"), Qt::CaseInsensitive);
}

QString NameFilter(const FileDialogSetup& setup) {
  return setup.filter_name.trimmed() + QStringLiteral(" (") + AnyCase(setup.pattern) +
         QLatin1Char(')');
}

std::optional<QString> RunFileDialog(QWidget* owner, const FileDialogSetup& setup) {
  QFileDialog dialog(owner, setup.title, setup.directory);
  dialog.setObjectName(setup.save ? QStringLiteral("SaveFileDialog")
                                  : QStringLiteral("OpenFileDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(setup.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(setup.save || setup.may_be_new ? QFileDialog::AnyFile
                                                    : QFileDialog::ExistingFile);
  // The toolkit's own question would offer to replace a file an appending export adds to.
  if (setup.appends) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // The filter reads as its name ("Tel. zoznam *.csv"); the any-case pattern behind it stays
  // out of sight.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  QStringList filters{NameFilter(setup)};
  FileDialogSetup other;
  other.filter_name = setup.other_filter_name;
  other.pattern = setup.other_pattern;
  if (!setup.other_pattern.isEmpty()) filters.append(NameFilter(other));
  dialog.setNameFilters(filters);
  dialog.selectFile(setup.initial_name);
  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
      return std::nullopt;
    }
    QString chosen = dialog.selectedFiles().front();
    if (filters.size() > 1 && dialog.selectedNameFilter() == filters[1] &&
        QFileInfo(chosen).suffix().isEmpty()) {
      chosen += setup.other_pattern.mid(1);  // ".ics"
    }
    if (!setup.appends || !QFileInfo::exists(chosen)) return chosen;
    QMessageBox box(QMessageBox::Question, setup.title,
                    QString::fromUtf8("Súbor „%1“ už existuje. Pridať export na jeho koniec?")
                        .arg(QFileInfo(chosen).fileName()),
                    QMessageBox::NoButton, &dialog);
    QPushButton* add = box.addButton(QString::fromUtf8("Pridať"), QMessageBox::AcceptRole);
    box.addButton(QString::fromUtf8("Zrušiť"), QMessageBox::RejectRole);
    box.setDefaultButton(add);
    box.exec();
    if (box.clickedButton() == add) return chosen;
    // Back in the dialog, for another name.
  }
}

std::optional<std::string> OpenFileDialog(QWidget* owner, FileKind kind, const std::string& path,
                                          const FileChooser& chooser) {
  const std::optional<QString> chosen = chooser(owner, OpenFileSetup(kind, path));
  if (!chosen || chosen->isEmpty()) return std::nullopt;
  QString result = *chosen;
  if (kind == FileKind::kLogos || kind == FileKind::kMelodies) {
    result = QFileInfo(result).path() + QLatin1Char('/');
  }
  return std::string(QFile::encodeName(result).constData());
}

std::optional<std::string> SaveFileDialog(QWidget* owner, FileKind kind, const std::string& path,
                                          const FileChooser& chooser, bool appends) {
  FileDialogSetup setup = SaveFileSetup(kind, path);
  setup.appends = appends;
  const std::optional<QString> chosen = chooser(owner, setup);
  if (!chosen || chosen->isEmpty()) return std::nullopt;
  return std::string(QFile::encodeName(*chosen).constData());
}

std::optional<std::string> ChooseLocalListFile(QWidget* owner, const std::string& path,
                                               const FileChooser& chooser) {
  FileDialogSetup setup = OpenFileSetup(FileKind::kPhoneLists, path);
  setup.may_be_new = true;
  const std::optional<QString> chosen = chooser(owner, setup);
  if (!chosen || chosen->isEmpty()) return std::nullopt;
  return std::string(QFile::encodeName(*chosen).constData());
}

}  // namespace tavoli
