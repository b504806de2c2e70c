#include "sim/pin_commands.h"

#include "sim/command_families.h"
#include "sim/registration.h"

namespace phonesim {
namespace {

// New codes are four to eight digits, as the SIM stores them.
bool IsPinCode(const std::string& code) {
  if (code.size() < 4 || code.size() > 8) return false;
  for (char c : code) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string_view PinStateName(const PhoneState& state) {
  switch (state.sim.lock) {
    case SimLock::kPin:
      return "SIM PIN";
    case SimLock::kPuk:
      return "SIM PUK";
    case SimLock::kPhonePin:
      return "PH-SIM PIN";
    case SimLock::kBlocked:
      return {};
    case SimLock::kReady:
      break;
  }
  switch (state.sim.pin2_request) {
    case Pin2Request::kPin2:
      return "SIM PIN2";
    case Pin2Request::kPuk2:
      return "SIM PUK2";
    case Pin2Request::kNone:
      break;
  }
  return "READY";
}

// The SIM opened: the phone asks for its own code next, if it has one, and registers.
void SimUnlocked(PhoneState& state, ReplyWriter& reply) {
  const Registration before = CurrentRegistration(state);
  state.sim.lock = state.data.sim.phone_code.empty() ? SimLock::kReady : SimLock::kPhonePin;
  if (std::string report = RegistrationReport(state, before); !report.empty()) {
    reply.Unsolicited(report);
  }
}

// Checks `code` against `expected`, counting a wrong one down; returns whether it matched.
bool TryCode(const std::string& code, const std::string& expected, int& tries) {
  if (code == expected) return true;
  if (tries > 0) --tries;
  return false;
}

void EnterCode(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  const auto code = cmd.Text(0);
  const auto new_code = cmd.Text(1);
  if (!code || cmd.Count() > 2) return reply.Error();
  SimCard& sim = state.data.sim;
  // A PUK replaces the PIN it unblocks: without a usable new PIN nothing is tried.
  const auto needs_new_code = [&]() {
    if (new_code && IsPinCode(*new_code)) return false;
    reply.Error(kOperationNotAllowed);
    return true;
  };
  switch (state.sim.lock) {
    case SimLock::kPin:
      if (!TryCode(*code, sim.pin, sim.pin_tries)) {
        if (sim.pin_tries == 0) state.sim.lock = SimLock::kPuk;
        return reply.Error(kIncorrectPassword);
      }
      sim.pin_tries = kPinTries;
      return SimUnlocked(state, reply);
    case SimLock::kPuk:
      if (needs_new_code()) return;
      if (!TryCode(*code, sim.puk, sim.puk_tries)) {
        if (sim.puk_tries == 0) state.sim.lock = SimLock::kBlocked;
        return reply.Error(kIncorrectPassword);
      }
      sim.pin = *new_code;
      sim.pin_tries = kPinTries;
      sim.puk_tries = kPukTries;
      return SimUnlocked(state, reply);
    case SimLock::kPhonePin:
      if (*code != sim.phone_code) return reply.Error(kIncorrectPassword);
      state.sim.lock = SimLock::kReady;
      return;
    case SimLock::kBlocked:
      return reply.Error(kSimFailure);
    case SimLock::kReady:
      break;
  }
  switch (state.sim.pin2_request) {
    case Pin2Request::kPin2:
      if (!TryCode(*code, sim.pin2, sim.pin2_tries)) {
        if (sim.pin2_tries == 0) state.sim.pin2_request = Pin2Request::kPuk2;
        return reply.Error(kIncorrectPassword);
      }
      break;
    case Pin2Request::kPuk2:
      if (needs_new_code()) return;
      if (!TryCode(*code, sim.puk2, sim.puk2_tries)) {
        if (sim.puk2_tries == 0) state.sim.pin2_request = Pin2Request::kNone;
        return reply.Error(kIncorrectPassword);
      }
      sim.pin2 = *new_code;
      sim.puk2_tries = kPukTries;
      break;
    case Pin2Request::kNone:
      // Nothing waits for a code: there is nothing to enter it into.
      return reply.Error(kOperationNotAllowed);
  }
  sim.pin2_tries = kPinTries;
  state.sim.pin2_request = Pin2Request::kNone;
  state.sim.pin2_valid_until_ms = state.now_ms + int64_t{sim.pin2_valid_seconds} * 1000;
}

}  // namespace

bool RequirePin2(PhoneState& state, ReplyWriter& reply) {
  const SimCard& sim = state.data.sim;
  if (sim.puk2_tries == 0) {
    reply.Error(kOperationNotAllowed);  // PIN2 is blocked for good
    return false;
  }
  if (sim.pin2_tries == 0) {
    state.sim.pin2_request = Pin2Request::kPuk2;
    reply.Error(kSimPuk2Required);
    return false;
  }
  if (state.now_ms < state.sim.pin2_valid_until_ms) return true;
  state.sim.pin2_request = Pin2Request::kPin2;
  reply.Error(kSimPin2Required);
  return false;
}

void RegisterPinCommands(CommandTable& table) {
  table.Add("+CPIN", [](const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
    switch (cmd.form) {
      case CommandForm::kTest:
        return;
      case CommandForm::kRead: {
        const std::string_view name = PinStateName(state);
        if (name.empty()) return reply.Error(kSimFailure);
        return reply.Line("+CPIN: " + std::string(name));
      }
      case CommandForm::kSet:
        return EnterCode(cmd, state, reply);
      case CommandForm::kAction:
        return reply.Error();
    }
  });
  // AT+CPIN? names PIN2 and PUK2 only right after the refusal that asked for them.
  table.Observe([](const AtCommand& cmd, PhoneState& state) {
    if (cmd.name != "+CPIN") state.sim.pin2_request = Pin2Request::kNone;
  });
}

}  // namespace phonesim
