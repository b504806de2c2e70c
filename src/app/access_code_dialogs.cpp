#include "app/access_code_dialogs.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/button_texts.h"
#include "app/field_keys.h"

namespace tavoli {
namespace {

QLineEdit* CodeField(const char* name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setMaxLength(AccessCodeDialog::kMaxCodeLength);
  // Nothing of the code shows, not even one bullet per digit.
  field->setEchoMode(QLineEdit::NoEcho);
  // A code is never offered to the clipboard, a drag or an input method's history.
  field->setContextMenuPolicy(Qt::NoContextMenu);
  field->setDragEnabled(false);
  field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
  field->setMinimumWidth(180);
  return field;
}

// The label's text is the phone's name of the code: its key is given, not written in it.
QLabel* Label(const char* name, const QString& text, QChar key, QLineEdit* field, QWidget* parent) {
  QLabel* label = FieldLabel(WithKey(text, key), field, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

AccessCodeDialog::AccessCodeDialog(const QString& kind_label, const QString& new_label,
                                   QWidget* parent)
    : QDialog(parent) {
  const bool puk = !new_label.isEmpty();
  setObjectName(puk ? QStringLiteral("DL_PUK") : QStringLiteral("DL_PIN"));
  // The PUK prompt's caption has a blank at either end, as it always had.
  setWindowTitle(puk ? QString::fromUtf8(" Prístup odmietnutý ")
                     : QString::fromUtf8("Prístup odmietnutý"));
  auto* grid = new QGridLayout(this);
  // Every kind's name ("SIM PIN", "PH-SIM PUK" ...) has a "P", and the new code's begins with
  // "Nový".
  code_ = CodeField("edit148", this);
  grid->addWidget(Label("label147", kind_label, QLatin1Char('p'), code_, this), 0, 0);
  grid->addWidget(code_, 0, 1);
  if (puk) {
    new_code_ = CodeField("edit150", this);
    grid->addWidget(Label("label149", new_label, QLatin1Char('n'), new_code_, this), 1, 0);
    grid->addWidget(new_code_, 1, 1);
  }
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(OkButtonText(), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("button1"));
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(CancelButtonText(), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("button2"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  grid->addWidget(buttons, puk ? 2 : 1, 0, 1, 2);
  code_->setFocus();
}

AccessCodeDialog::~AccessCodeDialog() { Wipe(); }

std::optional<std::pair<QString, QString>> AccessCodeDialog::Ask() {
  std::optional<std::pair<QString, QString>> answer;
  if (exec() == QDialog::Accepted) {
    answer.emplace(code_->text(), new_code_ ? new_code_->text() : QString());
  }
  Wipe();
  return answer;
}

void AccessCodeDialog::Wipe() {
  if (code_) code_->clear();
  if (new_code_) new_code_->clear();
}

}  // namespace tavoli
