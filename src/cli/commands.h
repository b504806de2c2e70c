// The command families of tavolictl, in the order `--help` lists them.
#pragma once

#include <array>

#include "cli/frame.h"

namespace tavoli::cli {

void RegisterPduCommands(CLI::App& app, Frame& frame);
void RegisterSettingsCommands(CLI::App& app, Frame& frame);

inline constexpr std::array<RegisterFn, 2> kCommandFamilies = {
    RegisterPduCommands,
    RegisterSettingsCommands,
};

}  // namespace tavoli::cli
