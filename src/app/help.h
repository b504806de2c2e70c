// The help file: Tavoli.html, our own Slovak text about every menu command, view, key and
// dialog, opened in the desktop's browser. The copy in the program's resources is written to
// the help path when that file is missing or older, so the help always matches the program.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace tavoli {

// Opens a URL; QDesktopServices::openUrl by default, a recorder in the tests.
using HelpOpener = std::function<bool(const QUrl&)>;

// The help text of the resources (":/help/Tavoli.html"), UTF-8.
QByteArray HelpText();

// Where an installed program keeps its help: share/tavoli/Tavoli.html beside its bin/.
QString InstalledHelpPath();

// Opens the help: `help_path` when it holds the help text, else the `installed` copy when that
// does, else `help_path` after writing the text there (a file in the user's cache folder when
// it cannot be written). Returns whether the opener took it; false, opening nothing, when no
// copy could be written.
bool ShowHelp(const QString& help_path, const HelpOpener& opener,
              const QString& installed = InstalledHelpPath());

}  // namespace tavoli
