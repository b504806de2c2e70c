// How the phone is doing: battery and signal.
#include "sim/command_families.h"

namespace phonesim {

void RegisterStatusCommands(CommandTable& table) {
  table.Add("+CBC", [](const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
    if (cmd.form == CommandForm::kTest) return reply.Line("+CBC: (0-3),(0-100)");
    if (cmd.form != CommandForm::kAction) return reply.Error();
    const DeviceStatus& s = state.data.status;
    reply.Line("+CBC: " + std::to_string(s.battery_connection) + "," +
               std::to_string(s.battery_charge));
  });

  table.Add("+CSQ", [](const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
    if (cmd.form == CommandForm::kTest) return reply.Line("+CSQ: (0-31,99),(0-7,99)");
    if (cmd.form != CommandForm::kAction) return reply.Error();
    // A phone whose SIM is locked still camps on a cell (for emergency calls) and measures.
    const DeviceStatus& s = state.data.status;
    reply.Line("+CSQ: " + std::to_string(s.rssi) + "," + std::to_string(s.ber));
  });
}

}  // namespace phonesim
