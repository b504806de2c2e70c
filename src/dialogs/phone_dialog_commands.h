// The commands of the SMS dialog, the locks and forwarding dialogs, the settings dialogs, the
// language choice and dialling (1139, 1123, 1134, 1119, 1129, 1120, 1143, 1137, 1146-1148, the
// colour choices 2002-2005 and 2007-2010 and the font choice 2001). The main window adds them
// to its command map.
#pragma once

#include "app/window_services.h"
#include "services/dialling.h"
#include "session/view_state.h"

namespace tavoli {

struct AppContext;

CommandBindings PhoneDialogCommands();

// What the call command (1129) dials from: the selected phonebook entry's number, else the
// selected message's sender, else a selected calendar entry (a call's text), else the
// number of the selected row (SelectedNumber).
DialSelection DialSelectionOf(const ViewSelection& selection);
// Command 1129 with the number box `ask`: chooses the number and dials it in the busy box.
void DialCommand(AppContext& context, const AskNumberFn& ask);

}  // namespace tavoli
