// The command line's own words: tavolictl's help in Slovak (the labels of the help text and
// the help and version options) and its usage errors told in Slovak, saying what is wrong.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace tavoli::cli {

inline constexpr const char* kVersionText = "tavolictl 1.56";

// Gives `app` the Slovak labels, the help option and --version. Call before any subcommand
// is added: subcommands take these over when they are made.
void UseSlovakUsage(CLI::App& app);

// Puts the help option of every subcommand of `app` among its other options. Call after every
// command is added.
void FinishSlovakUsage(CLI::App& app);

// A whole number from `lowest` to `highest`, as the help names it ("ČÍSLO:1 až 3600"); the
// error for a number outside keeps the range validator's words, which UsageErrorText tells.
void NumberFromTo(CLI::Option* option, long long lowest, long long highest);

// What is wrong with the command line, in Slovak, for a parse error of `app` (one line, no
// program name): an unknown option is named as unknown even where a command is missing too.
std::string UsageErrorText(const CLI::App& app, const CLI::ParseError& error);

}  // namespace tavoli::cli
