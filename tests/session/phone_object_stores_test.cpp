// The organiser and the address book over the phone's binary objects, through the simulated
// phone: the stores the calendar and the contacts code were written against, and storage AD
// in the phone list view and the sending.
#include "session/phone_object_stores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/calendar/calendar_texts.h"
#include "data/contacts/contact_list.h"
#include "session/phone_contacts.h"
#include "session/phonebook_operations.h"
#include "support/simulated_phone_rig.h"
#include "support/temp_dir.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

TEST(PhoneCalendarStore, ReadsTheOrganiserThePhoneCameWith) {
  testing::SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  PhoneCalendarStore store(rig.context.link, rig.context.object_caps);
  const std::optional<CalendarSlotRange> range = store.Range();
  ASSERT_TRUE(range.has_value());
  EXPECT_EQ(range->lowest, 1);
  EXPECT_EQ(range->highest, 50);

  CalendarList calendar;
  EXPECT_EQ(ReadCalendar(calendar, store), CalendarReadResult::kComplete);
  // One read for each slot from 1 to 50, the empty ones included; only six of them give an entry.
  EXPECT_EQ(rig.Count("AT^SBNR=\"VCS\","), 50);
  ASSERT_EQ(calendar.size(), 6u);
  // Each comparison adds 0 or 1. The counters overlap by design of the checks: an entry may count
  // both as a task and as yearly.
  int weekly_meetings = 0, yearly = 0, tasks = 0;
  for (const CalendarEntry& e : calendar) {
    weekly_meetings += e.type == CalendarCode::kMeeting && e.repetition == CalendarCode::kWeekly;
    yearly += e.repetition == CalendarCode::kYearly;
    tasks += e.entry_class == CalendarCode::kVTodo;
  }
  EXPECT_EQ(weekly_meetings, 1);
  EXPECT_EQ(yearly, 1);
  EXPECT_EQ(tasks, 2);
  EXPECT_TRUE(rig.ui.ErrorTexts().empty()) << "empty slots show nothing";
}

TEST(PhoneCalendarStore, AnEntrySentGoesToItsSlot) {
  testing::SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  PhoneCalendarStore store(rig.context.link, rig.context.object_caps);
  CalendarList calendar;
  ReadCalendar(calendar, store);
  // Take removes the entry from the list, so it can be changed and inserted again at its new
  // place. The old index has to be saved before it is overwritten with 20, and noting it as
  // vacated is what makes the send erase that slot.
  CalendarEntry moved = calendar.Take(0);
  moved.description = "Presunute";
  moved.modified = true;
  const std::uint16_t old_slot = moved.index;
  calendar.NoteVacatedSlot(old_slot);
  moved.index = 20;
  calendar.Insert(moved);
  SendCalendar(calendar, store);

  // Read into a new list, so the result comes from the phone and not from the calendar that was
  // sent.
  CalendarList back;
  ReadCalendar(back, store);
  EXPECT_EQ(FindCalendarIndex(back, old_slot), -1) << "the vacated slot was erased";
  const int at = FindCalendarIndex(back, 20);
  // Not found is -1, which the cast below would turn into a huge subscript.
  ASSERT_GE(at, 0);
  EXPECT_EQ(back[static_cast<std::size_t>(at)].description, "Presunute");
}

