// What the program does before its window exists: the command line, whether a display can
// be opened at all, and the settings of the run.
//
//   tavoli [--device PATH] [--data-dir DIR] [--profile NAME] [--trace FILE]
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "data/settings.h"

namespace tavoli {

struct StartOptions {
  std::string device;    // overrides the port setting for this run
  std::string data_dir;  // folder of Tavoli.ini and the local files
  std::string profile;   // a profile other than the one the settings file names
  std::string trace;     // the line trace of this run, over the setting TraceFile
  bool help = false;
};

// The options, or the message for a command line we cannot take.
std::variant<StartOptions, std::string> ParseStartOptions(int argc, const char* const* argv);
// What --help prints.
std::string UsageText();

// Why no window can be shown here, or nothing when a display can be opened: without DISPLAY
// and WAYLAND_DISPLAY (and no display-less platform chosen), or an X display that refuses us.
std::optional<std::string> DisplayProblem();

// The settings as the program starts with them: the data directory of --data-dir (or the
// usual one), the file's current profile or the one of --profile.
Settings LoadStartSettings(const StartOptions& options);
// Gives the toolkit's own dialogs (files, printing, colours, fonts) their Slovak texts, as
// the rest of the program has; returns whether the translation was found.
bool InstallToolkitTranslation();

// Saves the settings at the end of the run; a --profile of this run does not become the
// file's current profile (as with tavolictl).
bool SaveStartSettings(const Settings& settings, const StartOptions& options);

}  // namespace tavoli
