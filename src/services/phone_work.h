// What every service road that runs on demand needs: a way to bring the link up, and the busy
// box that tells the user the frozen window is waiting for the phone.
#pragma once

#include <functional>

#include "texts/user_interface.h"

namespace tavoli {

// Brings the link up on demand: true when the phone is connected (the connection's Connect).
using ConnectFn = std::function<bool()>;

// Shows box 205 "Komunikácia s telefónom" for its lifetime. Showing a shown box does
// nothing, so an inner guard closes the box early; roads do not nest them.
class ScopedBusyBox {
 public:
  explicit ScopedBusyBox(UserInterface& ui) : ui_(ui) {
    ui_.ShowBusy(UserInterface::BusyBox::kCommunication);
  }
  ~ScopedBusyBox() { ui_.HideBusy(UserInterface::BusyBox::kCommunication); }
  ScopedBusyBox(const ScopedBusyBox&) = delete;
  ScopedBusyBox& operator=(const ScopedBusyBox&) = delete;

 private:
  UserInterface& ui_;
};

}  // namespace tavoli
