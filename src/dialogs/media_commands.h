// The logo window, the melody window and the serving-cell log (1125, 1116, 1127).
// The main window adds them to its command map.
#pragma once

#include "app/window_services.h"

namespace tavoli {

CommandBindings MediaCommands();

}  // namespace tavoli
