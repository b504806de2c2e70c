#include "dialogs/phone_dialog_commands.h"

namespace tavoli {

CommandBindings PhoneDialogCommands() { return {}; }

}  // namespace tavoli
