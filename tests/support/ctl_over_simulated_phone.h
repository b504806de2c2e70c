// tavolictl with an empty data directory of its own, talking to one simulated phone run as
// a separate program over a real pty: the rig the command-line end-to-end tests share.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/simulated_phone_process.h"
#include "support/temp_dir.h"

namespace tavoli::testing {

struct CtlOverSimulatedPhone {
  // `phone_options` go to the simulated phone's command line.
  explicit CtlOverSimulatedPhone(const std::vector<std::string>& phone_options = {})
      : phone(phone_options) {}

  // One run of tavolictl with `args` after the data folder and device; `input` is its
  // standard input.
  RunResult Run(std::vector<std::string> args, const std::string& input = {}) {
    std::vector<std::string> argv = {BuiltProgram("src/cli/tavolictl"), "--data-dir", dir.path(),
                                     "--device", phone.path()};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, input);
  }

  // The contacts table the data folder holds; empty when there is none.
  std::string Table() const {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      if (entry.path().extension() == ".DBF") return entry.path().string();
    }
    return {};
  }

  SimulatedPhoneProcess phone;
  TempDir dir;
};

}  // namespace tavoli::testing
