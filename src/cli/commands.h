// The command families of tavolictl, in the order `--help` lists them.
#pragma once

#include <array>

#include "cli/frame.h"

namespace tavoli::cli {

void RegisterSimCommands(CLI::App& app, Frame& frame);
void RegisterAtCommands(CLI::App& app, Frame& frame);
void RegisterSettingsCommands(CLI::App& app, Frame& frame);

inline constexpr std::array<RegisterFn, 3> kCommandFamilies = {
    RegisterSimCommands,
    RegisterAtCommands,
    RegisterSettingsCommands,
};

}  // namespace tavoli::cli
