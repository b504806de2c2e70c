// Every row of the main window's command table is handled by the map the program builds, and
// the map handles nothing the table lacks.
#include <gtest/gtest.h>

#include <set>

#include "app/command_table.h"
#include "app/window_fixture.h"
#include "dialogs/command_areas.h"

namespace tavoli {
namespace {

TEST(CommandCoverage, EveryRowHasItsHandlerAndEveryHandlerItsRow) {
  testing::WindowRig rig(AllCommandAreas());
  const CommandMap& map = rig.window().Commands();
  EXPECT_TRUE(map.Duplicates().empty())
      << "a command bound twice: " << CommandNumber(map.Duplicates().front());
  std::set<Command> rows;
  for (const CommandRow& row : CommandRows()) {
    rows.insert(row.id);
    EXPECT_TRUE(map.Contains(row.id)) << CommandNumber(row.id) << " has no handler";
  }
  for (const Command command : map.Commands()) {
    EXPECT_TRUE(rows.contains(command)) << CommandNumber(command) << " is bound but has no row";
  }
  EXPECT_EQ(rows.size(), 70u);  // with the two backup rows of the Prenos menu
}

}  // namespace
}  // namespace tavoli
