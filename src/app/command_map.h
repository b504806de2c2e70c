// The main window's command map: one table from command number to handler. It is made of the
// window's own bindings and those of the dialog areas (handed in by the program's entry); a
// number bound twice is a mistake of the program's composition, kept here so a test and the
// start-up can name it.
#pragma once

#include <map>
#include <vector>

#include "app/window_services.h"

namespace tavoli {

class CommandMap {
 public:
  // Adds every binding; a number that is bound already keeps its first handler and goes
  // into Duplicates().
  void Add(CommandBindings bindings);
  // The handler of `command`, or null.
  const std::function<void(WindowServices&)>* Find(int command) const;
  bool Contains(int command) const { return handlers_.contains(command); }
  // Every bound number, ascending.
  std::vector<int> Commands() const;
  // The numbers that were bound more than once, in the order the second binding came.
  const std::vector<int>& Duplicates() const { return duplicates_; }

 private:
  std::map<int, std::function<void(WindowServices&)>> handlers_;
  std::vector<int> duplicates_;
};

}  // namespace tavoli
