// The program's own plugins: the parts that need big libraries only one window uses (the
// synthesizer, the print support), loaded on first use so that the start does not pay for
// them. A plugin is looked for where the package installs it, relative to the program
// (../lib/.../tavoli beside bin/), and, for a program that runs inside its build tree, in
// that tree's plugins folder; never on a path that the environment names.
//
//   auto make = reinterpret_cast<MakeMidiDevicesFunction>(
//       PluginEntry("tavoli-midi.so", "TavoliMakeMidiDevices", &error));
#pragma once

#include <string>

namespace tavoli {

// Returns the exported function `symbol` of plugin `file`, loading the plugin on the first
// call (it stays loaded); nullptr, with the reason in *error, when it cannot be had.
void* PluginEntry(const char* file, const char* symbol, std::string* error);

}  // namespace tavoli
