#include "sim/command_families.h"

namespace phonesim {

CommandTable StandardCommandTable() {
  CommandTable table;
  RegisterBasicCommands(table);
  RegisterIdentityCommands(table);
  RegisterStatusCommands(table);
  RegisterNetworkCommands(table);
  RegisterPinCommands(table);
  RegisterMessageCommands(table);
  RegisterChargeCommands(table);
  return table;
}

}  // namespace phonesim
