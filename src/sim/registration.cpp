#include "sim/registration.h"

namespace phonesim {
namespace {

bool Registered(int stat) { return stat == 1 || stat == 5; }  // home network, roaming

}  // namespace

Registration CurrentRegistration(const PhoneState& state) {
  if (state.sim.lock != SimLock::kReady) return {};
  const Network& net = state.data.network;
  if (!Registered(net.registration)) return {net.registration, "", ""};
  return {net.registration, net.lac, net.ci};
}

std::string RegistrationFields(const Registration& r) {
  std::string out = std::to_string(r.stat);
  if (Registered(r.stat)) out += ",\"" + r.lac + "\",\"" + r.ci + "\"";
  return out;
}

std::string RegistrationReport(const PhoneState& state, const Registration& before) {
  const Registration now = CurrentRegistration(state);
  const bool stat_changed = now.stat != before.stat;
  const bool cell_changed = now.lac != before.lac || now.ci != before.ci;
  switch (state.line.registration_reports) {
    case 1:
      if (stat_changed) return "+CREG: " + std::to_string(now.stat);
      break;
    case 2:
      if (stat_changed || cell_changed) return "+CREG: " + RegistrationFields(now);
      break;
    default:
      break;
  }
  return {};
}

std::string MoveToCell(PhoneState& state, const CellMove& move) {
  const Registration before = CurrentRegistration(state);
  Network& net = state.data.network;
  net.registration = move.registration;
  if (!move.lac.empty()) net.lac = move.lac;
  if (!move.ci.empty()) net.ci = move.ci;
  return RegistrationReport(state, before);
}

}  // namespace phonesim
