// The delete command of every view, over the simulated phone.
#include "session/item_deletion.h"

#include <gtest/gtest.h>

#include "services/sms/sms_reading.h"
#include "session/phonebook_operations.h"
#include "sim/phone_contents.h"
#include "sim/phone_state.h"
#include "support/simulated_phone_rig.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using Button = UserInterface::Button;

bool PhoneHas(testing::SimulatedPhoneRig& rig, const char* code, int index) {
  phonesim::PhonebookStorage* storage = phonesim::FindStorage(rig.phone.state().data, code);
  return storage && phonesim::FindEntry(*storage, index) != nullptr;
}

void Select(AppContext& context, ViewKind view, const PhoneBookList& list, std::size_t at) {
  context.view.current_view = view;
  context.view.selection.selected_row_index = 1;
  context.view.selection.entry = list[at];
  context.view.selection.list_index = static_cast<int>(at);
}

TEST(DeleteSelectedItem, APhoneListEntryGoesFromTheListAndThePhoneAfterOk) {
  for (Button answer : {Button::kCancel, Button::kOk}) {
    const bool ok = answer == Button::kOk;
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    testing::SimulatedPhoneRig rig;
    ASSERT_TRUE(rig.Connect());
    ASSERT_TRUE(ReadPhoneListView(rig.context));
    PhoneBookList& phone = *rig.context.session.EditPhoneList();
    Select(rig.context, ViewKind::kPhoneList, phone, phone.Find(kStorageSM, 7));
    rig.ui.box_answer = answer;
    EXPECT_EQ(DeleteSelectedItem(rig.context), ok);
    ASSERT_FALSE(rig.ui.boxes.empty());
    EXPECT_EQ(rig.ui.boxes[0].text, "Chcete vymazať vybranú položku?"_cp);
    EXPECT_EQ(phone.Find(kStorageSM, 7) == PhoneBookList::kNotFound, ok);
    EXPECT_EQ(PhoneHas(rig, "SM", 7), !ok);
    EXPECT_EQ(rig.context.view.selection.entry.has_value(), !ok);
  }
}

TEST(DeleteSelectedItem, ACallsEntryIsDeletedInThePhonesCallList) {
  testing::SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  ASSERT_TRUE(ReadCallsView(rig.context));
  PhoneBookList& calls = *rig.context.session.EditCallsList();
  ASSERT_FALSE(calls.empty());
  const PhoneBookEntry entry = calls[0];
  const std::string code(StorageCode(entry.storage));
  ASSERT_TRUE(PhoneHas(rig, code.c_str(), entry.index));
  Select(rig.context, ViewKind::kCalls, calls, 0);
  EXPECT_TRUE(DeleteSelectedItem(rig.context));
  EXPECT_FALSE(PhoneHas(rig, code.c_str(), entry.index));
  EXPECT_EQ(calls.Find(entry.storage, entry.index), PhoneBookList::kNotFound);
}

// A message leaves the list only once the phone deleted it; a refused delete used to hide a
// message that was still on the phone.
TEST(DeleteSelectedItem, AMessageLeavesTheListOnlyWhenThePhoneDeletedIt) {
  for (bool refuse : {false, true}) {
    SCOPED_TRACE(refuse ? "refused" : "deleted");
    phonesim::Scenario scenario = phonesim::DefaultScenario();
    if (refuse) scenario.faults.errors.push_back({.command = "AT+CMGD", .times = 100});
    testing::SimulatedPhoneRig rig(scenario);
    ASSERT_TRUE(rig.Connect());
    rig.context.session.EditMessages(Session::Missing::kMake);
    ReadSmsList(rig.context.link, *rig.context.session.EditMessages());
    ASSERT_FALSE(rig.context.session.messages()->empty());
    const std::size_t before = rig.context.session.messages()->size();
    rig.context.view.current_view = ViewKind::kSms;
    rig.context.view.selection.sms = (*rig.context.session.messages())[0];
    rig.context.view.selection.list_index = 0;
    EXPECT_EQ(DeleteSelectedItem(rig.context), !refuse);
    EXPECT_EQ(rig.ui.boxes[0].text, "Chcete vymazať vybranú správu?"_cp);
    EXPECT_EQ(rig.context.session.messages()->size(), refuse ? before : before - 1);
    SmsList again;
    ReadSmsList(rig.context.link, again);
    EXPECT_EQ(again.size(), rig.context.session.messages()->size())
        << "the list is what the phone holds";
  }
}

TEST(DeleteSelectedItem, ACalendarEntryLeavesItsSlotForTheNextSend) {
  testing::SimulatedPhoneRig rig;
  rig.context.session.EditCalendar(Session::Missing::kMake);
  CalendarEntry entry;
  entry.index = 4;
  rig.context.session.EditCalendar()->Insert(entry);
  rig.context.view.current_view = ViewKind::kCalendar;
  rig.context.view.selection.calendar_entry = entry;
  EXPECT_TRUE(DeleteSelectedItem(rig.context));
  EXPECT_TRUE(rig.context.session.calendar()->empty());
  EXPECT_TRUE(rig.context.session.calendar()->SlotVacated(4));
}

}  // namespace
}  // namespace tavoli
