// What the item dialogs share: OK closes only when every field passes its whole-text rule
// (the first that fails gets the focus back, no message), Cancel always closes, and the
// pictures beside the fields are plain 32×32 buttons that do nothing.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QDialogButtonBox;
class QToolButton;

namespace tavoli {

class ItemDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ItemDialog(QWidget* parent, const QString& caption);

  void accept() override;

 protected:
  // A rule over several fields, asked once every field passes its own: false keeps the
  // dialog open (the dialog has told the user why and put the focus where the fault is).
  virtual bool FieldsAgree() { return true; }
  // Puts a text the program holds into a field, whole, whatever the field lets the user type.
  static void SetFieldText(QLineEdit* edit, const QString& text);
  // A line edit whose width fits `chars` average characters of the dialog's font.
  QLineEdit* AddEdit(int chars);
  // The OK / Cancel row ("OK", "Zrušiť"), created last so it comes last in the tab order.
  QDialogButtonBox* AddButtons();
  // A picture of resources/items (":/items/<name>.svg") on a button without a command.
  QToolButton* AddPicture(const QString& name);
};

}  // namespace tavoli
