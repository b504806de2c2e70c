// The help file: Tavoli.html, our own Slovak text about every menu command, view, key and
// dialog, shown in a help window of our own, so it works without any browser or URL launcher.
// The copy in the program's resources is written to the help path when that file is missing
// or older, so the help always matches the program.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

#include "texts/command.h"

class QTextBrowser;

namespace tavoli {

// Shows a help URL (a local file, perhaps with a topic as its fragment); by default
// ShowHelpWindow, a recorder in the tests.
using HelpOpener = std::function<bool(const QUrl&)>;

// The help text of the resources (":/help/Tavoli.html"), UTF-8.
QByteArray HelpText();

// Where an installed program keeps its help: share/tavoli/Tavoli.html beside its bin/.
QString InstalledHelpPath();

// The file the help shows: `help_path` when it holds the help text, else the `installed` copy
// when that does, else `help_path` after writing the text there (a file in the user's cache
// folder when it cannot be written). nullopt when no copy could be found or written.
std::optional<QString> HelpFile(const QString& help_path,
                                const QString& installed = InstalledHelpPath());

// The topic (an anchor of the help) of a menu command: its menu's section; empty for a
// number no menu holds.
QString HelpTopicOfCommand(Command command);

// The help window: the help file in a browser of its own, with back and forward on the keys
// a browser has (Alt+Left, Alt+Right) and links inside the file followed.
class HelpWindow : public QWidget {
 public:
  explicit HelpWindow(QWidget* parent = nullptr);
  // Shows `url` (its fragment is the topic); false, showing a box that names the file, when
  // the file is missing.
  bool Show(const QUrl& url);
  QTextBrowser& Browser() { return *browser_; }

 private:
  QTextBrowser* browser_;
};

// Shows `url` in the help window of this program, made on first use and raised afterwards.
// A missing file gives a box that names its path; returns false then.
bool ShowHelpWindow(const QUrl& url);

// Opens the help at `topic` (empty: at the top): HelpFile(help_path, installed) through
// `opener` (ShowHelpWindow when empty). A help that cannot be found gives a box naming the
// path that was looked for; returns whether the help was shown.
bool ShowHelp(const QString& help_path, const QString& topic, const HelpOpener& opener,
              const QString& installed = InstalledHelpPath());

}  // namespace tavoli
