#include "app/file_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "app/start_up.h"
#include "gui_support/screenshot.h"
#include "support/temp_dir.h"
#include "window_fixture.h"

namespace tavoli {
namespace {

TEST(FileDialogs, UserFilesStartAtHomeOrInTheFolderLastUsed) {
  testing::TempDir dir;
  const std::string data = dir.path() + "/data/";
  const std::string pictures = dir.path() + "/pictures/";
  std::filesystem::create_directories(data);
  std::filesystem::create_directories(pictures);
  const std::string home = QFile::encodeName(QDir::homePath()).toStdString();
  struct Case {
    const char* name;
    std::string remembered;
    std::string expected;
  } cases[] = {
      {"nothing chosen yet", "", home},
      {"the data folder is no choice of the user's", data, home},
      {"the data folder written another way", dir.path() + "/data", home},
      {"a folder that went away", dir.path() + "/gone/", home},
      {"the folder last used", pictures, pictures},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StartingFolder(c.remembered, data), c.expected);
  }
  EXPECT_EQ(FolderOfFile("/a/b/c.csv"), "/a/b/");
}

TEST(FileDialogs, OpenDialogsOfEachKind) {
  struct Case {
    FileKind kind;
    const char* path;
    const char* title;
    const char* filter;
    const char* directory;
    const char* initial;
  };
  const Case cases[] = {
      {FileKind::kLogos, "/home/a/logos/", "Adresár s logami", "Logo *.BMP (*.[bB][mM][pP])",
       "/home/a/logos/", "*.BMP"},
      {FileKind::kMelodies, "/home/a/", "Adresár s melódiami", "Melódie *.MID (*.[mM][iI][dD])",
       "/home/a/", "*.MID"},
      {FileKind::kPhoneLists, "/home/a/data/TAVOLI.csv", "Adresár s tel. zoznamami (TAVOLI.csv)",
       "Tel. zoznam *.csv (*.[cC][sS][vV])", "/home/a/data", "*.CSV"},
      {FileKind::kPhoneLists, "/d/a-very-long-list-file-name.csv",
       "Adresár s tel. zoznamami (a-very-long-list-fil)", "Tel. zoznam *.csv (*.[cC][sS][vV])",
       "/d", "*.CSV"},
      {FileKind::kCards, "/home/a/", "Vizitky *.VCF", "Adresár s vizitkami (*.[vV][cC][fF])",
       "/home/a/", "*.VCF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const FileDialogSetup setup = OpenFileSetup(c.kind, c.path);
    EXPECT_FALSE(setup.save);
    EXPECT_EQ(setup.title, QString::fromUtf8(c.title));
    EXPECT_EQ(NameFilter(setup), QString::fromUtf8(c.filter));
    EXPECT_EQ(setup.directory, QString::fromUtf8(c.directory));
    EXPECT_EQ(setup.initial_name, QString::fromUtf8(c.initial));
  }
}

TEST(FileDialogs, SaveDialogs) {
  const FileDialogSetup csv = SaveFileSetup(FileKind::kPhoneLists, "");
  EXPECT_TRUE(csv.save);
  EXPECT_EQ(csv.title, QString::fromUtf8("Adresár pre export"));
  EXPECT_EQ(csv.filter_name, QString::fromUtf8("CSV (čiarky) *.CSV "));
  EXPECT_EQ(csv.initial_name, QStringLiteral("*.CSV"));
  const FileDialogSetup cards = SaveFileSetup(FileKind::kCards, "/x/");
  EXPECT_EQ(cards.filter_name, QString::fromUtf8("Vizitky *.VCF "));
  EXPECT_EQ(cards.initial_name, QStringLiteral("*.VCF"));
  EXPECT_EQ(cards.directory, QStringLiteral("/x/"));
  EXPECT_TRUE(csv.other_pattern.isEmpty());
  const FileDialogSetup organiser = SaveFileSetup(FileKind::kOrganiser, "");
  EXPECT_EQ(organiser.filter_name, csv.filter_name);
  EXPECT_EQ(organiser.other_filter_name, QStringLiteral("iCalendar *.ics"));
  EXPECT_TRUE(IsICalendarPath("/home/jana/Kalendár.ICS"));
  EXPECT_FALSE(IsICalendarPath("/home/jana/ics.csv"));
}

TEST(FileDialogs, ResultsAndCancel) {
  auto choose = [](const char* file) {
    return [file](QWidget*, const FileDialogSetup&) -> std::optional<QString> {
      if (file == nullptr) return std::nullopt;
      return QString::fromUtf8(file);
    };
  };
  EXPECT_EQ(OpenFileDialog(nullptr, FileKind::kLogos, "/a/", choose("/b/c/logo.bmp")), "/b/c/")
      << "logos and melodies give the folder of the chosen file";
  EXPECT_EQ(OpenFileDialog(nullptr, FileKind::kMelodies, "/a/", choose("/b/x.MID")), "/b/");
  EXPECT_EQ(OpenFileDialog(nullptr, FileKind::kPhoneLists, "/a/l.csv", choose("/b/Zoznam.CSV")),
            "/b/Zoznam.CSV");
  EXPECT_EQ(OpenFileDialog(nullptr, FileKind::kPhoneLists, "/a/l.csv", choose(nullptr)),
            std::nullopt);
  EXPECT_EQ(SaveFileDialog(nullptr, FileKind::kCards, "", choose("/b/k.vcf")), "/b/k.vcf");
  EXPECT_EQ(SaveFileDialog(nullptr, FileKind::kCards, "", choose(nullptr)), std::nullopt);
}

TEST(FileDialogs, ThePatternMatchesInAnyLetterCase) {
  // As the program starts: the toolkit's own texts of the dialog in Slovak.
  ASSERT_TRUE(InstallToolkitTranslation());
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
  testing::TempDir dir;
  for (const char* name : {"upper.CSV", "lower.csv", "Mixed.CsV", "other.txt"}) {
    testing::WriteFileBytes(dir.File(name), "");
  }
  QString title, directory;
  QStringList filters;
  bool details_hidden = false;
  testing::WhenModalOpens([&](QWidget* widget) {
    auto* dialog = static_cast<QFileDialog*>(widget);
    details_hidden = dialog->testOption(QFileDialog::HideNameFilterDetails);
    title = dialog->windowTitle();
    filters = dialog->nameFilters();
    directory = dialog->directory().absolutePath();
    QTest::qWait(200);  // the folder is read in the background
    testing::SaveScreenshot(*dialog, QStringLiteral("open_file_dialog"));
    static_cast<QDialog*>(dialog)->reject();
  });
  EXPECT_EQ(RunFileDialog(nullptr, OpenFileSetup(FileKind::kPhoneLists, dir.File("lower.csv"))),
            std::nullopt)
      << "Cancel";
  EXPECT_EQ(title, QString::fromUtf8("Adresár s tel. zoznamami (lower.csv)"));
  EXPECT_EQ(filters, QStringList{QStringLiteral("Tel. zoznam *.csv (*.[cC][sS][vV])")});
  EXPECT_TRUE(details_hidden) << "the filter shows as its name, without the bracket pattern";
  EXPECT_EQ(directory, QDir(QString::fromStdString(dir.path())).absolutePath());
  // The filter's patterns as QFileDialog reads them.
  const QStringList patterns = QStringList{QStringLiteral("*.[cC][sS][vV]")};
  for (const char* name : {"upper.CSV", "lower.csv", "Mixed.CsV"}) {
    EXPECT_TRUE(QDir::match(patterns, QString::fromLatin1(name))) << name;
  }
  EXPECT_FALSE(QDir::match(patterns, QStringLiteral("other.txt")));
}

// Types `name` into the dialog that opens and confirms it; `then` acts on what opens next
// (the question, or the toolkit's own refusal) a moment later, and a dialog still open then is
// cancelled, so a refusal ends the test instead of holding it.
void TypeNameAndConfirm(const QString& name, std::function<void(QWidget*)> then = {}) {
  testing::WhenModalOpens([name, then](QWidget* widget) {
    QPointer<QFileDialog> dialog(qobject_cast<QFileDialog*>(widget));
    ASSERT_NE(dialog, nullptr);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    QTimer::singleShot(300, [dialog, then] {
      QWidget* next = QApplication::activeModalWidget();
      if (next && next != dialog.data()) {
        if (then) {
          then(next);
        } else {
          static_cast<QDialog*>(next)->reject();
        }
      }
      if (dialog && dialog->isVisible()) dialog->reject();
    });
    // What Return in the name field does.
    QMetaObject::invokeMethod(dialog.data(), "accept", Qt::DirectConnection);
  });
}

// Rejects the file dialog when it shows again (after a question sent the user back to it).
void RejectFileDialogWhenItReopens(int tries = 2000) {
  QTimer::singleShot(5, [tries] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog != nullptr && dialog->isVisible()) {
      dialog->reject();
    } else if (tries > 0) {
      RejectFileDialogWhenItReopens(tries - 1);
    }
  });
}

