// DL_EDIT, "Vloženie a úprava položky zoznamu": name, number, index, VIP and storage of a
// phonebook entry. It fills and reads an EntryForm; SaveEntryEdit does the rest.
#pragma once

#include <array>

#include "dialogs/item_dialog.h"
#include "services/storage_table.h"
#include "session/item_edits.h"

class QCheckBox;
class QComboBox;

namespace tavoli {

class EditEntryDialog final : public ItemDialog {
  Q_OBJECT
 public:
  // `name_lengths`: the longest name each storage takes, as the phone said (0 where it is not
  // known); the name field takes no more for the chosen storage (less one for the VIP mark),
  // and with `send` OK keeps a longer name from reaching the phone, which would refuse it.
  EditEntryDialog(QWidget* parent, const EntryForm& form,
                  const std::array<int, kStorageCount>& name_lengths = {}, bool send = false);

  // What the user confirmed.
  EntryForm Form() const;

  QLineEdit* name_edit() const { return name_; }
  QLineEdit* number_edit() const { return number_; }
  QLineEdit* index_edit() const { return index_; }
  QCheckBox* vip_box() const { return vip_; }
  QComboBox* storage_combo() const { return storage_; }

 private:
  // The name's limits for the storage and VIP mark chosen now.
  void LimitName();

  std::array<int, kStorageCount> name_lengths_;
  bool send_;
  QLineEdit* name_;
  QLineEdit* number_;
  QLineEdit* index_;
  QCheckBox* vip_;
  QComboBox* storage_;
};

}  // namespace tavoli
