// DL_FORWARD "Presmerovanie hovorov": the four forwarding reasons of the chosen class, read
// when the dialog opens and when another class is picked. A mode button applies itself to
// every reason whose box or number the user changed, and reads those back.
#pragma once

#include <QDialog>
#include <array>

#include "session/lock_forward_rules.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tavoli {

class ForwardDialog : public QDialog {
  Q_OBJECT

 public:
  // Connects and reads the voice class.
  ForwardDialog(AppContext& context, QWidget* parent = nullptr);

  QComboBox* classes() const { return classes_; }
  QCheckBox* active(int reason) const { return active_[static_cast<std::size_t>(reason)]; }
  QLineEdit* number(int reason) const { return numbers_[static_cast<std::size_t>(reason)]; }
  // The button of mode 0 "Inštalovať", 1 "Odinštalovať", 2 "Aktivovať", 3 "Deaktivovať".
  QPushButton* mode_button(int mode) const { return buttons_[static_cast<std::size_t>(mode)]; }

 private:
  void Refresh();
  void ClassChosen(int index);
  void Apply(int mode);
  void Show();
  ForwardRows Shown() const;

  AppContext& context_;
  ClassSelector selector_ = ClassSelector::kVoice;
  int last_index_ = 0;
  ForwardRows stored_;
  QComboBox* classes_;
  std::array<QCheckBox*, kForwardReasons> active_{};
  std::array<QLineEdit*, kForwardReasons> numbers_{};
  std::array<QPushButton*, kForwardModes> buttons_{};
};

}  // namespace tavoli
