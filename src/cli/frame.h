// The frame every tavolictl command hangs in: the global options, the exit statuses, and the
// registration of command families (one cmd_*.cpp file each).
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>

namespace tavoli::cli {

// Exit statuses of tavolictl.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the phone or a file failed; the reason is on stderr
inline constexpr int kExitUsage = 2;

struct GlobalOptions {
  std::string device;       // --device PATH: overrides the port setting for this run
  long speed = 0;           // --speed BAUD: 0 keeps the setting
  std::string data_dir;     // --data-dir DIR
  std::string profile;      // --profile NAME: empty keeps the profile of the settings file
  int reply_timeout = 0;    // --reply-timeout CS (hundredths of a second): 0 keeps 750
  bool raw_cp1250 = false;  // --cp1250: texts as cp1250 bytes instead of UTF-8
  std::string trace;        // --trace FILE: every byte of the line; over the setting TraceFile
};

struct Frame {
  GlobalOptions options;
  // Set by the chosen subcommand while parsing; run after the whole line parsed.
  std::function<int()> action;
};

// Each command family adds its subcommands to the app. The callback of a subcommand stores
// the work in frame.action, so it runs only when the command line parsed as a whole.
using RegisterFn = void (*)(CLI::App& app, Frame& frame);

}  // namespace tavoli::cli
