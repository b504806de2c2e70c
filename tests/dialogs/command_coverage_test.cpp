// Every command number of the main window's command table is handled by the map the program
// builds, or stands in the one list of commands whose windows are still to come.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/window_fixture.h"
#include "dialogs/command_areas.h"

namespace tavoli {
namespace {

// Every command of the main window: menu items, accelerators, toolbar buttons, the column
// header's notifications and the commands no key issues (1150; 1151 and 1152, the vCard files).
constexpr int kAllCommands[] = {
    1106, 1127, 1144, 1145, 1141, 1146, 1148, 1147, 1000, 1001, 1129, 1130, 1118, 24340,
    1131, 1132, 1133, 1109, 1108, 1140, 1107, 1136, 1137, 1138, 1103, 1104, 1105, 1100,
    1101, 1102, 1135, 1149, 1139, 1123, 1134, 1142, 1119, 1126, 1125, 1116, 1120, 1143,
    2004, 2005, 2007, 2008, 2009, 2010, 2003, 2002, 2001, 901,  1002, 1006, 1007, 1008,
    1009, 1011, 1010, 1012, 1013, 1015, 1016, 1003, 1124, 1150, 1151, 1152,
};

// The commands whose windows are still to be built: a command leaves this list when its area
// binds it. Every area of the window has landed, so none is left.
const std::set<int> kStillToCome = {};

TEST(CommandCoverage, EveryCommandIsHandledOrStillToCome) {
  testing::WindowRig rig(AllCommandAreas());
  const CommandMap& map = rig.window().Commands();
  EXPECT_TRUE(map.Duplicates().empty()) << "a number bound twice: " << map.Duplicates().front();
  const std::set<int>& pending = kStillToCome;
  for (const int command : kAllCommands) {
    if (pending.contains(command)) {
      EXPECT_FALSE(map.Contains(command))
          << command << " is bound now: take it off the list of commands still to come";
    } else {
      EXPECT_TRUE(map.Contains(command)) << command << " has no handler";
    }
  }
  for (const int command : map.Commands()) {
    EXPECT_NE(std::find(std::begin(kAllCommands), std::end(kAllCommands), command),
              std::end(kAllCommands))
        << command << " is bound but is no command of the window";
  }
}

}  // namespace
}  // namespace tavoli
