// The short message commands. So far only the test form of the maker's AT^SMGL, which the
// program sends at connection to find out whether the maker's commands are there.
#include "sim/command_families.h"

namespace phonesim {

void RegisterMessageCommands(CommandTable& table) {
  table.Add("^SMGL",
            [](const AtCommand& cmd, PhoneState&, ReplyWriter& reply) {
              if (cmd.form != CommandForm::kTest) return reply.Error(kCmsOperationNotSupported);
              reply.Line("^SMGL: (0-4)");  // the status values of PDU mode
            },
            {.needs_sim = true, .message_errors = true});
}

}  // namespace phonesim
