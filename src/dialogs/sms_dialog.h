// DL_SAVESENDSMS "Správa SMS": the message, its recipient, the service centre, the
// validity and the options; "Uložiť" stores and "Odoslať" sends, as often as wanted, and the
// dialog stays open. The rules are the session's (sms_compose.h); the dialog fills an SmsForm.
#pragma once

#include <QDialog>

#include "session/sms_compose.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tavoli {

class SmsDialog : public QDialog {
  Q_OBJECT

 public:
  // Reads the service centre from the phone and fills the controls from the selection of
  // the current view and the settings. The context must be connected. `draft`, when given,
  // outlives the dialog: a dialog closed with a text it neither stored nor sent leaves that
  // text there, and the next dialog that opens without a message's text starts from it.
  SmsDialog(AppContext& context, QWidget* parent = nullptr, std::string* draft = nullptr);

  // What the controls hold now.
  SmsForm Form() const;

  QComboBox* recipient() const { return recipient_; }
  QPlainTextEdit* text() const { return text_; }
  QLabel* counter() const { return counter_; }
  QCheckBox* flash() const { return flash_; }
  QCheckBox* report() const { return report_; }
  QCheckBox* diacritics() const { return diacritics_; }
  QCheckBox* unicode() const { return unicode_; }
  QLineEdit* service_centre() const { return service_centre_; }
  QRadioButton* minutes() const { return minutes_; }
  QRadioButton* hours() const { return hours_; }
  QRadioButton* days() const { return days_; }
  QLineEdit* validity() const { return validity_; }
  QPushButton* store_button() const { return store_; }
  QPushButton* send_button() const { return send_; }

 private:
  void Fill(const SmsForm& form);
  void TextChanged();
  void UpdateCounter();
  void StoreOrSend(SmsSendMode mode);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

  AppContext& context_;
  std::string* draft_;
  std::string message_text_;    // the text of the message the dialog opened on
  std::string delivered_text_;  // the text as last stored or sent
  std::vector<SmsRecipientItem> recipients_;
  QComboBox* recipient_;
  QPlainTextEdit* text_;
  QLabel* counter_;
  QCheckBox* flash_;
  QCheckBox* report_;
  QCheckBox* diacritics_;
  QCheckBox* unicode_;
  QLineEdit* service_centre_;
  QRadioButton* minutes_;
  QRadioButton* hours_;
  QRadioButton* days_;
  QLineEdit* validity_;
  QPushButton* store_;
  QPushButton* send_;
};

}  // namespace tavoli
