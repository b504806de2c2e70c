#include "dialogs/setup_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/field_keys.h"
#include "app/qt_text.h"
#include "dialogs/dialog_pictures.h"
#include "dialogs/ok_cancel_buttons.h"
#include "texts/cp1250.h"

namespace tavoli {

SetupDialog::SetupDialog(const Settings& settings, QWidget* parent) : QDialog(parent) {
  setWindowTitle(ToQString("Parametre komunikácie"_cp));
  const SetupForm form = SetupFormFrom(settings);

  auto* port_frame = new QGroupBox(ToQString("Komunikačný port"_cp));
  auto* port_grid = new QGridLayout(port_frame);
  auto* port_group = new QButtonGroup(this);
  for (int n = 1; n <= kSerialPorts; ++n) {
    // The device each slot opens here, so a user can tell the slots apart; the slot's digit
    // is its key.
    const QString label =
        QString("COM%1  (%2)").arg(n).arg(ToQString(settings.DevicePathForPort(n)));
    auto* button = new QRadioButton(WithKey(label, QLatin1Char(static_cast<char>('0' + n))));
    ports_[static_cast<std::size_t>(n - 1)] = button;
    port_group->addButton(button);
    port_grid->addWidget(button, (n - 1) % 4, (n - 1) / 4);
    button->setChecked(n == form.port);
  }

  // No keys for the speeds: their digits would clash with the ports'. Nor for the frame: a
  // frame makes room for its title's "&", and this one's title sets its width.
  auto* speed_frame = new QGroupBox(ToQString("Prenosová rýchlosť"_cp));
  auto* speed_grid = new QGridLayout(speed_frame);
  auto* speed_group = new QButtonGroup(this);
  for (std::size_t i = 0; i < kSetupSpeeds.size(); ++i) {
    auto* button = new QRadioButton(QString::number(kSetupSpeeds[i]));
    speeds_[i] = button;
    speed_group->addButton(button);
    speed_grid->addWidget(button, static_cast<int>(i), 0);
    button->setChecked(kSetupSpeeds[i] == form.speed);
  }
  // 115200 is not offered; a setting that holds it is shown, and OK keeps it.
  speeds_.back()->setEnabled(false);
  auto* cable = new QLabel;
  cable->setPixmap(CablePicture());
  cable->setToolTip(ToQString("Dátový kábel"_cp));
  auto* infrared = new QLabel;
  infrared->setPixmap(InfraredPicture());
  infrared->setToolTip(ToQString("Infračervený port"_cp));
  speed_grid->addWidget(cable, 1, 1);
  speed_grid->addWidget(infrared, 3, 1);

  QDialogButtonBox* buttons = OkCancelButtons(*this);
  auto* groups = new QHBoxLayout;
  groups->addWidget(port_frame);
  groups->addWidget(speed_frame);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groups);
  layout->addWidget(buttons);
}

QRadioButton* SetupDialog::speed(std::int32_t value) const {
  for (std::size_t i = 0; i < kSetupSpeeds.size(); ++i) {
    if (kSetupSpeeds[i] == value) return speeds_[i];
  }
  return nullptr;
}

SetupForm SetupDialog::Form() const {
  SetupForm form;
  for (int n = 1; n <= kSerialPorts; ++n) {
    if (ports_[static_cast<std::size_t>(n - 1)]->isChecked()) {
      form.port = n;
      break;
    }
  }
  for (std::size_t i = 0; i < kSetupSpeeds.size(); ++i) {
    if (speeds_[i]->isChecked()) {
      form.speed = kSetupSpeeds[i];
      break;
    }
  }
  return form;
}

}  // namespace tavoli
