// Who the phone is: maker, model, firmware, IMEI, and the SIM's IMSI and card number.
#include "sim/command_families.h"

namespace phonesim {
namespace {

// A command that only answers one text: the text for AT+X, OK for AT+X=?, ERROR otherwise.
void AddTextCommand(CommandTable& table, const char* name, std::string (*text)(const PhoneState&),
                    CommandOptions options = {}) {
  table.Add(
      name,
      [text](const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
        if (cmd.form == CommandForm::kTest) return;
        if (cmd.form != CommandForm::kAction) return reply.Error();
        reply.Line(text(state));
      },
      options);
}

std::string Maker(const PhoneState& s) { return s.data.identity.maker; }
std::string Model(const PhoneState& s) { return s.data.identity.model; }
std::string Firmware(const PhoneState& s) { return s.data.identity.firmware; }
std::string Imei(const PhoneState& s) { return s.data.identity.imei; }
std::string Imsi(const PhoneState& s) { return s.data.identity.imsi; }
// The card number is unquoted after the prefix, as the maker's phones print it.
std::string CardId(const PhoneState& s) { return "^SCID: " + s.data.identity.iccid; }

}  // namespace

void RegisterIdentityCommands(CommandTable& table) {
  for (const char* prefix : {"+C", "+"}) {  // +CGMI of 07.07 and +GMI of V.25ter alike
    const std::string p = prefix;
    AddTextCommand(table, (p + "GMI").c_str(), Maker);
    AddTextCommand(table, (p + "GMM").c_str(), Model);
    AddTextCommand(table, (p + "GMR").c_str(), Firmware);
    AddTextCommand(table, (p + "GSN").c_str(), Imei);
  }
  AddTextCommand(table, "+CIMI", Imsi, {.needs_sim = true});
  // The card number sits on the SIM's file system outside the PIN: readable while locked.
  AddTextCommand(table, "^SCID", CardId);
}

}  // namespace phonesim
