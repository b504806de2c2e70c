// The command areas the program's entry hands to the main window: the views' (printing, the
// contact card), the items', the phone dialogs' and the media windows'. One function, so the
// program and the test of the whole command map build the same map.
#pragma once

#include "app/window_services.h"

namespace tavoli {

CommandBindings AllCommandAreas();

}  // namespace tavoli