TEST(PhoneVCardStore, TellsAnEmptySlotFromASilentPhone) {
  testing::SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  PhoneVCardStore store(rig.context.link, rig.context.object_caps);
  const std::optional<VCardIndexRange> range = store.Indexes();
  ASSERT_TRUE(range.has_value());
  EXPECT_EQ(range->highest, 200);
  std::string bytes;
  EXPECT_TRUE(store.Read(1, kVCardObjectCapacity, bytes));
  EXPECT_EQ(bytes.rfind("BEGIN:VCARD\r\n", 0), 0u);
  // An empty slot is a successful read with no bytes; false is kept for a failed one. The buffer
  // still holds card 1 at this point, so the check also shows that Read clears it.
  EXPECT_TRUE(store.Read(150, kVCardObjectCapacity, bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(store.Write(150, "BEGIN:VCARD\r\nN:Nova;Karta\r\nEND:VCARD\r\n"));
  EXPECT_TRUE(store.Erase(150));
  EXPECT_TRUE(store.Read(150, kVCardObjectCapacity, bytes));
  EXPECT_TRUE(bytes.empty());

  phonesim::Scenario pulled = phonesim::DefaultScenario();
  // Cuts the line five bytes into the answer to the second AT^SBNR, which is the Read below.
  // Another such command before it would move the cut to the wrong place.
  pulled.faults.hangup = {.command = "^SBNR", .occurrence = 2, .after_bytes = 5};
  testing::SimulatedPhoneRig broken(pulled);
  ASSERT_TRUE(broken.Connect());
  PhoneVCardStore cut(broken.context.link, broken.context.object_caps);
  ASSERT_TRUE(cut.Indexes().has_value());  // the first AT^SBNR: the probe
  EXPECT_FALSE(cut.Read(1, kVCardObjectCapacity, bytes)) << "the cable went";
}

// A run whose local files live in a fresh directory.
class ContactsOnPhone : public ::testing::Test {
 protected:
  // Done before any test body runs, so the contacts table is created in the temporary directory.
  // dir_ is declared ahead of rig_ and therefore outlives it.
  ContactsOnPhone() { SetDataDir(rig_.context.settings, dir_.path()); }

  std::vector<std::string> AdNames(const PhoneBookList& list) {
    std::vector<std::string> names;
    for (const PhoneBookEntry& e : list) {
      // The list holds names in cp1250, while the test's literals are UTF-8.
      if (e.storage == kStorageAD) names.push_back(Cp1250ToUtf8(e.name));
    }
    return names;
  }

  testing::TempDir dir_;
  testing::SimulatedPhoneRig rig_;
};

TEST_F(ContactsOnPhone, ThePhoneListViewReadsTheCardsIntoRowsAndTheTable) {
  ASSERT_TRUE(ReadPhoneListView(rig_.context));
  // Each index from 1 to 200 is asked for, although only three hold a card.
  EXPECT_EQ(rig_.Count("AT^SBNR=\"VCF\","), 200);
  const StorageState& ad = rig_.context.phonebooks[kStorageAD];
  EXPECT_EQ(ad.used, 3);
  EXPECT_EQ(ad.total, 200);
  EXPECT_TRUE(ad.read_to_end);
  const std::vector<std::string> names = AdNames(*rig_.context.session.phone_list());
  EXPECT_EQ(names.size(), 3u);
  EXPECT_NE(std::find(names.begin(), names.end(), "Ján Novák"), names.end())
      << "quoted-printable UTF-8 read into cp1250";
  EXPECT_EQ(rig_.context.session.EditContacts()->For(rig_.context.settings.local_dbf_path).size(),
            3u);

  // A second program run finds the cards in the table.
  ContactList again = OpenContactList(rig_.context.settings.local_dbf_path, false);
  ASSERT_TRUE(LoadContacts(again));
  EXPECT_EQ(again.size(), 3u);
}

TEST_F(ContactsOnPhone, SendingTheContactsWritesEachChangedCard) {
  ASSERT_TRUE(ReadPhoneListView(rig_.context));
  PhoneBookList& list = *rig_.context.session.EditPhoneList();
  list.SetChanged(list.Find(kStorageAD, 2), true);
  // Clears the record of commands, so the counts below cover the sending alone and not the reading
  // before it.
  rig_.Forget();
  EXPECT_TRUE(SendPhonebook(rig_.context, &list, StorageBit(kStorageAD), true, IndexRange{}));
  EXPECT_EQ(rig_.Count("AT^SBNW=\"VCF\",2,0"), 1) << "erased before the attempt";
  EXPECT_EQ(rig_.Count("AT^SBNW=\"VCF\",2,1,"), 1);
  // Compares all object writes with those to card 2, so a write to another card or another kind of
  // object breaks the equality.
  EXPECT_EQ(rig_.Count("AT^SBNW="), rig_.Count("AT^SBNW=\"VCF\",2,")) << "only the changed card";
  EXPECT_FALSE(list[list.Find(kStorageAD, 2)].changed);

  PhonebookAccess access{rig_.context.connection, rig_.context.phonebooks, rig_.context.object_caps,
                         nullptr};
  PhoneContacts contacts(rig_.context);
  // Entries of storage AD are reached through this pointer, so it must be set before the deletion;
  // the SM read in the edit tests does without it.
  access.contacts = &contacts;
  EXPECT_TRUE(DeleteEntryAt(access, kStorageAD, 3));
  // Asks the phone itself. Read must return true here, because an empty result after a failed read
  // would prove nothing.
  PhoneVCardStore store(rig_.context.link, rig_.context.object_caps);
  std::string bytes;
  EXPECT_TRUE(store.Read(3, kVCardObjectCapacity, bytes));
  EXPECT_TRUE(bytes.empty()) << "the card at 3 is gone";
}

}  // namespace
}  // namespace tavoli
