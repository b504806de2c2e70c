// The commands of the SMS dialog, the locks and forwarding dialogs, the settings dialogs, the
// language choice and dialling (1139, 1123, 1134, 1119, 1129, 1120, 1143, 1137, 1146-1148, the
// colour and font choices). The main window adds them to its command map.
#pragma once

#include "app/window_services.h"

namespace tavoli {

CommandBindings PhoneDialogCommands();

}  // namespace tavoli
