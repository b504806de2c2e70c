// DL_LANGUAGE "Voľba jazyka": the phone's menu language.
#pragma once

#include <QDialog>

#include "services/phone_settings.h"

class QComboBox;

namespace tavoli {

class LanguageDialog : public QDialog {
  Q_OBJECT

 public:
  // Reads the phone's language (AT^SLNG?) through `link`.
  LanguageDialog(PhoneLink& link, QWidget* parent = nullptr);

  const LanguageChoice& choice() const { return choice_; }
  QComboBox* list() const { return list_; }

 private:
  LanguageChoice choice_;
  QComboBox* list_;
};

}  // namespace tavoli
