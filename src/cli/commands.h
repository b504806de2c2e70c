// The command families of tavolictl, in the order `--help` lists them.
#pragma once

#include <array>

#include "cli/frame.h"

namespace tavoli::cli {

void RegisterSettingsCommands(CLI::App& app, Frame& frame);

inline constexpr std::array<RegisterFn, 1> kCommandFamilies = {
    RegisterSettingsCommands,
};

}  // namespace tavoli::cli
