#include "dialogs/command_areas.h"

#include "app/view_commands.h"
#include "dialogs/item_commands.h"
#include "dialogs/media_commands.h"
#include "dialogs/phone_dialog_commands.h"

namespace tavoli {

CommandBindings AllCommandAreas() {
  CommandBindings all;
  for (CommandBindings area :
       {ViewCommands(), ItemCommands(), PhoneDialogCommands(), MediaCommands()}) {
    for (CommandBinding& binding : area) all.push_back(std::move(binding));
  }
  return all;
}

}  // namespace tavoli
