#include "dialogs/ok_cancel_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "app/button_texts.h"
#include "app/qt_text.h"
#include "texts/cp1250.h"

namespace tavoli {

QDialogButtonBox* OkCancelButtons(QDialog& dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // A desktop's own text for OK may carry a key ("&OK") that a field's key would clash with.
  buttons->button(QDialogButtonBox::Ok)->setText(OkButtonText());
  buttons->button(QDialogButtonBox::Cancel)->setText(CancelButtonText());
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return buttons;
}

}  // namespace tavoli
