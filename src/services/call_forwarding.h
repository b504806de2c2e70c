// Call forwarding (AT+CCFC): per reason and class, whether calls are forwarded and where.
//
//   QueryForwarding(link, kForwardBusy, ClassSelector::kData);   // AT+CCFC=1,2,,,2
//   SetForwarding(link, kForwardNoReply, ClassSelector::kVoice, kForwardEnable, "0905", 2);
//                                                                 // AT+CCFC=2,1,0905,,1,2
// Both wait up to 5 s (the network answers); refusals are the engine's to report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "link/phone_link.h"
#include "services/call_class.h"
#include "texts/cp1250.h"

namespace tavoli {

// Forwarding reasons by index; the index is the digit sent.
inline constexpr int kForwardUnconditional = 0;
inline constexpr int kForwardBusy = 1;
inline constexpr int kForwardNoReply = 2;
inline constexpr int kForwardNotReachable = 3;
inline constexpr int kForwardReasons = 4;

// Forwarding modes by index, as the dialog's buttons order them.
inline constexpr int kForwardRegister = 0;  // sent as 3
inline constexpr int kForwardErase = 1;     // sent as 4
inline constexpr int kForwardEnable = 2;    // sent as 1
inline constexpr int kForwardDisable = 3;   // sent as 0
inline constexpr int kForwardModes = 4;

inline constexpr int kForwardReplyTimeout = 500;  // hundredths

// Shown when a forwarding number holds other characters; nothing is sent then.
inline constexpr std::string_view kForwardCharactersText =
    "Číslo presmerovania môže obsahovať len číslice, medzery a znaky + * # p w"_cp;

struct ForwardingState {
  bool active = false;  // the first number of the answer is 1
  std::string number;   // forwarded to, quotes removed, escapes decoded
  int32_t time = 0;     // seconds before a call counts as not answered (the no-reply reason)

  bool operator==(const ForwardingState&) const = default;
};

// Reads the forwarding of one reason for one class from the first answer line. An unknown
// reason, a failed command or no phone reads as inactive; the outcome tells them from an
// inactive reason (kError for an unknown reason: nothing is sent).
Answer<ForwardingState> QueryForwarding(PhoneLink& link, int reason, ClassSelector selector);

// Applies mode `mode` to reason `reason` for the class, with `number` as typed (it goes
// unquoted) and `time`. True only when the phone confirmed with its final OK: a time-out or a
// closed link is no success. A number with anything but dial characters (a comma would shift
// the parameters that follow) is refused unsent, with kForwardCharactersText.
bool SetForwarding(PhoneLink& link, int reason, ClassSelector selector, int mode,
                   std::string_view number, int time);

}  // namespace tavoli
