// DL_EDIT, "Vloženie a úprava položky zoznamu": name, number, index, VIP and storage of a
// phonebook entry. It fills and reads an EntryForm; SaveEntryEdit does the rest.
#pragma once

#include "dialogs/item_dialog.h"
#include "session/item_edits.h"

class QCheckBox;
class QComboBox;

namespace tavoli {

class EditEntryDialog final : public ItemDialog {
  Q_OBJECT
 public:
  EditEntryDialog(QWidget* parent, const EntryForm& form);

  // What the user confirmed.
  EntryForm Form() const;

  QLineEdit* name_edit() const { return name_; }
  QLineEdit* number_edit() const { return number_; }
  QLineEdit* index_edit() const { return index_; }
  QCheckBox* vip_box() const { return vip_; }
  QComboBox* storage_combo() const { return storage_; }

 private:
  QLineEdit* name_;
  QLineEdit* number_;
  QLineEdit* index_;
  QCheckBox* vip_;
  QComboBox* storage_;
};

}  // namespace tavoli
