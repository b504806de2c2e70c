// DL_PIN and DL_PUK: the two prompts for a SIM access code that the phone asks for before it
// takes a phonebook. The codes are typed without being shown, at most 29 characters each, and
// never kept: the dialog empties its fields when it closes.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;

namespace tavoli {

class AccessCodeDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxCodeLength = 29;

  // DL_PIN when `new_label` is empty (label 147, edit 148), else DL_PUK (labels 147 and 149,
  // edits 148 and 150). The controls are named after their numbers ("label147", "edit148").
  AccessCodeDialog(const QString& kind_label, const QString& new_label, QWidget* parent);
  ~AccessCodeDialog() override;

  // Runs the dialog; the code (and the new code for DL_PUK) when the user pressed OK.
  std::optional<std::pair<QString, QString>> Ask();

 private:
  void Wipe();

  QLineEdit* code_ = nullptr;
  QLineEdit* new_code_ = nullptr;
};

}  // namespace tavoli
