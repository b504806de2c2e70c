/*
 * Installs the toolkit's own translation and then the program's additions, and checks that both
 * answer. Lookups by context and source text come first, then real dialog buttons, which must be
 * created after the installation to pick up the words.
 */
#include "app/toolkit_texts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

#include "app/start_up.h"

namespace tavoli {
namespace {

// The words the toolkit's Slovak lacks are ours; the rest stays the toolkit's.
TEST(ToolkitTexts, FillWhatTheToolkitsSlovakLacks) {
  // The result is kept because the toolkit's translation may be missing on a machine; the check
  // that depends on it is then skipped.
  const bool toolkit = InstallToolkitTranslation();
  ASSERT_TRUE(InstallToolkitTexts());
  ASSERT_TRUE(InstallToolkitTexts()) << "a second call installs nothing new";
  struct Row {
    const char* context;
    const char* source;
    const char* slovak;
  } rows[] = {
      {"QPlatformTheme", "Cancel", "Zrušiť"},
      {"QPlatformTheme", "&Yes", "&Áno"},
      {"QPlatformTheme", "&No", "&Nie"},
      {"QColorDialog", "&Pick Screen Color", "&Vybrať farbu z obrazovky"},
      {"QPageSetupWidget", "Page Layout", "Rozloženie strany"},
      {"QPageSetupWidget", "Page order:", "Poradie strán:"},
      {"QPageSetupWidget", "Pages per sheet:", "Strán na hárok:"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.source);
    EXPECT_EQ(QCoreApplication::translate(row.context, row.source), QString::fromUtf8(row.slovak));
  }
  // Texts are keyed by context as well as source, so an unknown context gets the source text back.
  EXPECT_EQ(QCoreApplication::translate("Nowhere", "Cancel"), QStringLiteral("Cancel"));
  if (toolkit) {
    // An untranslated text comes back unchanged, so any difference shows that a translation was
    // found.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"))
        << "the toolkit's own translation still answers";
  }

  // As the boxes show them: the overwrite question of the file dialog, a Cancel button.
  QMessageBox question(QMessageBox::Question, QStringLiteral("?"), QStringLiteral("?"),
                       QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(question.button(QMessageBox::Yes)->text(), QString::fromUtf8("&Áno"));
  EXPECT_EQ(question.button(QMessageBox::No)->text(), QString::fromUtf8("&Nie"));
  QDialogButtonBox buttons(QDialogButtonBox::Cancel);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("Zrušiť"));
}

}  // namespace
}  // namespace tavoli
