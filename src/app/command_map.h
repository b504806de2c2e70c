// The main window's command map: the handler of each row of the command table
// (command_table.h). It is made of the window's own bindings and those of the dialog areas
// (handed in by the program's entry); a command bound twice is a mistake of the program's
// composition, kept here so a test and the start-up can name it.
#pragma once

#include <map>
#include <vector>

#include "app/window_services.h"

namespace tavoli {

class CommandMap {
 public:
  // Adds every binding; a command that is bound already keeps its first handler and goes
  // into Duplicates().
  void Add(CommandBindings bindings);
  // The handler of `command`, or null.
  const std::function<void(WindowServices&)>* Find(Command command) const;
  bool Contains(Command command) const { return handlers_.contains(command); }
  // Every bound command, ascending.
  std::vector<Command> Commands() const;
  // The commands that were bound more than once, in the order the second binding came.
  const std::vector<Command>& Duplicates() const { return duplicates_; }

 private:
  std::map<Command, std::function<void(WindowServices&)>> handlers_;
  std::vector<Command> duplicates_;
};

}  // namespace tavoli
