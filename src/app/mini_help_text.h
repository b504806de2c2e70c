// The short texts the toolbar shows beside a button the pointer rests on.
#pragma once

#include <QString>

namespace tavoli {

// Returns the mini help of a toolbar command, or an empty text when `mini_help_off` is set
// or the command has none. MiniHelpText(1106, false) is "Pripojiť / odpojiť".
QString MiniHelpText(int command, bool mini_help_off);

}  // namespace tavoli
