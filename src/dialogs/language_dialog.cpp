#include "dialogs/language_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/qt_text.h"
#include "dialogs/ok_cancel_buttons.h"
#include "texts/cp1250.h"
#include "texts/name_tables.h"

namespace tavoli {

LanguageDialog::LanguageDialog(PhoneLink& link, QWidget* parent) : QDialog(parent), choice_(link) {
  setWindowTitle(ToQString("Voľba jazyka"_cp));
  list_ = new QComboBox;
  for (const int code : choice_.codes()) list_->addItem(ToQString(LanguageName(code)));
  list_->setCurrentIndex(choice_.selected_item());
  connect(list_, &QComboBox::activated, this,
          [this] { choice_.SelectText(ToCp1250(list_->currentText())); });
  auto* rows = new QFormLayout;
  rows->addRow(ToQString("&Jazyk"), list_);
  QDialogButtonBox* buttons = OkCancelButtons(*this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(rows);
  layout->addWidget(buttons);
}

}  // namespace tavoli
