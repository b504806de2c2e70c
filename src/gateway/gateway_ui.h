// The core's user interface for a service without a person in front of it: boxes go to
// the journal, the wait boxes and progress texts go nowhere, and the SIM's PIN comes from
// the configuration, offered once per connection so that a wrong PIN never uses up the
// SIM's tries.
#pragma once

#include <functional>
#include <string>

#include "gateway/gateway_log.h"
#include "texts/user_interface.h"

namespace tavoli::gateway {

class GatewayUi : public UserInterface {
 public:
  GatewayUi(GatewayLog& log, std::string pin) : log_(log), pin_(std::move(pin)) {}
  ~GatewayUi() override;

  Button Box(BoxKind kind, std::string_view caption, std::string_view text) override;
  void ShowBusy(BusyBox) override {}
  void HideBusy(BusyBox) override {}
  void ShowProgress(std::string_view) override {}
  std::optional<std::string> AskAccessCode(std::string_view kind_label) override;
  std::optional<PukAnswer> AskPuk(std::string_view puk_label, std::string_view new_label) override;
  void Yield(int fd, int timeout_ms) override;
  bool EscPressed() override { return false; }

  // Called at every wait of the link for the phone (the service tells systemd it lives).
  void SetWaitHook(std::function<void()> hook) { wait_hook_ = std::move(hook); }

  // A new connection: the PIN may be offered once more.
  void BeginConnection() { offered_ = false; }
  // The phone asked again after the PIN was offered: it refused it. The PIN is not offered
  // again until the service restarts (with a mended configuration).
  bool PinRefused() const { return refused_; }
  // The phone asked for a code the configuration does not give (a PUK, no PIN).
  bool CodeMissing() const { return missing_; }

 private:
  GatewayLog& log_;
  std::string pin_;
  bool offered_ = false;
  bool refused_ = false;
  bool missing_ = false;
  std::function<void()> wait_hook_;
};

}  // namespace tavoli::gateway
