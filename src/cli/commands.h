// The command families of tavolictl, in the order `--help` lists them. One family a line, so
// that families added side by side merge without conflicts.
#pragma once

#include "cli/frame.h"

namespace tavoli::cli {

void RegisterSimCommands(CLI::App& app, Frame& frame);
void RegisterAtCommands(CLI::App& app, Frame& frame);
void RegisterInfoCommands(CLI::App& app, Frame& frame);
void RegisterNetworksCommands(CLI::App& app, Frame& frame);
void RegisterPhoneCommands(CLI::App& app, Frame& frame);
void RegisterPhonebookCommands(CLI::App& app, Frame& frame);
void RegisterContactsCommands(CLI::App& app, Frame& frame);
void RegisterCalendarCommands(CLI::App& app, Frame& frame);
void RegisterObjectCommands(CLI::App& app, Frame& frame);
void RegisterSmsCommands(CLI::App& app, Frame& frame);
void RegisterPduCommands(CLI::App& app, Frame& frame);
void RegisterSettingsCommands(CLI::App& app, Frame& frame);
void RegisterBackupCommands(CLI::App& app, Frame& frame);
void RegisterSmsdCommands(CLI::App& app, Frame& frame);

// clang-format off
inline constexpr RegisterFn kCommandFamilies[] = {
    RegisterSimCommands,
    RegisterAtCommands,
    RegisterInfoCommands,
    RegisterNetworksCommands,
    RegisterPhoneCommands,
    RegisterPhonebookCommands,
    RegisterContactsCommands,
    RegisterCalendarCommands,
    RegisterObjectCommands,
    RegisterSmsCommands,
    RegisterPduCommands,
    RegisterSettingsCommands,
    RegisterBackupCommands,
    RegisterSmsdCommands,
};
// clang-format on

}  // namespace tavoli::cli
