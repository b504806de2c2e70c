#include "link/connection.h"

#include <string.h>  // explicit_bzero

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "link/phone_link.h"
#include "texts/cp1250.h"
#include "texts/message_text.h"
#include "texts/name_tables.h"
#include "texts/user_interface.h"

namespace tavoli {
namespace {

constexpr int kProbeTries = 10;
// Before the first ATZ the line must have been quiet this long: the phone settles after the
// port opens, and whatever an earlier run left on the line has arrived and been dropped. A
// try that timed out has just seen a second of silence: the next needs only a moment.
constexpr int kProbeQuietMs = 250;
constexpr int kProbeRetryQuietMs = 50;
// How long a try waits for the first byte of the phone's answer to ATZ, in hundredths: a
// phone of this class answers within a second (the simulated phone, echo and OK, in a few
// milliseconds), so a port with nothing behind it gives up after about ten seconds, not ten
// reply time-outs. A phone that has begun to answer gets the whole reply time-out.
constexpr int kProbeReplyTimeout = 100;

constexpr int kMessageModemNotFound = 1;  // "Modem nebol nájdený"
constexpr int kMessageNew = 13;           // "Nový "
constexpr int kMessageWrongPin = 31;      // "Chybný PIN"
constexpr int kMessageWrongPuk = 32;      // "Chybný PUK"

// The steps of the initialisation after the optional ATZ; the last one finds the maker's
// extended commands.
constexpr std::string_view kInitialisation[] = {
    "ATE0",       // no echo: replies start with the answer
    "ATV1",       // result codes as words
    "ATQ0",       // result codes on
    "AT+CREG=2",  // registration reports with location area and cell
    "AT+CMEE=2",  // +CME ERROR with its text, where the access-code names are found
};
constexpr std::string_view kExtendedCommandsTest = "AT^SMGL=?";

void Wipe(std::string& secret) {
  explicit_bzero(secret.data(), secret.size());
  secret.clear();
}

// Sends one command and waits. A failure does not make the next command start with an
// initialisation: the caller is the initialisation (or the probe) already.
Reply RunStep(PhoneLink& link, std::string_view command) {
  link.SetReinitPending(false);
  link.SendLine(command);
  return link.WaitReply();
}

enum class CodeAnswer { kAccepted, kRefused, kCancelled, kNotAsked };

// Asks for the code of `kind` with the PIN or the PUK box and hands it to the phone; a refused
// code shows "Chybný PIN" / "Chybný PUK". kNotAsked for a kind no box asks for (0: none).
// `boxes` goes with the command that hands the code over.
CodeAnswer AskAndEnterCode(PhoneLink& link, int kind, Boxes boxes = Boxes::kShow) {
  UserInterface& ui = link.ui();
  bool accepted = false;
  int refusal = kMessageWrongPin;
  if (kind == kSimPin || kind == kPhoneSimPin || kind == kSimPin2) {
    std::optional<std::string> code;
    {
      const PhoneLink::UserWait prompt(link);
      code = ui.AskAccessCode(PinKindName(kind));
    }
    if (!code) return CodeAnswer::kCancelled;
    accepted = EnterAccessCode(link, *code, {}, boxes);
    Wipe(*code);
  } else if (kind == kSimPuk || kind == kPhoneSimPuk || kind == kSimPuk2) {
    // The PUK's code is the PIN of the kind just below it.
    std::string new_label(MessageText(kMessageNew));
    new_label.append(PinKindName(kind - 1));
    std::optional<UserInterface::PukAnswer> answer;
    {
      const PhoneLink::UserWait prompt(link);
      answer = ui.AskPuk(PinKindName(kind), new_label);
    }
    if (!answer) return CodeAnswer::kCancelled;
    accepted = EnterAccessCode(link, answer->puk, answer->new_code, boxes);
    Wipe(answer->puk);
    Wipe(answer->new_code);
    refusal = kMessageWrongPuk;
  } else {
    return CodeAnswer::kNotAsked;
  }
  if (accepted) return CodeAnswer::kAccepted;
  {
    const PhoneLink::UserWait box(link);
    ui.ShowError(MessageText(refusal));
  }
  return CodeAnswer::kRefused;
}

// After the probe: a SIM (or phone) that waits for its PIN or PUK is asked for it before
// anything else, as a phone asks when it is switched on. Cancel leaves the link connected
// and the code unentered; the commands that need the SIM then fail as they would.
void EnterWaitingCode(PhoneLink& link) {
  // A refused code says "Chybný PIN", not the engine's words about a failed command: each
  // command here is quiet about a refusal. A refusal also puts the phone right before the
  // next command; that re-initialisation runs with the boxes off whatever its caller asked.
  for (;;) {
    const int kind = QueryPinState(link, Boxes::kQuiet);
    if (kind != kSimPin && kind != kSimPuk && kind != kPhoneSimPin && kind != kPhoneSimPuk) {
      return;
    }
    if (AskAndEnterCode(link, kind, Boxes::kQuiet) == CodeAnswer::kCancelled) return;
    if (!link.PhoneFound()) return;
  }
}

}  // namespace

Connection::Connection(PhoneLink& link, TargetSource target)
    : link_(link), target_(std::move(target)) {
  link_.SetInitializer([this](bool with_reset) { InitializePhone(link_, with_reset); });
  link_.SetOnDeviceLost([this] { DeviceLost(); });
}

Connection::~Connection() {
  link_.SetInitializer({});
  link_.SetOnDeviceLost({});
}

bool Connection::Connect() {
  if (connected_ || connect_failed_) return connected_;
  UserInterface& ui = link_.ui();
  ui.ShowBusy(UserInterface::BusyBox::kOpeningPort);
  const ConnectTarget target = target_ ? target_() : ConnectTarget{};
  const bool found = link_.Open(target.device, target.speed) && ProbePhone(link_);
  ui.HideBusy(UserInterface::BusyBox::kOpeningPort);
  // The code boxes come after the opening box, as on a phone that is switched on.
  if (found) EnterWaitingCode(link_);
  connected_ = link_.PhoneFound();
  connect_failed_ = !connected_;
  HideBusyBox();
  ui.RefreshStatus();
  if (on_changed_) on_changed_();
  return connected_;
}

void Connection::Disconnect() {
  link_.Close();
  connected_ = false;
  link_.ui().RefreshStatus();
  if (on_changed_) on_changed_();
}

bool Connection::ToggleConnection() {
  connect_failed_ = false;
  if (connected_) {
    Disconnect();
  } else {
    Connect();
  }
  return connected_;
}

void Connection::ShowBusyBox() {
  if (busy_box_shown_) return;
  link_.ui().ShowBusy(UserInterface::BusyBox::kCommunication);
  busy_box_shown_ = true;
}

void Connection::HideBusyBox() {
  if (!busy_box_shown_) return;
  link_.ui().HideBusy(UserInterface::BusyBox::kCommunication);
  busy_box_shown_ = false;
}

void Connection::DeviceLost() {
  // The link has closed itself; a later Connect opens it again.
  connected_ = false;
  link_.ui().RefreshStatus();
  if (on_changed_) on_changed_();
}

void InitializePhone(PhoneLink& link, bool with_reset) {
  if (with_reset) RunStep(link, "ATZ");
  for (const std::string_view command : kInitialisation) RunStep(link, command);
  link.SetExtendedCommands(RunStep(link, kExtendedCommandsTest).ok());
  link.SetReinitPending(false);
  link.ClearErrorText();
}

std::string ProbeProgressText(int attempt, int attempts) {
  return std::string("Hľadám telefón "_cp) + std::to_string(attempt) + "/" +
         std::to_string(attempts);
}

bool ProbePhone(PhoneLink& link) {
  UserInterface& ui = link.ui();
  const bool boxes = ui.error_boxes_enabled();
  // One operation: an Esc that ends one of its waits ends the probe.
  const PhoneLink::Operation probing(link);
  link.ClearBreak();
  bool found = false;
  bool broken = false;
  for (int tries = 0; tries < kProbeTries && !found && link.PortOpen(); ++tries) {
    // Said from the first try on: the user sees at once what the program is doing.
    ui.ShowProgress(ProbeProgressText(tries + 1, kProbeTries));
    // ESC first: a phone left at a "> " prompt by an earlier run would take the ATZ for data.
    link.CancelAndSettle(tries == 0 ? kProbeQuietMs : kProbeRetryQuietMs);
    ui.set_error_boxes_enabled(false);
    if (!link.BreakRequested()) {
      const int patience = link.FirstByteTimeout();
      link.SetFirstByteTimeout(kProbeReplyTimeout);
      found = RunStep(link, "ATZ").ok();
      link.SetFirstByteTimeout(patience);
    }
    broken = !found && link.BreakRequested();
    if (broken) break;
  }
  link.SetPhoneFound(found);
  if (found) {
    ui.set_error_boxes_enabled(false);
    InitializePhone(link, false);
  }
  ui.set_error_boxes_enabled(boxes);
  // A device that went away during the initialisation has closed the link and taken
  // PhoneFound with it.
  if (link.PhoneFound()) return true;
  link.Close();
  if (broken) {
    link.BreakPressed();  // "Break!"
  } else {
    ui.ShowError(MessageText(kMessageModemNotFound));
  }
  return false;
}

bool WriteWithAccessCodes(Connection& connection, const std::function<bool()>& write) {
  PhoneLink& link = connection.link();
  UserInterface& ui = link.ui();
  // The write, its code prompts and their boxes are one operation: nothing the prompts' event
  // loops run can send a command between the refused write and its retry.
  const PhoneLink::Operation writing(link);
  if (writing.Refused() || link.Abandoned()) return false;
  const auto write_in_box = [&] {
    connection.ShowBusyBox();
    const bool ok = write();
    connection.HideBusyBox();
    return ok;
  };
  for (;;) {
    const bool written = write_in_box();
    ui.RefreshStatus();
    if (written) return true;
    // Keep the refused write's error text: it names the code the phone wants.
    link.SetReinitPending(false);
    const CodeAnswer answer = AskAndEnterCode(link, QueryPinState(link));
    // Without the code nothing of the operation can go on: it ends here, whatever storages
    // or slots it still meant to write, without a box for each of them.
    if (answer == CodeAnswer::kCancelled) {
      link.AbandonOperation();
      return false;
    }
    // No code wanted: the write failed for another reason.
    if (answer == CodeAnswer::kNotAsked) return false;
    if (answer == CodeAnswer::kRefused) continue;
    if (write_in_box()) return true;
  }
}

}  // namespace tavoli
