// A PhoneLink on the slave side of a fresh pty, at 19200 baud with the phone taken as found;
// the master side is the benchmark's, to play the phone on or to leave silent. `Ui` is a
// UserInterface built on a Waiter (here one that waits in poll()).
#pragma once

#include <pty.h>
#include <unistd.h>

#include "link/clock.h"
#include "link/phone_link.h"
#include "link/posix_serial_port.h"
#include "support/fake_clock.h"

namespace tavoli {

template <class Ui>
class PtyLink {
 public:
  PtyLink() : ui(waiter), link(port, clock, ui) {
    if (::openpty(&master_, &slave_, name_, nullptr, nullptr) != 0) {
      error_ = "no pty";
    } else if (!link.Open(name_, 19200)) {
      error_ = "cannot open the pty";
    } else {
      link.SetPhoneFound(true);
    }
  }
  ~PtyLink() {
    link.Close();
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  PtyLink(const PtyLink&) = delete;
  PtyLink& operator=(const PtyLink&) = delete;

  // Why the link is not ready, or nullptr when it is.
  const char* error() const { return error_; }
  int master() const { return master_; }

  SteadyClock clock;
  testing::PollWaiter waiter;
  Ui ui;
  PosixSerialPort port;
  PhoneLink link;

 private:
  int master_ = -1;
  int slave_ = -1;
  char name_[64] = {};
  const char* error_ = nullptr;
};

}  // namespace tavoli
