// tavolictl sim [--scenario NAME|FILE] [fault options]: the simulated phone on a new pty,
// exactly as tavoli-phonesim serves it (same options, same first line, same stop rules).
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "sim/phone_sim_main.h"

namespace tavoli::cli {
namespace {

int RunSim(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"tavolictl sim"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (std::string& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  return phonesim::RunPhoneSimMain(static_cast<int>(argv.size()), pointers.data());
}

}  // namespace

void RegisterSimCommands(CLI::App& app, Frame& frame) {
  auto* sim =
      app.add_subcommand("sim", "simulovaný telefón na novom pty (voľby: tavolictl sim --help)");
  // Every option after "sim" is the simulated phone's own, its --help included.
  sim->prefix_command();
  sim->set_help_flag();
  sim->callback([&frame, sim] {
    auto args = std::make_shared<std::vector<std::string>>(sim->remaining());
    frame.action = [args] { return RunSim(*args); };
  });
}

}  // namespace tavoli::cli
