// A main window over the simulated phone in process, on the fake clock, with its files in a
// fresh folder: the GUI tests of the window start from here.
//
//   WindowRig rig({{Command::kMelodies, Record(Command::kMelodies)}});
//   QTest::keyClick(&rig.window(), Qt::Key_S, Qt::AltModifier);
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The simulated phone names a member "slots", which Qt defines as a keyword.
#pragma push_macro("slots")
#undef slots
#include "sim/phone.h"
#include "sim/scenario.h"
#include "support/in_process_phone_port.h"
#pragma pop_macro("slots")

#include "app/main_window.h"
#include "app/qt_user_interface.h"
#include "session/app_context.h"
#include "support/fake_clock.h"
#include "support/temp_dir.h"

namespace tavoli::testing {

class WindowRig {
 public:
  explicit WindowRig(CommandBindings extra = {}, std::function<void(Settings&)> adjust = {},
                     phonesim::Scenario scenario = phonesim::DefaultScenario())
      : scenario_(std::move(scenario)), phone_(scenario_), port_(phone_, clock_) {
    Settings settings;
    SetDataDir(settings, dir_.path());
    LoadSettings(settings, true);
    if (adjust) adjust(settings);
    QString error;
    tables_ = *LoadWindowBarTables(&error);
    window_ = std::make_unique<MainWindow>(settings, port_, clock_, tables_, std::move(extra));
    window_->Context().device_override = "/dev/simulated";
    window_->Ui().SetPortWait([this](int fd, int timeout) { port_.Wait(fd, timeout); });
    window_->SetHelpOpener([this](const QUrl& url) {
      opened.push_back(url);
      return true;
    });
  }

  MainWindow& window() { return *window_; }
  AppContext& context() { return window_->Context(); }
  const TempDir& dir() const { return dir_; }
  InProcessPhonePort& port() { return port_; }
  phonesim::Phone& phone() { return phone_; }

  // What the help opener was asked to open.
  std::vector<QUrl> opened;

 private:
  TempDir dir_;
  FakeClock clock_;
  phonesim::Scenario scenario_;
  phonesim::Phone phone_;
  InProcessPhonePort port_;
  WindowBarTables tables_;
  std::unique_ptr<MainWindow> window_;
};

// Runs `answer` on the next modal window that opens (a box, a dialog), from inside its loop.
inline void WhenModalOpens(std::function<void(QWidget*)> answer, int tries = 2000) {
  QTimer::singleShot(5, [answer = std::move(answer), tries] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      answer(modal);
    } else if (tries > 0) {
      WhenModalOpens(answer, tries - 1);
    }
  });
}

}  // namespace tavoli::testing
