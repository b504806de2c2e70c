// WindowServices for the dialogs' tests: the rig's context, a plain parent window (or none),
// and a record of the repaints and commands asked for.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/window_services.h"
#include "session/app_context.h"

namespace tavoli::testing {

class TestWindowServices final : public WindowServices {
 public:
  // Without `with_window` there is no parent window, as for a media window standing alone.
  explicit TestWindowServices(AppContext& context, bool with_window = true)
      : context_(context), with_window_(with_window) {}
  AppContext& Context() override { return context_; }
  QWidget* Window() override { return with_window_ ? &window_ : nullptr; }
  void RefreshView() override { ++refreshes; }
  void RunCommand(Command command) override { commands.push_back(command); }

  int refreshes = 0;
  std::vector<Command> commands;

 private:
  AppContext& context_;
  bool with_window_;
  QWidget window_;
};

// Runs `command`'s handler of `bindings`; returns false when there is none.
inline bool RunBinding(const CommandBindings& bindings, Command command, WindowServices& services) {
  for (const CommandBinding& b : bindings) {
    if (b.command == command) {
      b.handler(services);
      return true;
    }
  }
  return false;
}

// Acts on the next modal dialog that opens (`act` gets it), as a user would; the dialogs
// of `act` may open more, each handled by a later call.
inline void WhenModalOpens(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    timer->stop();
    timer->deleteLater();
    act(modal);
  });
  timer->start();
}

}  // namespace tavoli::testing
