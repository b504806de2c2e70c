#include "app/command_map.h"

namespace tavoli {

void CommandMap::Add(CommandBindings bindings) {
  for (CommandBinding& binding : bindings) {
    if (!handlers_.emplace(binding.command, std::move(binding.handler)).second) {
      duplicates_.push_back(binding.command);
    }
  }
}

const std::function<void(WindowServices&)>* CommandMap::Find(Command command) const {
  const auto found = handlers_.find(command);
  return found == handlers_.end() ? nullptr : &found->second;
}

std::vector<Command> CommandMap::Commands() const {
  std::vector<Command> commands;
  commands.reserve(handlers_.size());
  for (const auto& [command, handler] : handlers_) commands.push_back(command);
  return commands;
}

}  // namespace tavoli
