#include "dialogs/lock_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/button_texts.h"
#include "app/field_keys.h"
#include "app/qt_text.h"
#include "dialogs/dialog_pictures.h"
#include "texts/cp1250.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr int kTextPassword = 111;  // "Heslo"
constexpr int kFirstClassText = 71;

const std::array<std::string_view, kDialogFacilities>& FacilityCaptions() {
  static const std::array<std::string_view, kDialogFacilities> captions = {
      "&Zamknutie klávesnice"_cp,
      "Blokovanie &telefónu na danú SIM"_cp,
      "&Požadovaný PIN kód po zapnutí"_cp,
      "&Možno volať len na pevné čísla zo SIM"_cp,
      "Blokovanie všetkých &odchádzajúcich hovorov"_cp,
      "Blokovanie všetkých odchádzajúcich m&edzinárodných hovorov"_cp,
      "Blokovanie všetkých odch. medzin. hovorov mimo vlastnú &krajinu"_cp,
      "Blokovanie všetkých pr&ichádzajúcich hovorov"_cp,
      "Blokovanie všetkých prichádzajúcich hovorov pri &roamingu"_cp,
  };
  return captions;
}

}  // namespace

void FillClassList(QComboBox& list) {
  for (int i = 0; i < 3; ++i) {
    const std::string_view text = MessageText(kFirstClassText + i);
    if (!text.empty()) list.addItem(ToQString(text), i);
  }
  list.setCurrentIndex(0);
}

QHBoxLayout* ClassRow(QComboBox*& classes, const QPixmap& picture) {
  classes = new QComboBox;
  FillClassList(*classes);
  auto* top = new QHBoxLayout;
  top->addWidget(FieldLabel(ToQString("&Druh komunikácie"_cp), classes));
  top->addWidget(classes, 1);
  auto* shown = new QLabel;
  shown->setPixmap(picture);
  top->addWidget(shown);
  return top;
}

bool TakeClassChoice(const QComboBox& classes, int index, int& last_index,
                     ClassSelector& selector) {
  if (index == last_index) return false;
  last_index = index;
  const std::optional<ClassSelector> chosen = ClassSelectorOf(classes.itemData(index).toInt());
  if (!chosen) return false;
  selector = *chosen;
  return true;
}

std::optional<QString> LockDialog::AskCodeInBox(QWidget* parent, const QString& prompt,
                                                const QString& offered) {
  QInputDialog box(parent);
  box.setWindowTitle(ToQString(MessageText(kTextPassword)));
  box.setLabelText(WithKey(prompt, QLatin1Char('k')));  // "Zadajte &kód ..."
  box.setCancelButtonText(CancelButtonText());
  box.setTextEchoMode(QLineEdit::Password);
  box.setTextValue(offered);
  if (auto* edit = box.findChild<QLineEdit*>()) edit->setMaxLength(kLockCodeFieldLength);
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return box.textValue();
}

LockDialog::LockDialog(AppContext& context, QWidget* parent, AskCode ask_code)
    : QDialog(parent), context_(context), ask_code_(std::move(ask_code)) {
  if (!ask_code_) ask_code_ = &LockDialog::AskCodeInBox;
  setWindowTitle(ToQString("Zámky a blokácie"_cp));
  QHBoxLayout* top = ClassRow(classes_, PadlockPicture());

  auto* frame = new QGroupBox;
  auto* column = new QVBoxLayout(frame);
  for (int f = 0; f < kDialogFacilities; ++f) {
    auto* box = new QCheckBox(ToQString(FacilityCaptions()[static_cast<std::size_t>(f)]));
    boxes_[static_cast<std::size_t>(f)] = box;
    column->addWidget(box);
    // `clicked` comes from the user alone; setChecked while showing the phone's state
    // emits only `toggled`, so filling the boxes sends nothing.
    connect(box, &QCheckBox::clicked, this,
            [this, f](bool checked) { FacilityClicked(f, checked); });
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(frame);
  // `activated` is the user's choice; the filling above does not emit it.
  connect(classes_, &QComboBox::activated, this, &LockDialog::ClassChosen);

  context_.connection.Connect();
  Refresh();
}

void LockDialog::Show(const std::array<bool, kDialogFacilities>& locked) {
  for (int f = 0; f < kDialogFacilities; ++f) {
    boxes_[static_cast<std::size_t>(f)]->setChecked(locked[static_cast<std::size_t>(f)]);
  }
}

void LockDialog::Refresh() { Show(ReadLocks(context_, selector_)); }

void LockDialog::ClassChosen(int index) {
  if (TakeClassChoice(*classes_, index, last_index_, selector_)) Refresh();
}

void LockDialog::FacilityClicked(int facility, bool wanted) {
  QCheckBox* box = boxes_[static_cast<std::size_t>(facility)];
  std::string code;
  if (LockCodeKindOf(facility) != LockCodeKind::kNone) {
    const std::optional<QString> typed = ask_code_(this, ToQString(LockCodePrompt(facility)),
                                                   ToQString(codes_.PrefillFor(facility)));
    if (!typed) {
      const QSignalBlocker blocker(box);
      box->setChecked(!wanted);
      return;
    }
    code = ToCp1250(*typed);
    codes_.Remember(facility, code);
  }
  const bool shown = ChangeLock(context_, facility, selector_, wanted, code);
  const QSignalBlocker blocker(box);
  box->setChecked(shown);
}

}  // namespace tavoli
