#include "dialogs/forward_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/qt_text.h"
#include "dialogs/dialog_pictures.h"
#include "dialogs/lock_dialog.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

constexpr int kNumberFieldLength = 29;
constexpr std::size_t kNumberReadLength = 32;

}  // namespace

ForwardDialog::ForwardDialog(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setWindowTitle(ToQString("Presmerovanie hovorov"_cp));
  QHBoxLayout* top = ClassRow(classes_, ForwardPicture());

  const std::array<std::string_view, kForwardReasons> reasons = {
      "&Vždy"_cp, "&Obsadené"_cp, "&Neodpovedám"_cp, "&Som nedostupný"_cp};
  auto* frame = new QGroupBox(ToQString("Druh presmerovania"_cp));
  auto* grid = new QGridLayout(frame);
  for (int r = 0; r < kForwardReasons; ++r) {
    const auto i = static_cast<std::size_t>(r);
    active_[i] = new QCheckBox(ToQString(reasons[i]));
    numbers_[i] = new QLineEdit;
    numbers_[i]->setMaxLength(kNumberFieldLength);
    numbers_[i]->setMinimumWidth(180);
    grid->addWidget(active_[i], r, 0);
    grid->addWidget(numbers_[i], r, 1);
  }
  const std::array<std::string_view, kForwardModes> modes = {"Inštalovať"_cp, "Odinštalovať"_cp,
                                                             "Aktivovať"_cp, "Deaktivovať"_cp};
  auto* button_row = new QHBoxLayout;
  for (int m = 0; m < kForwardModes; ++m) {
    auto* button = new QPushButton(ToQString(modes[static_cast<std::size_t>(m)]));
    button->setAutoDefault(false);
    buttons_[static_cast<std::size_t>(m)] = button;
    button_row->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, m] { Apply(m); });
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(frame);
  layout->addLayout(button_row);
  connect(classes_, &QComboBox::activated, this, &ForwardDialog::ClassChosen);

  context_.connection.Connect();
  Refresh();
}

void ForwardDialog::Show() {
  for (std::size_t i = 0; i < stored_.size(); ++i) {
    active_[i]->setChecked(stored_[i].active);
    numbers_[i]->setText(ToQString(stored_[i].number));
  }
}

ForwardRows ForwardDialog::Shown() const {
  ForwardRows rows;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].active = active_[i]->isChecked();
    const std::string number = ToCp1250(numbers_[i]->text());
    rows[i].number = number.substr(0, std::min(number.size(), kNumberReadLength));
  }
  return rows;
}

void ForwardDialog::Refresh() {
  stored_ = ReadForwardRows(context_, selector_);
  Show();
}

void ForwardDialog::ClassChosen(int index) {
  if (TakeClassChoice(*classes_, index, last_index_, selector_)) Refresh();
}

void ForwardDialog::Apply(int mode) {
  ApplyForwarding(context_, selector_, mode, stored_, Shown());
  Show();
}

}  // namespace tavoli
