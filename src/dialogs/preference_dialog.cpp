#include "dialogs/preference_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/qt_text.h"
#include "dialogs/ok_cancel_buttons.h"
#include "texts/cp1250.h"

namespace tavoli {

PreferenceDialog::PreferenceDialog(const Settings& settings, QWidget* parent) : QDialog(parent) {
  setWindowTitle(ToQString("Nastavenie"_cp));
  const PreferenceForm form = PreferenceFormFrom(settings);
  country_code_ = new QLineEdit(ToQString(form.country_code));
  country_code_->setMaxLength(5);
  // The characters of a phone number: blank, # * + - 0-9 ?.
  country_code_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(R"([ #*+\-0-9?]*)"), country_code_));
  no_load_on_ = new QCheckBox(ToQString("Nenačítať &vlastné čísla"_cp));
  no_load_fd_ = new QCheckBox(ToQString("Nenačítať &pevný adresár SIM"_cp));
  mini_help_off_ = new QCheckBox(ToQString("Vypnúť m&ini pomocníka"_cp));
  no_load_on_->setChecked(form.no_load_on);
  no_load_fd_->setChecked(form.no_load_fd);
  mini_help_off_->setChecked(form.mini_help_off);

  auto* frame = new QGroupBox(ToQString("Preferencie"_cp));
  auto* rows = new QFormLayout(frame);
  rows->addRow(ToQString("&Medzinárodná predvoľba"_cp), country_code_);
  rows->addRow(no_load_on_);
  rows->addRow(no_load_fd_);
  rows->addRow(mini_help_off_);
  QDialogButtonBox* buttons = OkCancelButtons(*this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(buttons);
}

PreferenceForm PreferenceDialog::Form() const {
  return {ToCp1250(country_code_->text()), no_load_on_->isChecked(), no_load_fd_->isChecked(),
          mini_help_off_->isChecked()};
}

}  // namespace tavoli
