// The command families of tavolictl, in the order `--help` lists them.
#pragma once

#include <array>

#include "cli/frame.h"

namespace tavoli::cli {

inline constexpr std::array<RegisterFn, 0> kCommandFamilies = {};

}  // namespace tavoli::cli
