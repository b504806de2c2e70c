// What the session tells its front end: every operation that fills, frees or edits a list
// says so once per list, forgets the selection when the list under it is replaced, and the
// connection's changes reach the observer through the context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/phonebook_operations.h"
#include "session/reload.h"
#include "session/session_observer.h"
#include "session/view_data.h"
#include "support/simulated_phone_rig.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

const char* Name(SessionList list) {
  switch (list) {
    case SessionList::kPhoneList:
      return "phone";
    case SessionList::kCallsList:
      return "calls";
    case SessionList::kLocalList:
      return "local";
    case SessionList::kMessages:
      return "messages";
    case SessionList::kCalendar:
      return "calendar";
    case SessionList::kContacts:
      return "contacts";
    case SessionList::kNetworks:
      return "networks";
    case SessionList::kPhoneInfo:
      return "info";
  }
  return "?";
}

class RecordingObserver final : public SessionObserver {
 public:
  void ListDropped(SessionList list) override {
    notices.push_back(std::string("dropped ") + Name(list));
  }
  void ListFilled(SessionList list) override {
    notices.push_back(std::string("filled ") + Name(list));
    if (link != nullptr) busy_when_filled.push_back(link->Busy());
  }
  void ListChanged(SessionList list) override {
    notices.push_back(std::string("changed ") + Name(list));
  }
  void SelectionForgotten() override { notices.push_back("selection"); }
  void ConnectionChanged() override { notices.push_back("connection"); }
  std::vector<std::string> notices;
  // With a link: whether phone work was in flight at each filled notice.
  const PhoneLink* link = nullptr;
  std::vector<bool> busy_when_filled;
};

using Notices = std::vector<std::string>;

class SessionNoticesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings& settings = rig.context.settings;
    SetDataDir(settings, dir.path());
    settings.local_list_path = dir.File("TAVOLI.csv");
    settings.local_dbf_path = dir.File("TAVOLI.DBF");
    rig.context.session.SetObserver(&observer);
  }
  void SelectRow() {
    rig.context.view.selection.selection_y = 40;
    rig.context.view.selection.selected_row_index = 2;
  }

  testing::TempDir dir;
  testing::SimulatedPhoneRig rig;
  RecordingObserver observer;
};

TEST_F(SessionNoticesTest, ConnectingAndDisconnectingAreTold) {
  ASSERT_TRUE(rig.context.connection.Connect());
  rig.context.connection.Disconnect();
  EXPECT_EQ(observer.notices, (Notices{"connection", "connection"}));
}

TEST_F(SessionNoticesTest, ReadingTheViewsFillsEachListOnce) {
  ASSERT_TRUE(rig.Connect());
  observer.notices.clear();
  ASSERT_TRUE(ReadPhoneListView(rig.context));
  EXPECT_EQ(observer.notices, (Notices{"filled contacts", "filled phone"}));

  observer.notices.clear();
  EXPECT_FALSE(ReadPhoneListView(rig.context)) << "all read already";
  EXPECT_TRUE(observer.notices.empty());

  ASSERT_TRUE(ReadCallsView(rig.context));
  EXPECT_EQ(observer.notices, (Notices{"filled calls"}));
  EXPECT_FALSE(rig.context.link.Busy());
}

