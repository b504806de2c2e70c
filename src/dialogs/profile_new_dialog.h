// DL_PROFILENEW "Meno profilu": the name of a new profile.
#pragma once

#include <QDialog>
#include <QValidator>
#include <string>

class QLineEdit;

namespace tavoli {

// Refuses every typed character that would break the settings file: " ' ; = [ ] and
// control characters.
class ProfileNameValidator : public QValidator {
  Q_OBJECT

 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

class ProfileNewDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ProfileNewDialog(QWidget* parent = nullptr);

  // The edit's text as cp1250 (the new-profile command trims and cuts it).
  std::string name() const;
  QLineEdit* edit() const { return edit_; }

 private:
  QLineEdit* edit_;
};

}  // namespace tavoli
