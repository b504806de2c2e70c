// The command families of tavolictl, in the order `--help` lists them.
#pragma once

#include <array>

#include "cli/frame.h"

namespace tavoli::cli {

void RegisterSimCommands(CLI::App& app, Frame& frame);
void RegisterAtCommands(CLI::App& app, Frame& frame);
void RegisterPhonebookCommands(CLI::App& app, Frame& frame);
void RegisterContactsCommands(CLI::App& app, Frame& frame);
void RegisterCalendarCommands(CLI::App& app, Frame& frame);
void RegisterObjectCommands(CLI::App& app, Frame& frame);
void RegisterSettingsCommands(CLI::App& app, Frame& frame);

inline constexpr std::array<RegisterFn, 7> kCommandFamilies = {
    RegisterSimCommands,      RegisterAtCommands,       RegisterPhonebookCommands,
    RegisterContactsCommands, RegisterCalendarCommands, RegisterObjectCommands,
    RegisterSettingsCommands,
};

}  // namespace tavoli::cli
