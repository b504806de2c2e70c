// The commands the list views own beside painting: printing and its set-up and the contact
// card. The main window adds them to its command map.
#pragma once

#include "app/window_services.h"

namespace tavoli {

CommandBindings ViewCommands();

}  // namespace tavoli
