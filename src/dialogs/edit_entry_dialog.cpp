#include "dialogs/edit_entry_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/field_keys.h"
#include "app/qt_text.h"
#include "dialogs/item_validators.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

// The storages offered, in the list's order: FD, SM, ME, contacts, own numbers (texts 80,
// 81, 82, 67, 84). The call lists are not offered.
constexpr int kOfferedStorages[] = {kStorageFD, kStorageSM, kStorageME, kStorageAD, kStorageON};
constexpr int kStorageTexts[] = {80, 81, 82, 67, 84};

// Typed characters: one fewer than the field's width.
constexpr int kNameChars = 18;
constexpr int kNumberChars = 20;
constexpr int kIndexChars = 4;

}  // namespace

EditEntryDialog::EditEntryDialog(QWidget* parent, const EntryForm& form,
                                 const std::array<int, kStorageCount>& name_lengths, bool send)
    : ItemDialog(parent, QStringLiteral("Vloženie a úprava položky zoznamu")),
      name_lengths_(name_lengths),
      send_(send) {
  auto* picture = AddPicture(QStringLiteral("entry"));
  name_ = AddEdit(kNameChars);
  name_->setValidator(TextValidator(name_, kNameChars));
  number_ = AddEdit(kNumberChars);
  number_->setValidator(PhoneCharsValidator(number_, kNumberChars));
  index_ = AddEdit(kIndexChars + 2);
  index_->setValidator(IndexValidator(index_, kIndexChars));
  vip_ = new QCheckBox(QStringLiteral("&VIP"), this);
  storage_ = new QComboBox(this);
  for (int text : kStorageTexts) storage_->addItem(ToQString(MessageText(text)));
  QDialogButtonBox* buttons = AddButtons();

  auto* grid = new QGridLayout;
  grid->addWidget(FieldLabel(QStringLiteral("&Meno"), name_, this), 0, 0);
  grid->addWidget(name_, 0, 1, 1, 3);
  grid->addWidget(FieldLabel(QStringLiteral("&Telefónne číslo"), number_, this), 1, 0);
  grid->addWidget(number_, 1, 1, 1, 3);
  grid->addWidget(FieldLabel(QStringLiteral("&Index"), index_, this), 2, 0);
  grid->addWidget(index_, 2, 1);
  grid->addWidget(vip_, 2, 2);
  grid->addWidget(storage_, 3, 1, 1, 3);
  grid->addWidget(picture, 0, 4, 2, 1, Qt::AlignTop | Qt::AlignRight);
  grid->setColumnStretch(3, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  SetFieldText(name_, ToQString(form.name));
  SetFieldText(number_, ToQString(form.number));
  SetFieldText(index_, ToQString(form.index));
  vip_->setChecked(form.vip);
  for (int i = 0; i < static_cast<int>(std::size(kOfferedStorages)); ++i) {
    if (kOfferedStorages[i] == form.storage) storage_->setCurrentIndex(i);
  }
  // An entry of a storage the list does not offer keeps it unless the user picks another.
  if (storage_->currentIndex() < 0 || kOfferedStorages[storage_->currentIndex()] != form.storage) {
    storage_->setCurrentIndex(-1);
  }
  storage_->setProperty("kept_storage", form.storage);
  LimitName();
  connect(storage_, &QComboBox::currentIndexChanged, this, &EditEntryDialog::LimitName);
  connect(vip_, &QCheckBox::toggled, this, &EditEntryDialog::LimitName);
}

void EditEntryDialog::LimitName() {
  const int storage = Form().storage;
  const int phone = storage >= 0 && storage < kStorageCount ? name_lengths_[storage] : 0;
  auto* rules = qobject_cast<FieldValidator*>(const_cast<QValidator*>(name_->validator()));
  if (!rules) return;
  if (phone <= 0) {
    rules->SetLimits(kNameChars, 0);
    return;
  }
  // The phone counts the VIP mark as a character of the name.
  const int longest = std::max(1, phone - (vip_->isChecked() ? 1 : 0));
  rules->SetLimits(std::min(kNameChars, longest), send_ ? longest : 0);
}

EntryForm EditEntryDialog::Form() const {
  EntryForm form;
  form.name = ToCp1250(name_->text());
  form.number = ToCp1250(number_->text());
  form.index = ToCp1250(index_->text());
  form.vip = vip_->isChecked();
  const int chosen = storage_->currentIndex();
  form.storage =
      chosen >= 0 ? kOfferedStorages[chosen] : storage_->property("kept_storage").toInt();
  return form;
}

}  // namespace tavoli
