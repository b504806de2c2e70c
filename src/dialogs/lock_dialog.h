// DL_LOCK "Zámky a blokácie": the nine facility locks of the chosen class, read when the
// dialog opens and when another class is picked; a click sends the change at once and the
// box shows what the phone then reports. Only the user's clicks send: filling the boxes
// from the phone changes no lock.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

#include "session/lock_forward_rules.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QPixmap;

namespace tavoli {

class LockDialog : public QDialog {
  Q_OBJECT

 public:
  // Asks for a code: the prompt ("Zadajte kód (SIM PIN)") and the code to offer; nothing
  // when the user cancels. The default is an input box without echo.
  using AskCode = std::function<std::optional<QString>(QWidget* parent, const QString& prompt,
                                                       const QString& offered)>;

  // Connects and reads the voice class.
  LockDialog(AppContext& context, QWidget* parent = nullptr, AskCode ask_code = {});

  QComboBox* classes() const { return classes_; }
  QCheckBox* facility(int f) const { return boxes_[static_cast<std::size_t>(f)]; }

  // The input box of the default AskCode: caption 111 "Heslo", no echo, 12 characters.
  static std::optional<QString> AskCodeInBox(QWidget* parent, const QString& prompt,
                                             const QString& offered);

 private:
  void Refresh();
  void ClassChosen(int index);
  void FacilityClicked(int facility, bool wanted);
  void Show(const std::array<bool, kDialogFacilities>& locked);

  AppContext& context_;
  AskCode ask_code_;
  ClassSelector selector_ = ClassSelector::kVoice;
  int last_index_ = 0;
  LockCodes codes_;
  QComboBox* classes_;
  std::array<QCheckBox*, kDialogFacilities> boxes_{};
};

// The class list of both dialogs: texts 71 "Hovory", 72 "Dáta", 73 "Faxy".
void FillClassList(QComboBox& list);

// The top row of both dialogs: "Druh komunikácie", the class list (made here, filled) and
// the dialog's picture.
QHBoxLayout* ClassRow(QComboBox*& classes, const QPixmap& picture);

// The user picked the class at `index`: true, with `selector` set, when it is another class
// than the one shown; `last_index` remembers the pick so the same one reads nothing again.
bool TakeClassChoice(const QComboBox& classes, int index, int& last_index, ClassSelector& selector);

}  // namespace tavoli