TEST_F(SessionNoticesTest, TheViewReadingStepTellsOfEachListOnceFromInsideOneOperation) {
  struct Case {
    const char* name;
    ViewKind view;
    Notices expected;
  };
  const Case cases[] = {
      {"local list", ViewKind::kLocalList, {"filled local"}},
      {"phone list", ViewKind::kPhoneList, {"filled contacts", "filled local", "filled phone"}},
      {"calls", ViewKind::kCalls, {"filled calls"}},
      {"messages", ViewKind::kSms, {"filled messages"}},
      {"info", ViewKind::kInfo, {"filled info"}},
      {"networks", ViewKind::kNetworks, {"filled networks"}},
      {"calendar", ViewKind::kCalendar, {"filled calendar"}},
  };
  ASSERT_TRUE(rig.Connect());
  observer.link = &rig.context.link;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    observer.notices.clear();
    observer.busy_when_filled.clear();
    ASSERT_TRUE(EnsureViewData(rig.context, c.view));
    EXPECT_EQ(observer.notices, c.expected);
    // The local list is read from its file alone; every other view's read holds the phone
    // from its first command to its last notice.
    const bool phone_view = c.view != ViewKind::kLocalList;
    for (bool busy : observer.busy_when_filled) EXPECT_EQ(busy, phone_view);
    EXPECT_FALSE(rig.context.link.Busy());

    observer.notices.clear();
    EXPECT_FALSE(EnsureViewData(rig.context, c.view)) << "read once between reloads";
    EXPECT_TRUE(observer.notices.empty());
  }
}

TEST_F(SessionNoticesTest, ReadingIntoALoadedLocalListReplacesItsRowsUnderTheSelection) {
  ASSERT_TRUE(rig.Connect());
  AppContext& context = rig.context;
  context.session.OpenLocalList(context.settings.local_list_path, context.settings.local_dbf_path);
  context.view.current_view = ViewKind::kLocalList;
  SelectRow();
  observer.notices.clear();
  ASSERT_TRUE(ReadPhoneListView(context));
  EXPECT_EQ(observer.notices,
            (Notices{"filled contacts", "selection", "filled local", "filled phone"}));
  EXPECT_FALSE(context.view.selection.HasRow());
}

TEST_F(SessionNoticesTest, DroppingAListForgetsTheSelectionOnlyInTheViewThatShowsIt) {
  struct Case {
    const char* name;
    ViewKind view;
    Notices expected;
  };
  const Case cases[] = {
      {"calls view", ViewKind::kCalls, {"dropped calls", "selection"}},
      {"phone list view", ViewKind::kPhoneList, {"dropped calls"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(rig.Connect());
    ASSERT_TRUE(ReadCallsView(rig.context));
    rig.context.view.current_view = c.view;
    SelectRow();
    observer.notices.clear();
    ForgetDialledNumbers(rig.context);
    EXPECT_EQ(observer.notices, c.expected);
    EXPECT_EQ(rig.context.view.selection.HasRow(), c.view != ViewKind::kCalls);
    ForgetDialledNumbers(rig.context);
    EXPECT_EQ(observer.notices, c.expected) << "nothing more to drop, nothing more to tell";
  }
}

TEST_F(SessionNoticesTest, TheReloadDropsEveryListOnceAndLoadsTheLocalList) {
  ASSERT_TRUE(rig.Connect());
  AppContext& context = rig.context;
  context.session.OpenLocalList(context.settings.local_list_path, context.settings.local_dbf_path);
  ASSERT_TRUE(ReadPhoneListView(context));
  ASSERT_TRUE(ReadCallsView(context));
  SelectRow();
  observer.notices.clear();
  ReloadPhoneData(context);
  EXPECT_EQ(observer.notices,
            (Notices{"dropped local", "dropped phone", "dropped calls", "dropped contacts",
                     "dropped networks", "selection", "changed info", "filled local"}));
  EXPECT_FALSE(context.view.selection.HasRow());
}

TEST_F(SessionNoticesTest, SendingAContextListEditsIt) {
  ASSERT_TRUE(rig.Connect());
  ASSERT_TRUE(ReadPhoneListView(rig.context));
  observer.notices.clear();
  EXPECT_TRUE(SendPhonebook(rig.context, SessionList::kPhoneList, StorageBit(kStorageSM),
                            /*only_changed=*/true, {}));
  EXPECT_EQ(observer.notices, (Notices{"changed phone"}));

  // A list built for one command is nobody's view.
  PhoneBookList own(PhoneBookOrder::kPhoneList);
  observer.notices.clear();
  SendPhonebook(rig.context, &own, StorageBit(kStorageSM), /*only_changed=*/true, {});
  EXPECT_TRUE(observer.notices.empty());
}

}  // namespace
}  // namespace tavoli
