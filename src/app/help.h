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

// Makes sure `help_path` holds the help text, then asks `opener` to open it. Returns whether
// the opener took it; when the file cannot be written there, the help goes to a file in the
// temporary folder instead.
bool ShowHelp(const QString& help_path, const HelpOpener& opener);

}  // namespace tavoli
