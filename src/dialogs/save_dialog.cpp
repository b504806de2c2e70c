#include "dialogs/save_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/field_keys.h"
#include "app/qt_text.h"
#include "dialogs/ok_cancel_buttons.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

constexpr int kIndexFieldLength = 29;

}  // namespace

SaveDialog::SaveDialog(const SaveForm& form, QWidget* parent) : QDialog(parent) {
  setWindowTitle(ToQString("Odeslání adresáře"_cp));
  const std::array<std::string_view, 5> captions = {"&Pevný adresár SIM"_cp, "&Adresár na SIM"_cp,
                                                    "Adresár v &telefóne"_cp, "&Vlastné čísla"_cp,
                                                    "&Kontakty"};
  auto* frame = new QGroupBox(ToQString("Typ adresára"_cp));
  auto* column = new QVBoxLayout(frame);
  for (std::size_t i = 0; i < storages_.size(); ++i) {
    storages_[i] = new QCheckBox(ToQString(captions[i]));
    storages_[i]->setChecked(form.storages[i]);
    column->addWidget(storages_[i]);
  }
  only_changed_ = new QCheckBox(ToQString("Odoslať len &zmenené záznamy"_cp));
  only_changed_->setChecked(form.only_changed);
  range_only_ = new QCheckBox(ToQString("Odoslať len v &rozsahu indexou:"_cp));
  range_only_->setChecked(form.index_range_only);
  index_min_ = new QLineEdit(ToQString(form.index_min));
  index_max_ = new QLineEdit(ToQString(form.index_max));
  for (QLineEdit* edit : {index_min_, index_max_}) {
    edit->setMaxLength(kIndexFieldLength);
    edit->setMaximumWidth(80);
  }
  auto* range_row = new QHBoxLayout;
  range_row->addWidget(FieldLabel(ToQString("&Od"), index_min_));
  range_row->addWidget(index_min_);
  range_row->addWidget(FieldLabel(ToQString("&Do"), index_max_));
  range_row->addWidget(index_max_);
  range_row->addStretch();

  QDialogButtonBox* buttons = OkCancelButtons(*this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(only_changed_);
  layout->addWidget(range_only_);
  layout->addLayout(range_row);
  layout->addWidget(buttons);
}

SaveForm SaveDialog::Form() const {
  SaveForm form;
  for (std::size_t i = 0; i < storages_.size(); ++i) form.storages[i] = storages_[i]->isChecked();
  form.only_changed = only_changed_->isChecked();
  form.index_range_only = range_only_->isChecked();
  form.index_min = ToCp1250(index_min_->text());
  form.index_max = ToCp1250(index_max_->text());
  return form;
}

}  // namespace tavoli
