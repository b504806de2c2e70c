// What the program does before its window exists: the command line, whether a display can
// be opened at all, the toolkit's start, and the settings of the run.
//
//   tavoli [--device PATH] [--data-dir DIR] [--profile NAME] [--trace FILE] [Qt's own options]
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "data/settings.h"

class QApplication;

namespace tavoli {

struct StartOptions {
  std::string device;    // overrides the port setting for this run
  std::string data_dir;  // folder of Tavoli.ini and the local files
  std::string profile;   // a profile other than the one the settings file names
  // What the toolkit's own options of the command line (which QApplication takes itself)
  // say about the display: -platform NAME and the X display of -display.
  std::string platform;
  std::string x_display;
  std::string trace;  // the line trace of this run, over the setting TraceFile
  bool help = false;
  bool version = false;
};

// The options, or the message for a command line we cannot take. The toolkit's options
// (-platform, -style, -reverse, --qwindowtitle, ...) are let through for QApplication.
std::variant<StartOptions, std::string> ParseStartOptions(int argc, const char* const* argv);
// What --help prints.
std::string UsageText();
// What --version prints: "tavoli 1.56".
std::string VersionLine();

// Why no window can be shown here, or nothing when one may be: without DISPLAY and
// WAYLAND_DISPLAY and with no display-less platform chosen. Looks at the environment and the
// options only; whether the display takes us is the toolkit's to find (StartToolkit).
std::optional<std::string> DisplayProblem(const StartOptions& options = {});
// The line for a display that the toolkit could not open.
std::string DisplayRefusedText(const StartOptions& options);

// Starts the toolkit on the display of the options. When it cannot open one, the toolkit's
// own report is replaced by one line (DisplayRefusedText) on stderr and the process ends
// with status 1; what the toolkit says on a good start reaches the usual handler.
std::unique_ptr<QApplication> StartToolkit(int& argc, char** argv, const StartOptions& options);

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
