// DL_PREFERENCE "Nastavenie": the international prefix and three options.
#pragma once

#include <QDialog>

#include "session/settings_forms.h"

class QCheckBox;
class QLineEdit;

namespace tavoli {

class PreferenceDialog : public QDialog {
  Q_OBJECT

 public:
  PreferenceDialog(const Settings& settings, QWidget* parent = nullptr);
  PreferenceForm Form() const;

  QLineEdit* country_code() const { return country_code_; }
  QCheckBox* no_load_on() const { return no_load_on_; }
  QCheckBox* no_load_fd() const { return no_load_fd_; }
  QCheckBox* mini_help_off() const { return mini_help_off_; }

 private:
  QLineEdit* country_code_;
  QCheckBox* no_load_on_;
  QCheckBox* no_load_fd_;
  QCheckBox* mini_help_off_;
};

}  // namespace tavoli
