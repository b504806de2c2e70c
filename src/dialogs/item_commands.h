// The item commands: new, edit and delete an item in the current view and edit the selected
// contact. The main window adds them to its command map. The new and the edit command open
// the SMS dialog (Command::kSendSms) in the SMS view.
#pragma once

#include "app/window_services.h"

namespace tavoli {

CommandBindings ItemCommands();

}  // namespace tavoli
