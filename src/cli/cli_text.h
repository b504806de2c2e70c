// Texts at the command line's edge: the core's cp1250 to the terminal and arguments back,
// UTF-8 unless the run asked for raw cp1250 (--cp1250).
#pragma once

#include <string>
#include <string_view>

#include "cli/frame.h"
#include "texts/cp1250.h"

namespace tavoli::cli {

inline std::string OutputText(const GlobalOptions& options, std::string_view cp1250) {
  return options.raw_cp1250 ? std::string(cp1250) : Cp1250ToUtf8(cp1250);
}

inline std::string InputText(const GlobalOptions& options, std::string_view argument) {
  return options.raw_cp1250 ? std::string(argument) : Utf8ToCp1250(argument);
}

}  // namespace tavoli::cli
