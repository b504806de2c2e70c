// The settings a tavolictl run works with: the data directory of --data-dir (or the usual
// one), the profile of --profile (or the one the settings file names), and the overrides of
// the global options.
#pragma once

#include "cli/frame.h"
#include "data/settings.h"

namespace tavoli::cli {

// Loads the settings as the program does at start-up. With --profile the named profile's
// keys are read over the built-in defaults, whatever profile the file names as current.
Settings LoadCliSettings(const GlobalOptions& options);

// Saves the settings; a --profile of this run does not become the file's current profile.
bool SaveCliSettings(const Settings& settings, const GlobalOptions& options);

}  // namespace tavoli::cli
