// The main window's services for a window under test: the context of a simulated phone rig
// and a parent widget.
#pragma once

#include <QWidget>
#include <vector>

#include "app/window_services.h"
#include "session/app_context.h"

namespace tavoli::testing {

class TestServices final : public WindowServices {
 public:
  explicit TestServices(AppContext& context) : context_(context) {}
  AppContext& Context() override { return context_; }
  QWidget* Window() override { return nullptr; }
  void RefreshView() override { ++refreshes; }
  void RunCommand(int command) override { commands.push_back(command); }

  int refreshes = 0;
  std::vector<int> commands;

 private:
  AppContext& context_;
};

}  // namespace tavoli::testing
