// The logo window, the melody window and the serving-cell log.
// The main window adds them to its command map.
#pragma once

#include "app/window_services.h"

namespace tavoli {

CommandBindings MediaCommands();

}  // namespace tavoli
