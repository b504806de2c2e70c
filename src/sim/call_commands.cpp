// Calls: ATD with a voice call's ";", AT+CHUP, and the maker's AT^SDLD, which empties the
// list of dialled numbers.
#include <string_view>

#include "sim/command_families.h"
#include "sim/phone_contents.h"
#include "sim/registration.h"

namespace phonesim {
namespace {

constexpr std::size_t kMaxDialString = 80;

// The dial characters of V.25ter and 07.07 (the blanks the phone already dropped).
bool IsDialCharacter(char c) {
  return (c >= '0' && c <= '9') ||
         std::string_view("*#+ABCDabcd,TtPpWw!@").find(c) != std::string_view::npos;
}

void Dial(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  // "0905123456;": a voice call, after which the phone is back in command mode at once.
  std::string_view number = cmd.args;
  const std::size_t end = number.find(';');
  if (end == std::string_view::npos) {
    return reply.Final(ResultCode::kNoCarrier);  // a data call: nobody answers with a modem
  }
  // This phone takes no further command after a dial string.
  if (end + 1 != number.size()) return reply.Error();
  number.remove_suffix(1);
  if (number.empty() || number.size() > kMaxDialString) return reply.Error();
  for (char c : number) {
    if (!IsDialCharacter(c)) return reply.Error();
  }
  const int stat = CurrentRegistration(state).stat;
  if (stat != 1 && stat != 5) return reply.Final(ResultCode::kNoCarrier);  // no network
  if (!state.settings.call.empty()) return reply.Error(kOperationNotAllowed);
  state.settings.call = std::string(number);
}

}  // namespace

void RegisterCallCommands(CommandTable& table) {
  table.Add("D", Dial, {.needs_sim = true});
  table.Add("+CHUP", [](const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
    if (cmd.form == CommandForm::kTest) return;
    if (cmd.form != CommandForm::kAction) return reply.Error();
    state.settings.call.clear();  // OK with or without a call, as the maker's phones answer
  });
  table.Add("^SDLD", [](const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
    if (cmd.form == CommandForm::kTest) return;
    if (cmd.form != CommandForm::kAction) return reply.Error();
    // The dialled numbers are the phone's and the SIM's lists of them; missed and received
    // calls stay.
    for (std::string_view code : {"DC", "LD"}) {
      if (PhonebookStorage* s = FindStorage(state.data, code)) s->entries.clear();
    }
  });
}

}  // namespace phonesim
