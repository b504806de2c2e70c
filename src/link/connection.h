// When the link to the phone exists and in what state the phone is when commands start:
// connecting and disconnecting, the ATZ probe, the initialisation sequence every parser
// relies on, the two "please wait" boxes, and writes that the phone lets through only after
// the user has given it an access code.
//
//   Connection connection(link, [&] { return ConnectTarget{"/dev/ttyUSB0", 19200}; });
//   if (!connection.Connect()) return false;      // the reason has been shown
//   std::string_view maker = link.Query("AT+CGMI");
//   bool sent = WriteWithAccessCodes(connection, [&] { return WriteStorage(link, ...); });
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "link/access_codes.h"

namespace tavoli {

class PhoneLink;

// Where Connect opens the link: asked anew by every Connect, so that a change of the
// communication settings takes effect at the next connection.
struct ConnectTarget {
  std::string device;  // the device path as the system spells it
  int32_t speed = 19200;
};

// The connection flags and the operations on them. One per link.
class Connection {
 public:
  using TargetSource = std::function<ConnectTarget()>;

  // Hooks itself into `link`, which must outlive it: the link's re-initialisation runs
  // InitializePhone with reset, and a lost device drops Connected. The destructor unhooks.
  Connection(PhoneLink& link, TargetSource target);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The link is connected: the phone answered the probe and was initialised. Becomes false
  // on Disconnect and when the device disappears.
  bool Connected() const { return connected_; }
  // The last Connect failed. While it is set Connect does not try again by itself (the
  // views that connect before they read give up at once); only ToggleConnection clears it.
  bool ConnectFailed() const { return connect_failed_; }

  // Returns Connected. Unless connected or a failed attempt stands, shows box 206, opens the
  // link at the target, probes the phone (ProbePhone) and initialises it. A failure has been
  // shown: the port's error text or message 1 "Modem nebol nájdený".
  bool Connect();
  // Closes the link; Connected becomes false.
  void Disconnect();
  // "Pripojiť / odpojiť": clears ConnectFailed, then disconnects when
  // connected, else connects. Returns Connected afterwards.
  bool ToggleConnection();

  // Box 205 "Komunikácia s telefónom", shown around long phone work; showing it while shown
  // or hiding it while hidden does nothing.
  void ShowBusyBox();
  void HideBusyBox();
  bool BusyBoxShown() const { return busy_box_shown_; }

  PhoneLink& link() { return link_; }

  // Called after every Connect, Disconnect and loss of the device, so that the layer above
  // (which the link cannot include) can tell its front end that the connection changed.
  void SetOnChanged(std::function<void()> on_changed) { on_changed_ = std::move(on_changed); }

 private:
  void DeviceLost();

  PhoneLink& link_;
  TargetSource target_;
  bool connected_ = false;
  bool connect_failed_ = false;
  bool busy_box_shown_ = false;
  std::function<void()> on_changed_;
};

// The initialisation sequence: ATZ (only `with_reset`), ATE0, ATV1, ATQ0, AT+CREG=2,
// AT+CMEE=2, then AT^SMGL=?, whose success sets ExtendedCommands. The results of the other
// steps are not looked at. Afterwards ReinitPending is false and ErrorText empty. A step
// that fails does not start a second sequence inside this one.
void InitializePhone(PhoneLink& link, bool with_reset);

// The probe after the port is open: up to ten ATZ with the error boxes off, each after the
// progress "Hľadám telefón 3/10" (from the first on), and each after CancelAndSettle: an ESC (a
// phone left at a "> " prompt takes it as the end of its data; in command mode it is ignored),
// then a wait until the line has been quiet for a moment, so no stale byte of an earlier run
// answers the ATZ. Returns PhoneFound. When the phone answered, it is initialised (no reset);
// otherwise the link is closed and message 1 "Modem nebol nájdený" shown. Each try waits for
// its answer no longer than a phone that answers needs (a second of silence; a try is an ATZ
// already, so the time-out of the one before does not put a whole initialisation in front of
// it). Esc (Ctrl+C) ends the probe at once, with "Break!" in place of message 1.
bool ProbePhone(PhoneLink& link);
// The probe's progress text: ProbeProgressText(3, 10) is "Hľadám telefón 3/10" (cp1250).
std::string ProbeProgressText(int attempt, int attempts);

// Runs `write` (a phonebook sent to the phone) inside box 205 and, while the phone refuses
// it for want of an access code, asks the user for that code (DL_PIN for a PIN, DL_PUK for
// a PUK and the new code), hands it over and writes again. A refused code shows message 31
// "Chybný PIN" / 32 "Chybný PUK" and the loop goes on; a refusal that names no code ends it
// without a further message. Cancel ends it too and abandons the operation it belongs to
// (PhoneLink::AbandonOperation): the sending's other storages and slots are not tried.
// Returns whether a write succeeded.
bool WriteWithAccessCodes(Connection& connection, const std::function<bool()>& write);

}  // namespace tavoli
