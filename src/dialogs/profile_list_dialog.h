// DL_PROFILELIST "Profil": the profiles to change to or to delete.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "data/settings.h"

class QComboBox;

namespace tavoli {

enum class ProfileListMode { kChange = 0, kDelete = 1 };

class ProfileListDialog : public QDialog {
  Q_OBJECT

 public:
  ProfileListDialog(const Settings& settings, ProfileListMode mode, QWidget* parent = nullptr);

  // The chosen name: empty in the change mode until the user picks another item; the first
  // listed name in the delete mode.
  const std::string& chosen() const { return chosen_; }
  QComboBox* list() const { return list_; }

 private:
  void Picked(int index);

  std::vector<std::string> names_;
  std::string chosen_;
  QComboBox* list_;
};

}  // namespace tavoli
