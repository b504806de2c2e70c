#include "session/lock_forward_rules.h"

#include "services/phone_work.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr int kTextRequestRefused = 26;  // "Požiadavku nie je možné nastaviť"
constexpr int kTextEnterCode = 112;      // "Zadajte kód"
constexpr std::size_t kForwardNumberLength = 30;
constexpr int kNoReplyTime = 2;

ForwardRow RowOf(const ForwardingState& state) {
  return {state.active,
          state.number.substr(0, std::min(state.number.size(), kForwardNumberLength))};
}

}  // namespace

LockCodeKind LockCodeKindOf(int facility) {
  switch (facility) {
    case kFacilityKeypad:
      return LockCodeKind::kNone;
    case kFacilityPhoneToSim:
      return LockCodeKind::kPhonePin;
    case kFacilitySimPin:
      return LockCodeKind::kSimPin;
    case kFacilityFixedDialling:
      return LockCodeKind::kSimPin2;
    default:
      return LockCodeKind::kBarringPassword;
  }
}

std::string LockCodePrompt(int facility) {
  std::string prompt(MessageText(kTextEnterCode));
  switch (LockCodeKindOf(facility)) {
    case LockCodeKind::kPhonePin:
      return prompt + " (PH PIN)";
    case LockCodeKind::kSimPin:
      return prompt + " (SIM PIN)";
    case LockCodeKind::kSimPin2:
      return prompt + " (SIM PIN2)";
    default:
      return prompt;
  }
}

const std::string& LockCodes::PrefillFor(int facility) const {
  return codes_[static_cast<std::size_t>(LockCodeKindOf(facility))];
}

void LockCodes::Remember(int facility, std::string_view code) {
  const LockCodeKind kind = LockCodeKindOf(facility);
  if (kind == LockCodeKind::kNone) return;
  codes_[static_cast<std::size_t>(kind)] =
      std::string(code.substr(0, std::min(code.size(), kLockCodeLength)));
}

std::array<bool, kDialogFacilities> ReadLocks(AppContext& context, ClassSelector selector) {
  std::array<bool, kDialogFacilities> locked{};
  ScopedBusyBox busy(context.connection);
  for (int f = 0; f < kDialogFacilities; ++f) {
    locked[static_cast<std::size_t>(f)] = QueryLock(context.link, f, selector).value;
  }
  return locked;
}

bool ChangeLock(AppContext& context, int facility, ClassSelector selector, bool wanted,
                std::string_view code) {
  // The keypad lock needs no code, and a code of another facility must not reach the phone.
  if (LockCodeKindOf(facility) == LockCodeKind::kNone) code = {};
  bool ok = false;
  {
    ScopedBusyBox busy(context.connection);
    ok = SetLock(context.link, facility, selector, wanted, code);
  }
  if (ok) return wanted;
  context.link.SetReinitPending(true);
  bool state = false;
  {
    ScopedBusyBox busy(context.connection);
    state = QueryLock(context.link, facility, selector).value;
  }
  context.ui.ShowError(MessageText(kTextRequestRefused));
  return state;
}

ForwardRows ReadForwardRows(AppContext& context, ClassSelector selector) {
  ForwardRows rows;
  ScopedBusyBox busy(context.connection);
  for (int r = 0; r < kForwardReasons; ++r) {
    rows[static_cast<std::size_t>(r)] = RowOf(QueryForwarding(context.link, r, selector).value);
  }
  return rows;
}

int ApplyForwarding(AppContext& context, ClassSelector selector, int mode, ForwardRows& stored,
                    const ForwardRows& shown) {
  int applied = 0;
  for (int r = 0; r < kForwardReasons; ++r) {
    const auto i = static_cast<std::size_t>(r);
    if (shown[i] == stored[i]) continue;
    stored[i] = shown[i];
    ++applied;
    bool ok = false;
    {
      ScopedBusyBox busy(context.connection);
      ok = SetForwarding(context.link, r, selector, mode, shown[i].number,
                         r == kForwardNoReply ? kNoReplyTime : 0);
    }
    if (!ok) context.ui.ShowError(MessageText(kTextRequestRefused));
    ScopedBusyBox busy(context.connection);
    stored[i] = RowOf(QueryForwarding(context.link, r, selector).value);
  }
  return applied;
}

}  // namespace tavoli
