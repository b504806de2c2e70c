#include "dialogs/profile_new_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/field_keys.h"
#include "app/qt_text.h"
#include "dialogs/ok_cancel_buttons.h"
#include "session/profiles.h"
#include "texts/cp1250.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr int kTextProfileName = 130;  // "Zadaj meno profilu"
constexpr int kNameFieldLength = 29;

}  // namespace

QValidator::State ProfileNameValidator::validate(QString& input, int& /*pos*/) const {
  return IsValidProfileName(ToCp1250(input)) ? Acceptable : Invalid;
}

ProfileNewDialog::ProfileNewDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(ToQString("Meno profilu"));
  edit_ = new QLineEdit;
  edit_->setMaxLength(kNameFieldLength);
  edit_->setValidator(new ProfileNameValidator(edit_));
  edit_->setMinimumWidth(220);
  QDialogButtonBox* buttons = OkCancelButtons(*this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      FieldLabel(WithKey(ToQString(MessageText(kTextProfileName)), QLatin1Char('m')), edit_));
  layout->addWidget(edit_);
  layout->addWidget(buttons);
}

std::string ProfileNewDialog::name() const { return ToCp1250(edit_->text()); }

}  // namespace tavoli
