// The About dialog: the program's name and version.
#pragma once

#include <QDialog>

namespace tavoli {

// The version text of the caption and the dialog: " Verzia 1.56".
QString VersionText();
// The main window's caption: "Tavoli  Verzia 1.56".
QString MainWindowCaption();

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDialog(QWidget* parent);
};

}  // namespace tavoli
