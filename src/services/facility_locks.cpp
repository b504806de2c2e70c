#include "services/facility_locks.h"

#include <array>
#include <string>

namespace tavoli {
namespace {

constexpr std::array<std::string_view, kFacilityCount> kFacilityCodes = {
    "CS", "PS", "SC", "FD", "AO", "OI", "OX", "AI", "IR", "AB", "AG", "AC",
};

// The modes of AT+CLCK.
constexpr std::string_view kUnlockDigit = "0";
constexpr std::string_view kLockDigit = "1";
constexpr std::string_view kQueryDigit = "2";

// The lock commands run with their own time-out and without the engine's error boxes (the
// caller says what a refusal means).
class LockCommandScope {
 public:
  explicit LockCommandScope(PhoneLink& link) : patience_(link, kLockReplyTimeout) {}
  LockCommandScope(const LockCommandScope&) = delete;
  LockCommandScope& operator=(const LockCommandScope&) = delete;

 private:
  ScopedReplyTimeout patience_;
  bool quiet_;
};

bool PasswordFitsInQuotes(std::string_view password) {
  for (char c : password) {
    if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == '\x7F') {
      return false;
    }
  }
  return true;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

std::string_view FacilityCode(int facility) {
  if (facility < 0 || facility >= kFacilityCount) return {};
  return kFacilityCodes[static_cast<std::size_t>(facility)];
}

Answer<bool> QueryLock(PhoneLink& link, int facility, ClassSelector selector) {
  const std::string_view code = FacilityCode(facility);
  if (code.empty()) return {false, ReplyStatus::kError};
  const std::string command = "AT+CLCK=" + Quoted(code) + "," + std::string(kQueryDigit) + ",," +
                              std::string(ClassDigit(selector));
  LockCommandScope scope(link);
  const Reply reply = link.Query(command, Boxes::kQuiet);  // 1 or 1,1
  int pos = 1;
  return {NextNumber(reply.line, pos) == 1, reply.status};
}

bool SetLock(PhoneLink& link, int facility, ClassSelector selector, bool lock,
             std::string_view password) {
  const std::string_view code = FacilityCode(facility);
  if (code.empty() || !PasswordFitsInQuotes(password)) return false;
  // The keypad, the phone, the PIN and fixed dialling have no classes.
  const std::string class_part =
      facility >= kFirstBarringFacility ? "," + std::string(ClassDigit(selector)) : "";
  std::string command =
      "AT+CLCK=" + Quoted(code) + "," + std::string(lock ? kLockDigit : kUnlockDigit) + ",";
  if (!password.empty()) {
    command += Quoted(password) + class_part;
  } else {
    command += class_part;  // AT+CLCK="AO",1,,1; the keypad's AT+CLCK="CS",1 below
    if (command.back() == ',') command.pop_back();
  }
  LockCommandScope scope(link);
  return link.Query(command, Boxes::kQuiet).ok();
}

}  // namespace tavoli
