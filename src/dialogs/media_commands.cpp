#include "dialogs/media_commands.h"

namespace tavoli {

CommandBindings MediaCommands() { return {}; }

}  // namespace tavoli
