// The step that reads what a view lacks: what each view counts as lacking, the order of the
// phone list view's reads, and the calls view that never touches the local list.
#include "session/view_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/simulated_phone_rig.h"

namespace tavoli {
namespace {

using testing::SimulatedPhoneRig;

std::vector<std::string> StorageSelections(const SimulatedPhoneRig& rig) {
  std::vector<std::string> out;
  for (const std::string& line : rig.Lines()) {
    if (line.rfind("AT+CPBS=\"", 0) == 0) out.push_back(line.substr(9, 2));
  }
  return out;
}

TEST(ViewData, ThePhoneListViewReadsItsStoragesInOrderOnce) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  rig.context.settings.no_load_fd = true;
  EXPECT_TRUE(ViewLacksData(rig.context, ViewKind::kPhoneList));
  EXPECT_TRUE(EnsureViewData(rig.context, ViewKind::kPhoneList));
  EXPECT_EQ(StorageSelections(rig), (std::vector<std::string>{"ON", "ME", "SM"}))
      << "NoLoadFD: FD is never selected";
  EXPECT_FALSE(ViewLacksData(rig.context, ViewKind::kPhoneList));
  rig.Forget();
  EXPECT_FALSE(EnsureViewData(rig.context, ViewKind::kPhoneList));
  EXPECT_TRUE(rig.Lines().empty()) << "read at most once between reloads";
}

TEST(ViewData, TheCallsViewNeverCopiesIntoTheLocalList) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  rig.context.session.EditLocalList(Session::Missing::kMake);
  rig.context.session.EditLocalList()->entries.Insert(
      {.index = 1, .number = "0905", .name = "A", .storage = 1});
  EXPECT_TRUE(EnsureViewData(rig.context, ViewKind::kCalls));
  ASSERT_TRUE(rig.context.session.calls_list());
  EXPECT_FALSE(rig.context.session.calls_list()->empty());
  EXPECT_EQ(rig.context.session.local_list()->entries.size(), 1u);
}

TEST(ViewData, EachViewLacksUntilItsListIsThere) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  const ViewKind views[] = {ViewKind::kSms, ViewKind::kInfo, ViewKind::kNetworks,
                            ViewKind::kCalendar};
  for (ViewKind view : views) {
    SCOPED_TRACE(static_cast<int>(view));
    EXPECT_TRUE(ViewLacksData(rig.context, view));
    EXPECT_TRUE(EnsureViewData(rig.context, view));
    EXPECT_FALSE(ViewLacksData(rig.context, view));
  }
}

}  // namespace
}  // namespace tavoli
