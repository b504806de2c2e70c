#include "dialogs/profile_list_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/qt_text.h"
#include "dialogs/ok_cancel_buttons.h"
#include "session/profiles.h"
#include "texts/cp1250.h"

namespace tavoli {

ProfileListDialog::ProfileListDialog(const Settings& settings, ProfileListMode mode,
                                     QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(ToQString("Profil"));
  names_ =
      mode == ProfileListMode::kChange ? ProfilesToChange(settings) : ProfilesToDelete(settings);
  list_ = new QComboBox;
  list_->setMinimumContentsLength(24);
  for (const std::string& name : names_) list_->addItem(ToQString(name));
  if (mode == ProfileListMode::kChange) {
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (names_[i] == settings.current_profile) list_->setCurrentIndex(static_cast<int>(i));
    }
  } else if (!names_.empty()) {
    list_->setCurrentIndex(0);
    chosen_ = names_[0];
  }
  connect(list_, &QComboBox::activated, this, &ProfileListDialog::Picked);

  auto* rows = new QFormLayout;
  rows->addRow(ToQString("&Profile"), list_);
  QDialogButtonBox* buttons = OkCancelButtons(*this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(rows);
  layout->addWidget(buttons);
}

void ProfileListDialog::Picked(int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < names_.size()) {
    chosen_ = names_[static_cast<std::size_t>(index)];
  }
}

}  // namespace tavoli
