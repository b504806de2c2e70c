#include "app/view_commands.h"

namespace tavoli {

CommandBindings ViewCommands() { return {}; }

}  // namespace tavoli
