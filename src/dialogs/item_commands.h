// The item commands: new, edit and delete an item in the current view (1131, 1132, 1133) and
// edit the selected contact (1150). The main window adds them to its command map.
#pragma once

#include "app/window_services.h"

namespace tavoli {

inline constexpr int kNewItemCommand = 1131;
inline constexpr int kEditItemCommand = 1132;
inline constexpr int kDeleteItemCommand = 1133;
inline constexpr int kEditContactCommand = 1150;
// The SMS dialog, which both the new and the edit command open in the SMS view.
inline constexpr int kSmsDialogCommand = 1139;

CommandBindings ItemCommands();

}  // namespace tavoli
