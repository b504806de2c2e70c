// Facility locks and call barring, AT+CLCK: the keypad, the phone locked to its SIM, the PIN
// asked at power-on, fixed dialling, and the network's barring services per class.
#include <algorithm>
#include <array>
#include <string_view>

#include "sim/command_families.h"
#include "sim/pin_commands.h"

namespace phonesim {
namespace {

constexpr int kAllClasses = 7;  // voice 1 + data 2 + fax 4: what a command without a class means
constexpr std::array kClassBits = {1, 2, 4};

enum Mode { kUnlock = 0, kLock = 1, kQuery = 2 };

// The barring programs of one direction exclude each other: a phone bars outgoing calls by
// one of AO, OI, OX at a time, incoming ones by AI or IR.
constexpr std::array<std::string_view, 3> kOutgoing = {"AO", "OI", "OX"};
constexpr std::array<std::string_view, 2> kIncoming = {"AI", "IR"};

template <std::size_t N>
bool In(const std::array<std::string_view, N>& group, std::string_view facility) {
  return std::find(group.begin(), group.end(), facility) != group.end();
}

bool IsBarring(std::string_view facility) {
  return In(kOutgoing, facility) || In(kIncoming, facility);
}

// The group facilities that only lift barrings: all, all outgoing, all incoming.
bool IsBarringGroup(std::string_view facility) {
  return facility == "AB" || facility == "AG" || facility == "AC";
}

int& BarredClasses(Locks& locks, std::string_view facility) {
  for (Barring& b : locks.barrings) {
    if (b.facility == facility) return b.classes;
  }
  return locks.barrings.emplace_back(Barring{std::string(facility), 0}).classes;
}

void AnswerBarringQuery(Locks& locks, std::string_view facility, int classes, ReplyWriter& reply) {
  const int barred = BarredClasses(locks, facility) & classes;
  if (barred == 0) return reply.Line("+CLCK: 0," + std::to_string(classes));
  for (int bit : kClassBits) {
    if (barred & bit) reply.Line("+CLCK: 1," + std::to_string(bit));
  }
}

void SetBarring(Locks& locks, std::string_view facility, bool lock, int classes) {
  if (!lock) {
    BarredClasses(locks, facility) &= ~classes;
    return;
  }
  const auto clear_others = [&](const auto& group) {
    for (std::string_view other : group) {
      if (other != facility) BarredClasses(locks, other) &= ~classes;
    }
  };
  if (In(kOutgoing, facility)) clear_others(kOutgoing);
  if (In(kIncoming, facility)) clear_others(kIncoming);
  BarredClasses(locks, facility) |= classes;
}

void LiftBarrings(Locks& locks, std::string_view group, int classes) {
  if (group != "AC") {
    for (std::string_view f : kOutgoing) BarredClasses(locks, f) &= ~classes;
  }
  if (group != "AG") {
    for (std::string_view f : kIncoming) BarredClasses(locks, f) &= ~classes;
  }
}

// Checks a SIM code given with a lock change, counting a wrong one down as AT+CPIN does.
bool SimCodeMatches(const std::string& given, const std::string& expected, int& tries) {
  if (given == expected) {
    tries = kPinTries;
    return true;
  }
  if (tries > 0) --tries;
  return false;
}

void Clck(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  if (cmd.form == CommandForm::kTest) {
    return reply.Line(
        "+CLCK: (\"CS\",\"PS\",\"SC\",\"FD\",\"AO\",\"OI\",\"OX\",\"AI\",\"IR\",\"AB\",\"AG\","
        "\"AC\")");
  }
  if (cmd.form != CommandForm::kSet || cmd.Count() > 4) return reply.Error();
  const auto facility_text = cmd.String(0);
  const auto mode = cmd.Number(1);
  if (!facility_text || !mode || *mode > kQuery) return reply.Error(kOperationNotAllowed);
  const std::string_view facility = *facility_text;
  const std::string password = cmd.Text(2).value_or("");
  int classes = kAllClasses;
  if (cmd.Has(3)) {
    const auto c = cmd.Number(3);
    if (!c || *c < 1 || *c > kAllClasses) return reply.Error(kOperationNotAllowed);
    classes = static_cast<int>(*c);
  }
  Locks& locks = state.data.settings.locks;
  SimCard& sim = state.data.sim;
  const bool lock = *mode == kLock;

  const auto flag = [&](bool on) { reply.Line(std::string("+CLCK: ") + (on ? "1" : "0")); };
  if (facility == "CS") {  // the keypad: no code
    if (*mode == kQuery) return flag(locks.keypad);
    locks.keypad = lock;
    return;
  }
  if (facility == "PS") {
    if (*mode == kQuery) return flag(locks.phone_to_sim);
    if (password != locks.phone_code) return reply.Error(kIncorrectPassword);
    locks.phone_to_sim = lock;
    return;
  }
  if (facility == "SC") {
    if (*mode == kQuery) return flag(sim.pin_enabled);
    if (!SimCodeMatches(password, sim.pin, sim.pin_tries)) {
      if (sim.pin_tries == 0) state.sim.lock = SimLock::kPuk;
      return reply.Error(kIncorrectPassword);
    }
    sim.pin_enabled = lock;
    return;
  }
  if (facility == "FD") {
    if (*mode == kQuery) return flag(locks.fixed_dialling);
    if (sim.pin2_tries == 0) return reply.Error(kSimPuk2Required);
    // A wrong PIN2 counts down; at none left the next PIN2 command wants the PUK2.
    if (!SimCodeMatches(password, sim.pin2, sim.pin2_tries)) {
      return reply.Error(kIncorrectPassword);
    }
    locks.fixed_dialling = lock;
    return;
  }
  if (!IsBarring(facility) && !IsBarringGroup(facility)) {
    return reply.Error(kOperationNotSupported);
  }
  if (*mode == kQuery) {
    if (IsBarringGroup(facility)) return reply.Error(kOperationNotSupported);
    return AnswerBarringQuery(locks, facility, classes, reply);
  }
  if (!locks.barring_password.empty() && password != locks.barring_password) {
    return reply.Error(kIncorrectPassword);
  }
  if (IsBarringGroup(facility)) {
    if (lock) return reply.Error(kOperationNotSupported);  // groups only lift barrings
    return LiftBarrings(locks, facility, classes);
  }
  SetBarring(locks, facility, lock, classes);
}

}  // namespace

void RegisterLockCommands(CommandTable& table) { table.Add("+CLCK", Clck, {.needs_sim = true}); }

}  // namespace phonesim
