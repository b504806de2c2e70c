// The open and save dialogs for the program's files (logos, melodies, phone lists, cards):
// titles, filter names, starting folders and initial names as the program always had them,
// on QFileDialog. The file patterns match in any letter case ("*.csv" finds LIST.CSV).
//
// Paths are the core's std::string paths (the file system's bytes); the texts are Slovak.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace tavoli {

// kOrganiser: the calendar view's export, CSV or iCalendar; kBackup: the whole phone's archive.
enum class FileKind {
  kLogos = 0,
  kMelodies = 1,
  kPhoneLists = 3,
  kCards = 4,
  kOrganiser = 5,
  kBackup = 6,
};

struct FileDialogSetup {
  bool save = false;
  QString title;
  QString filter_name;   // "Tel. zoznam *.csv"
  QString pattern;       // "*.csv"
  QString directory;     // where the dialog starts
  QString initial_name;  // "*.CSV"
  // A second filter offered beside the first (the organiser's "iCalendar *.ics"), or empty.
  QString other_filter_name;
  QString other_pattern;    // "*.ics": a file chosen under it without a suffix gets ".ics"
  bool may_be_new = false;  // an open dialog that also takes the name of a file not made yet
  bool appends = false;     // a save dialog whose export goes on the end of an existing file
};

// Where a dialog for the user's own files of one kind starts: `remembered`, the folder last
// used for that kind, when it is an existing folder other than the program's `data_dir`
// (hidden, and no place the user chose); else the home folder.
std::string StartingFolder(const std::string& remembered, const std::string& data_dir);

// The folder of a chosen file, ending in "/".
std::string FolderOfFile(const std::string& path);

// The open dialog of `kind` starting from `path`: kind 3 starts in the folder of the file
// `path` and names its file in the title; the others start in `path`.
FileDialogSetup OpenFileSetup(FileKind kind, const std::string& path);
// The save dialog of `kind` (cards, or CSV for every other export, the organiser's also as
// iCalendar) starting in `path`.
FileDialogSetup SaveFileSetup(FileKind kind, const std::string& path);
// The name filter QFileDialog gets: "Tel. zoznam *.csv (*.[cC][sS][vV])".
QString NameFilter(const FileDialogSetup& setup);
// Whether `path` names an iCalendar file: it ends in ".ics" in any letter case.
bool IsICalendarPath(const std::string& path);

// Shows the dialog and returns the chosen file; nullopt on Cancel. The tests put their own
// chooser in its place.
using FileChooser = std::function<std::optional<QString>(QWidget* owner, const FileDialogSetup&)>;
std::optional<QString> RunFileDialog(QWidget* owner, const FileDialogSetup& setup);

// OpenFileDialog (owner, kind, path): the chosen file, or for logos and melodies the folder
// of the chosen file; nullopt on Cancel.
std::optional<std::string> OpenFileDialog(QWidget* owner, FileKind kind, const std::string& path,
                                          const FileChooser& chooser = RunFileDialog);
// SaveFileDialog (owner, kind, path): the chosen file; nullopt on Cancel. With `appends`
// an existing file is not replaced but added to, and the dialog asks that question.
std::optional<std::string> SaveFileDialog(QWidget* owner, FileKind kind, const std::string& path,
                                          const FileChooser& chooser = RunFileDialog,
                                          bool appends = false);
// The open dialog of "Zmeniť lokálny adresár": a phone-list dialog that also takes the name
// of a list not made yet (an absent file is an empty list, written at the next save).
std::optional<std::string> ChooseLocalListFile(QWidget* owner, const std::string& path,
                                               const FileChooser& chooser = RunFileDialog);

}  // namespace tavoli
