#include "sim/command_table.h"

#include <cassert>

namespace phonesim {

void CommandTable::Add(std::string name, CommandHandler handler, CommandOptions options) {
  const bool added =
      commands_.emplace(std::move(name), CommandSpec{std::move(handler), options}).second;
  assert(added && "two families registered the same command");
  (void)added;
}

void CommandTable::Observe(CommandObserver observer) { observers_.push_back(std::move(observer)); }

const CommandSpec* CommandTable::Find(std::string_view name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

}  // namespace phonesim
