#include <gtest/gtest.h>

#include <QDialog>

// The dialogs' test program runs with a QApplication on the offscreen platform.
TEST(DialogsLibrary, ADialogOpensOffscreen) {
  QDialog dialog;
  dialog.show();
  EXPECT_TRUE(dialog.isVisible());
}
