// DL_PREFOPER, "Vloženie a úprava pref. operátora": the position in the preferred list and
// the operator, picked from the known networks or typed; SaveOperatorEdit finds the code.
#pragma once

#include <string>
#include <vector>

#include "dialogs/item_dialog.h"

class QComboBox;

namespace tavoli {

class PreferredOperatorDialog final : public ItemDialog {
  Q_OBJECT
 public:
  // `choices`: the combo's items (OperatorChoiceText of each known network, in list order).
  PreferredOperatorDialog(QWidget* parent, const std::string& index, const std::string& text,
                          const std::vector<std::string>& choices);

  std::string IndexText() const;
  std::string OperatorText() const;

  QLineEdit* index_edit() const { return index_; }
  QComboBox* operator_combo() const { return operator_; }

 private:
  QLineEdit* index_;
  QComboBox* operator_;
};

}  // namespace tavoli
