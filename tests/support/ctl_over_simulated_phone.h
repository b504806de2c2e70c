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
    RunResult run = RunProgram(argv, input);
    run.err = WithoutProbeProgress(run.err);
    return run;
  }

  // `err` without the probe's progress lines ("Hľadám telefón 1/10"), which every connection
  // prints: what a test compares is what comes after.
  static std::string WithoutProbeProgress(const std::string& err) {
    static const std::string kProbe =
        "H\xC4\xBE"
        "ad\xC3\xA1m telef\xC3\xB3n ";
    std::string out;
    for (std::size_t at = 0; at < err.size();) {
      std::size_t end = err.find('\n', at);
      end = end == std::string::npos ? err.size() : end + 1;
      if (err.compare(at, kProbe.size(), kProbe) != 0) out.append(err, at, end - at);
      at = end;
    }
    return out;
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
