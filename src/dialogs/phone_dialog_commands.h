// The commands of the SMS dialog, the locks and forwarding dialogs, the settings dialogs, the
// language choice and dialling, the profiles, the colour choices and the font choice. The main
// window adds them to its command map.
#pragma once

#include "app/window_services.h"
#include "services/dialling.h"
#include "session/view_state.h"

namespace tavoli {

struct AppContext;

CommandBindings PhoneDialogCommands();

// What the call command dials from: the selected phonebook entry's number, else the
// selected message's sender, else a selected calendar entry (a call's text), else the
// number of the selected row (SelectedNumber).
DialSelection DialSelectionOf(const ViewSelection& selection);
// The call command with the number box `ask`: chooses the number and dials it in the busy box.
void DialCommand(AppContext& context, const AskNumberFn& ask);

}  // namespace tavoli
