#include "dialogs/preferred_operator_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/field_keys.h"
#include "app/qt_text.h"
#include "dialogs/item_validators.h"

namespace tavoli {
namespace {

constexpr int kIndexChars = 4;
constexpr int kOperatorChars = 39;

}  // namespace

PreferredOperatorDialog::PreferredOperatorDialog(QWidget* parent, const std::string& index,
                                                 const std::string& text,
                                                 const std::vector<std::string>& choices)
    : ItemDialog(parent, QStringLiteral("Vloženie a úprava pref. operátora")) {
  auto* picture = AddPicture(QStringLiteral("entry"));
  index_ = AddEdit(kIndexChars + 2);
  index_->setValidator(IndexValidator(index_, kIndexChars));
  operator_ = new QComboBox(this);
  operator_->setEditable(true);
  operator_->setInsertPolicy(QComboBox::NoInsert);
  operator_->setMinimumContentsLength(kOperatorChars - 6);
  for (const std::string& choice : choices) operator_->addItem(ToQString(choice));
  operator_->lineEdit()->setValidator(TextValidator(operator_->lineEdit(), kOperatorChars));
  QDialogButtonBox* buttons = AddButtons();

  auto* grid = new QGridLayout;
  grid->addWidget(FieldLabel(QStringLiteral("&Index"), index_, this), 0, 0);
  grid->addWidget(index_, 0, 1, Qt::AlignLeft);
  grid->addWidget(FieldLabel(QStringLiteral("&Preferovaný operátor"), operator_, this), 1, 0);
  grid->addWidget(operator_, 1, 1);
  grid->addWidget(picture, 0, 2, 2, 1, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  SetFieldText(index_, ToQString(index));
  operator_->setCurrentIndex(-1);
  operator_->setEditText(ToQString(text));
}

std::string PreferredOperatorDialog::IndexText() const { return ToCp1250(index_->text()); }
std::string PreferredOperatorDialog::OperatorText() const {
  return ToCp1250(operator_->currentText());
}

}  // namespace tavoli
