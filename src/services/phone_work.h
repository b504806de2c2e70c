// What the service roads that run on demand share: the busy box around long phone work, and
// the form in which pure choices (which number to dial) are told how to bring the link up.
#pragma once

#include <functional>

#include "link/connection.h"

namespace tavoli {

// Brings the link up on demand: true when the phone is connected (Connection::Connect).
using ConnectFn = std::function<bool()>;

// Shows box 205 "Komunikácia s telefónom" for its lifetime. Showing a shown box does
// nothing, so an inner guard closes the box early: roads do not nest them.
class ScopedBusyBox {
 public:
  explicit ScopedBusyBox(Connection& connection) : connection_(connection) {
    connection_.ShowBusyBox();
  }
  ~ScopedBusyBox() { connection_.HideBusyBox(); }
  ScopedBusyBox(const ScopedBusyBox&) = delete;
  ScopedBusyBox& operator=(const ScopedBusyBox&) = delete;

 private:
  Connection& connection_;
};

}  // namespace tavoli
