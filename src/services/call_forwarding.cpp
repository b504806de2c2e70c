#include "services/call_forwarding.h"

#include <array>

#include "services/dialling.h"
#include "texts/user_interface.h"

namespace tavoli {
namespace {

constexpr std::string_view kQueryModeDigit = "2";
// The 07.07 mode digit of each mode index: registration, erasure, enable, disable.
constexpr std::array<std::string_view, kForwardModes> kModeDigits = {"3", "4", "1", "0"};

bool IsForwardingNumber(std::string_view number) {
  return IsDialString(number) && number.find(',') == std::string_view::npos;
}

}  // namespace

Answer<ForwardingState> QueryForwarding(PhoneLink& link, int reason, ClassSelector selector) {
  if (reason < 0 || reason >= kForwardReasons) return {{}, ReplyStatus::kError};
  ScopedReplyTimeout patience(link, kForwardReplyTimeout);
  const Reply reply =
      link.Query("AT+CCFC=" + std::to_string(reason) + "," + std::string(kQueryModeDigit) + ",,," +
                 std::string(ClassDigit(selector)));
  const std::string_view line = reply.line;
  // 1,1,"+421905000111",145,20: status, class, number, type, time; only this line counts,
  // the answer for the class asked.
  ForwardingState state;
  int pos = 1;
  state.active = NextNumber(line, pos) == 1;
  NextField(line, pos);
  state.number = NextField(line, pos);
  NextField(line, pos);
  state.time = NextNumber(line, pos);
  return {state, reply.status};
}

bool SetForwarding(PhoneLink& link, int reason, ClassSelector selector, int mode,
                   std::string_view number, int time) {
  if (reason < 0 || reason >= kForwardReasons || mode < 0 || mode >= kForwardModes) {
    return false;
  }
  if (!IsForwardingNumber(number)) {
    link.ui().ShowError(kForwardCharactersText);
    return false;
  }
  ScopedReplyTimeout patience(link, kForwardReplyTimeout);
  return link
      .Query("AT+CCFC=" + std::to_string(reason) + "," +
             std::string(kModeDigits[static_cast<std::size_t>(mode)]) + "," + std::string(number) +
             ",," + std::string(ClassDigit(selector)) + "," + std::to_string(time))
      .ok();
}

}  // namespace tavoli
