#include "sim/phone_state.h"

namespace phonesim {

PhoneState::PhoneState(const Scenario& scenario)
    : data(scenario.phone),
      sim{InitialSimLock(scenario.phone.sim)},
      maker_commands(scenario.faults.maker_commands),
      sms(scenario.phone.messages) {}

SimLock InitialSimLock(const SimCard& sim) {
  if (sim.puk_tries == 0) return SimLock::kBlocked;
  if (sim.pin_tries == 0) return SimLock::kPuk;
  if (sim.pin_enabled) return SimLock::kPin;
  if (!sim.phone_code.empty()) return SimLock::kPhonePin;
  return SimLock::kReady;
}

CmeCode SimLockError(SimLock lock) {
  switch (lock) {
    case SimLock::kPin:
      return kSimPinRequired;
    case SimLock::kPuk:
      return kSimPukRequired;
    case SimLock::kPhonePin:
      return kPhSimPinRequired;
    case SimLock::kBlocked:
      return kSimFailure;
    case SimLock::kReady:
      break;
  }
  return kOperationNotAllowed;
}

CmsCode SimLockSmsError(SimLock lock) {
  switch (lock) {
    case SimLock::kPin:
      return kCmsSimPinRequired;
    case SimLock::kPuk:
      return kCmsSimPukRequired;
    case SimLock::kPhonePin:
      return kCmsPhSimPinRequired;
    case SimLock::kBlocked:
      return kCmsSimFailure;
    case SimLock::kReady:
      break;
  }
  return kCmsOperationNotAllowed;
}

}  // namespace phonesim
