// The locks and forwarding dialogs' work without their windows: the nine lock states of a
// class, one lock change with its read-back, the codes a dialog remembers while it is open,
// and the forwarding reasons a button applies to.
//
//   LockCodes codes;                                   // lives as long as the dialog
//   std::string code = codes.PrefillFor(kFacilitySimPin);   // a SIM PIN typed before, or ""
//   ... the user types the code ...
//   codes.Remember(kFacilitySimPin, typed);
//   bool shown = ChangeLock(context, kFacilitySimPin, ClassSelector::kVoice, true, typed);
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "services/call_forwarding.h"
#include "services/facility_locks.h"
#include "session/app_context.h"

namespace tavoli {

// The kinds of code the dialog's facilities ask for. A code is offered again only to a
// facility of its own kind: the SIM PIN typed for one lock is no PIN2 or barring password.
enum class LockCodeKind { kNone = 0, kPhonePin, kSimPin, kSimPin2, kBarringPassword };
inline constexpr std::size_t kLockCodeKinds = 5;
inline constexpr std::size_t kLockCodeLength = 20;  // kept of what is typed
inline constexpr int kLockCodeFieldLength = 12;     // the input box takes this many

// The keypad lock asks for no code; PS the phone code, SC the SIM PIN, FD the PIN2, the
// barring services (4-8) the network's password.
LockCodeKind LockCodeKindOf(int facility);

// The prompt of the code box: text 112 "Zadajte kód" and " (PH PIN)", " (SIM PIN)" or
// " (SIM PIN2)" for facilities 1-3; nothing more for the barring services.
std::string LockCodePrompt(int facility);

// The codes typed in one dialog, one per kind. They live only in memory, as long as the
// dialog, and are never written anywhere.
class LockCodes {
 public:
  // The code to offer in the box of `facility`: the last one typed for its kind, else "".
  const std::string& PrefillFor(int facility) const;
  // Remembers what was typed for `facility` (at most 20 characters); nothing for the keypad.
  void Remember(int facility, std::string_view code);

 private:
  std::array<std::string, kLockCodeKinds> codes_;
};

// The states of facilities 0-8 for the class, inside the busy box (nine AT+CLCK queries).
std::array<bool, kDialogFacilities> ReadLocks(AppContext& context, ClassSelector selector);

// Sends one lock change (the keypad lock without a code) and returns the state to show:
// the wanted one when the phone took it; otherwise the next command re-initialises the
// phone, the state is read back, and text 26 "Požiadavku nie je možné nastaviť" is shown.
bool ChangeLock(AppContext& context, int facility, ClassSelector selector, bool wanted,
                std::string_view code);

// What one forwarding reason's row of the dialog shows, or last read from the phone.
struct ForwardRow {
  bool active = false;
  std::string number;  // at most 30 characters
  bool operator==(const ForwardRow&) const = default;
};
using ForwardRows = std::array<ForwardRow, kForwardReasons>;

// The four reasons of the class, inside the busy box (four AT+CCFC queries).
ForwardRows ReadForwardRows(AppContext& context, ClassSelector selector);

// A mode button: every reason whose row differs from what was read last is applied with
// `mode` (time 2 for no reply, else 0), text 26 on a refusal, and read back; `stored`
// takes what was read. Rows the user left alone send nothing. Returns the reasons applied.
int ApplyForwarding(AppContext& context, ClassSelector selector, int mode, ForwardRows& stored,
                    const ForwardRows& shown);

}  // namespace tavoli
