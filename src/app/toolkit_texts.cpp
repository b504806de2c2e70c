/*
 * Answers the toolkit's requests for a fixed set of words from a table of Slovak texts.
 * InstallToolkitTexts hangs one translator on the application object, and from then on Qt calls
 * translate() whenever it looks up a text.
 */
#include "app/toolkit_texts.h"

#include <QCoreApplication>
#include <cstring>

namespace tavoli {
namespace {

struct ToolkitText {
  const char* context;
  const char* source;
  const char* slovak;  // UTF-8
};

// The toolkit's words, spelled exactly as it asks for them (with its "&" mnemonics).
constexpr ToolkitText kTexts[] = {
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Save", "Uložiť"},
    {"QPlatformTheme", "Save All", "Uložiť všetko"},
    {"QPlatformTheme", "Open", "Otvoriť"},
    {"QPlatformTheme", "&Yes", "&Áno"},
    {"QPlatformTheme", "Yes to &All", "Áno &všetkým"},
    {"QPlatformTheme", "&No", "&Nie"},
    {"QPlatformTheme", "N&o to All", "Ni&e všetkým"},
    {"QPlatformTheme", "Abort", "Prerušiť"},
    {"QPlatformTheme", "Retry", "Opakovať"},
    {"QPlatformTheme", "Ignore", "Ignorovať"},
    {"QPlatformTheme", "Close without Saving", "Zavrieť bez uloženia"},
    {"QPlatformTheme", "Cancel", "Zrušiť"},
    {"QPlatformTheme", "Close", "Zavrieť"},
    {"QPlatformTheme", "Discard", "Zahodiť"},
    {"QPlatformTheme", "Help", "Pomocník"},
    {"QPlatformTheme", "Apply", "Použiť"},
    {"QPlatformTheme", "Reset", "Obnoviť"},
    {"QPlatformTheme", "Restore Defaults", "Obnoviť predvolené"},
    {"QColorDialog", "&Pick Screen Color", "&Vybrať farbu z obrazovky"},
    {"QPageSetupWidget", "Page Layout", "Rozloženie strany"},
    {"QPageSetupWidget", "Page order:", "Poradie strán:"},
    {"QPageSetupWidget", "Pages per sheet:", "Strán na hárok:"},
};

const QString kObjectName = QStringLiteral("TavoliToolkitTexts");

}  // namespace

// Both context and source must match exactly, mnemonics included: "&Yes" is found, "Yes" is not.
// The disambiguation and the plural count play no part.
QString ToolkitTexts::translate(const char* context, const char* source_text, const char*,
                                int) const {
  if (context == nullptr || source_text == nullptr) return {};
  for (const ToolkitText& text : kTexts) {
    if (std::strcmp(text.context, context) == 0 && std::strcmp(text.source, source_text) == 0) {
      return QString::fromUtf8(text.slovak);
    }
  }
  // A null string tells Qt that this translator has no answer, so it asks the next one installed.
  return {};
}

bool InstallToolkitTexts() {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) return false;
  // ToolkitTexts has no Q_OBJECT, so its type alone would match any QTranslator child, the
  // toolkit's own translation included. The object name singles ours out.
  if (application->findChild<ToolkitTexts*>(kObjectName, Qt::FindDirectChildrenOnly)) return true;
  auto* texts = new ToolkitTexts(application);
  texts->setObjectName(kObjectName);
  QCoreApplication::installTranslator(texts);
  return true;
}

}  // namespace tavoli
