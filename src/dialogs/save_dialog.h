// DL_SAVE "Odeslání adresáře": which storages to send (F2), only the changed
// entries or all, and the index range.
#pragma once

#include <QDialog>
#include <array>

#include "session/settings_forms.h"

class QCheckBox;
class QLineEdit;

namespace tavoli {

class SaveDialog : public QDialog {
  Q_OBJECT

 public:
  SaveDialog(const SaveForm& form, QWidget* parent = nullptr);
  SaveForm Form() const;

  // The box of storage FD, SM, ME, ON or AD, in the dialog's order (0-4).
  QCheckBox* storage(int i) const { return storages_[static_cast<std::size_t>(i)]; }
  QCheckBox* only_changed() const { return only_changed_; }
  QCheckBox* range_only() const { return range_only_; }
  QLineEdit* index_min() const { return index_min_; }
  QLineEdit* index_max() const { return index_max_; }

 private:
  std::array<QCheckBox*, 5> storages_{};
  QCheckBox* only_changed_;
  QCheckBox* range_only_;
  QLineEdit* index_min_;
  QLineEdit* index_max_;
};

}  // namespace tavoli
