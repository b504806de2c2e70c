// tavolictl calendar export --ics FILE and calendar import FILE.ics: the organiser between
// the phone and the files of calendar programs.
#pragma once

#include "cli/frame.h"

namespace tavoli::cli {

// Adds "export" and "import" to the `calendar` command.
void AddCalendarFileCommands(CLI::App& calendar, Frame& frame);

}  // namespace tavoli::cli
