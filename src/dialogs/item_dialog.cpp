#include "dialogs/item_dialog.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QValidator>

#include "app/button_texts.h"
#include "dialogs/item_validators.h"

namespace tavoli {

ItemDialog::ItemDialog(QWidget* parent, const QString& caption) : QDialog(parent) {
  setWindowTitle(caption);
  setModal(true);
}

void ItemDialog::accept() {
  // In tab order (the order the fields were created in), so the first failing field is the
  // one that gets the focus: a layout may have moved fields into frames of their own.
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (!edit || !isAncestorOf(edit) || !edit->isEnabled() || !edit->validator()) continue;
    const auto* rules = qobject_cast<const FieldValidator*>(edit->validator());
    const bool confirmable = rules ? rules->Confirmable(edit->text()) : edit->hasAcceptableInput();
    if (!confirmable) {
      edit->setFocus(Qt::OtherFocusReason);
      edit->selectAll();
      return;
    }
  }
  if (!FieldsAgree()) return;
  QDialog::accept();
}

void ItemDialog::SetFieldText(QLineEdit* edit, const QString& text) {
  // Without its validator for the moment: a stored text beyond the typing limit would leave
  // the field marked invalid, and the field would then take any character typed.
  const QValidator* validator = edit->validator();
  edit->setValidator(nullptr);
  edit->setText(text);
  edit->setValidator(validator);
}

QLineEdit* ItemDialog::AddEdit(int chars) {
  auto* edit = new QLineEdit(this);
  const QFontMetrics metrics(edit->font());
  edit->setMinimumWidth(metrics.averageCharWidth() * chars + 12);
  return edit;
}

QDialogButtonBox* ItemDialog::AddButtons() {
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(OkButtonText(), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(CancelButtonText(), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &ItemDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &ItemDialog::reject);
  return buttons;
}

QToolButton* ItemDialog::AddPicture(const QString& name) {
  auto* picture = new QToolButton(this);
  picture->setIcon(QIcon(QStringLiteral(":/items/%1.svg").arg(name)));
  picture->setIconSize(QSize(32, 32));
  picture->setFixedSize(38, 38);
  picture->setAutoRaise(true);
  picture->setFocusPolicy(Qt::NoFocus);
  return picture;
}

}  // namespace tavoli