// "Zmeniť lokálny adresár" names a list that does not exist yet (it is made at the next
// save); the dialog refused it with "Súbor nenájdený".
TEST(FileDialogs, TheLocalListDialogTakesANewFile) {
  ASSERT_TRUE(InstallToolkitTranslation());
  testing::TempDir dir;
  testing::WriteFileBytes(dir.File("TAVOLI.csv"), "");
  std::optional<std::string> chosen;
  TypeNameAndConfirm(QStringLiteral("novy.csv"));
  chosen = ChooseLocalListFile(nullptr, dir.File("TAVOLI.csv"));
  EXPECT_EQ(chosen, dir.File("novy.csv"));
  // The other open dialogs still want a file that is there.
  TypeNameAndConfirm(QStringLiteral("novy.csv"));
  EXPECT_EQ(OpenFileDialog(nullptr, FileKind::kPhoneLists, dir.File("TAVOLI.csv")), std::nullopt);
}

// An appending export (the calls, the messages) asks whether to add to an existing file, in
// Slovak, with Slovak buttons; it asked whether to replace it, with "Yes" and "No".
TEST(FileDialogs, AnAppendingExportAsksWhetherToAppend) {
  ASSERT_TRUE(InstallToolkitTranslation());
  testing::TempDir dir;
  testing::WriteFileBytes(dir.File("hovory.csv"), "old\r\n");
  struct Case {
    const char* name;
    const char* button;  // the one pressed
    bool chosen;
  };
  const Case cases[] = {{"Pridať", "Pridať", true}, {"Zrušiť", "Zrušiť", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString title, text;
    QStringList buttons;
    TypeNameAndConfirm(QStringLiteral("hovory.csv"), [&](QWidget* next) {
      auto* box = qobject_cast<QMessageBox*>(next);
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      text = box->text();
      for (QAbstractButton* b : box->buttons()) buttons << b->text();
      testing::SaveScreenshot(*box, QStringLiteral("export_append_question"));
      for (QAbstractButton* b : box->buttons()) {
        if (b->text() == QString::fromUtf8(c.button)) b->click();
      }
      // Zrušiť goes back to the file dialog for another name: close it there.
      if (!c.chosen) RejectFileDialogWhenItReopens();
    });
    const std::optional<std::string> chosen =
        SaveFileDialog(nullptr, FileKind::kPhoneLists, dir.path() + "/", RunFileDialog,
                       /*appends=*/true);
    EXPECT_EQ(text,
              QString::fromUtf8("Súbor „hovory.csv“ už existuje. Pridať export na jeho koniec?"));
    EXPECT_EQ(title, QString::fromUtf8("Adresár pre export"));
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QString::fromUtf8("Pridať"), QString::fromUtf8("Zrušiť")}));
    EXPECT_EQ(chosen.has_value(), c.chosen);
    if (c.chosen) EXPECT_EQ(*chosen, dir.File("hovory.csv"));
  }
}

}  // namespace
}  // namespace tavoli
