#include "sim/command_families.h"

namespace phonesim {

CommandTable StandardCommandTable() {
  CommandTable table;
  RegisterBasicCommands(table);
  RegisterIdentityCommands(table);
  RegisterStatusCommands(table);
  RegisterNetworkCommands(table);
  RegisterOperatorCommands(table);
  RegisterLockCommands(table);
  RegisterForwardingCommands(table);
  RegisterSettingCommands(table);
  RegisterCallCommands(table);
  RegisterPinCommands(table);
  RegisterMessageCommands(table);
  RegisterPhonebookCommands(table);
  RegisterObjectCommands(table);
  RegisterChargeCommands(table);
  return table;
}

}  // namespace phonesim
