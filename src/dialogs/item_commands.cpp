#include "dialogs/item_commands.h"

namespace tavoli {

CommandBindings ItemCommands() { return {}; }

}  // namespace tavoli
