// DL_SETUPDIALOG "Parametre komunikácie": COM1-COM8, each with the device it opens here, and
// the line speed. The disabled "115200" is shown checked when the setting holds it.
#pragma once

#include <QDialog>
#include <array>

#include "session/settings_forms.h"

class QRadioButton;

namespace tavoli {

class SetupDialog : public QDialog {
  Q_OBJECT

 public:
  SetupDialog(const Settings& settings, QWidget* parent = nullptr);

  // The port and speed checked now: the first checked button of each group.
  SetupForm Form() const;

  QRadioButton* port(int n) const { return ports_[static_cast<std::size_t>(n - 1)]; }
  QRadioButton* speed(std::int32_t value) const;

 private:
  std::array<QRadioButton*, kSerialPorts> ports_{};
  std::array<QRadioButton*, kSetupSpeeds.size()> speeds_{};
};

}  // namespace tavoli
