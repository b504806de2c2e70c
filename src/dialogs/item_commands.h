// The item commands: new, edit and delete an item in the current view (1131, 1132, 1133) and edit
// the selected contact (1150). The main window adds them to its command map.
#pragma once

#include "app/window_services.h"

namespace tavoli {

CommandBindings ItemCommands();

}  // namespace tavoli
