// Advice of charge: the accumulated call meter on the SIM. Resetting it needs PIN2, which
// makes AT+CACM the phone's plainest write behind PIN2 (beside the fixed dialling numbers).
#include "sim/command_families.h"
#include "sim/pin_commands.h"

namespace phonesim {

void RegisterChargeCommands(CommandTable& table) {
  table.Add("+CACM",
            [](const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
              switch (cmd.form) {
                case CommandForm::kTest:
                  return;
                case CommandForm::kRead:
                  // Three octets in hex; this phone has counted no units (charging is off).
                  return reply.Line("+CACM: \"000000\"");
                case CommandForm::kAction:
                case CommandForm::kSet:
                  // The reset: this phone takes PIN2 through AT+CPIN only, not as a parameter.
                  if (cmd.Has(0)) return reply.Error(kOperationNotSupported);
                  RequirePin2(state, reply);
                  return;
              }
            },
            {.needs_sim = true});
}

}  // namespace phonesim
