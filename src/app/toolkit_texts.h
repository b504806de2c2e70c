// Slovak for the toolkit's own words that its Slovak translation leaves out: the buttons of
// its message boxes ("Cancel", "&Yes", "&No" of the file dialog's overwrite question), the
// colour dialog's "&Pick Screen Color" and the page set-up's "Page Layout", "Page order:" and
// "Pages per sheet:". Installed beside the toolkit's translation; it answers only for these
// texts, so everything else stays the toolkit's.
#pragma once

#include <QString>
#include <QTranslator>

namespace tavoli {

class ToolkitTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source_text, const char* disambiguation,
                    int n) const override;
};

// Installs ToolkitTexts into the application once (owned by it). Returns false without an
// application.
bool InstallToolkitTexts();

}  // namespace tavoli
