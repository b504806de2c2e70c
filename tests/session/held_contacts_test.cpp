#include "session/held_contacts.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/contact_test_util.h"
#include "data/vcard_file.h"
#include "services/storage_table.h"

namespace tavoli {
namespace {

using contacttest::Contact;
using testing::ReadFileBytes;

class HeldContactsTest : public contacttest::TableTest {
 protected:
  std::string csv() const { return dir_.File("TAVOLI.csv"); }

  static std::vector<std::string> ContactRows(const LocalList& local) {
    std::vector<std::string> out;
    for (const auto& row : local.entries) {
      if (row.storage == kStorageAD) out.push_back(std::to_string(row.index) + " " + row.name);
    }
    return out;
  }
};

// The contacts are rows of the local list but live in the table: the list file never holds
// them, and they come back with the next load.
TEST_F(HeldContactsTest, TheLocalListLoadsAndSavesItsContactsThroughTheTable) {
  SaveAsEarlierRun({Contact(1, "Anna", "0905000001")});
  HeldContacts contacts;
  LocalList local = OpenLocalList(csv(), path(), &contacts);
  EXPECT_EQ(ContactRows(local), (std::vector<std::string>{"1 Anna"}));

  const std::string file = dir_.File("in.vcf");
  testing::WriteFileBytes(file, "BEGIN:VCARD\r\nFN:Boris\r\nTEL;CELL:0905000002\r\nEND:VCARD\r\n");
  ASSERT_EQ(ImportVCardFile(file, contacts.For(path()), local.entries), 1);
  ASSERT_TRUE(SaveLocalList(local, &contacts));
  EXPECT_EQ(ReadFileBytes(csv()), "") << "no AD lines in the list file";

  HeldContacts next_run;
  LocalList again = OpenLocalList(csv(), path(), &next_run);
  EXPECT_EQ(ContactRows(again), (std::vector<std::string>{"1 Anna", "2 Boris"}));
}

// A full list file leaves no room for the contacts: they are counted, not dropped, and a
// save keeps them in the table.
TEST_F(HeldContactsTest, ContactsPastTheListsCapacityAreCountedAndKeptInTheTable) {
  std::string text;
  for (std::size_t i = 1; i <= PhoneBookList::kMaxEntries - 1; ++i) {
    text += "\"ME\"," + std::to_string(i) + ",\"Meno\",\"'0905\",\" \",129\r\n";
  }
  testing::WriteFileBytes(csv(), text);
  SaveAsEarlierRun({Contact(1, "Anna", "0905000001"), Contact(2, "Boris", "0905000002"),
                    Contact(3, "Cyril", "0905000003")});
  SetRawField(3, kContactIndex, "2");  // Cyril's record: a second one of index 2

  HeldContacts contacts;
  LocalList local = OpenLocalList(csv(), path(), &contacts);
  EXPECT_EQ(local.entries.size(), PhoneBookList::kMaxEntries);
  EXPECT_EQ(ContactRows(local), (std::vector<std::string>{"1 Anna"}));
  EXPECT_EQ(local.contacts_left_out, 2u) << "Boris had no room, Cyril's index was taken";
  ASSERT_NE(contacts.held(), nullptr);
  EXPECT_EQ(contacts.held()->left_out(), 1u);

  ASSERT_TRUE(SaveLocalList(local, &contacts));
  HeldContacts next_run;
  EXPECT_EQ(Indexes(next_run.For(path())), (std::vector<int>{1, 2}));
  EXPECT_EQ(RawField(3, kContactDisplay), "Cyril");
}

// Whether a save is needed is told by the list's change count: a change in place (the same
// display name) counts as much as one that moves the contact.
TEST_F(HeldContactsTest, EveryKindOfChangeIsSavedAndNoneMeansNoWrite) {
  SaveAsEarlierRun({Contact(1, "Anna", "0905000001"), Contact(2, "Boris", "0905000002")});
  struct Case {
    const char* name;
    std::function<void(ContactList&)> change;
    const char* mobile_of_1;  // in the table after SaveIfChanged; nullptr: no write at all
  };
  const Case cases[] = {
      {"none", [](ContactList&) {}, nullptr},
      {"in place", [](ContactList& l) { l.Replace(Contact(1, "Anna", "0905999999")); },
       "0905999999"},
      {"moved", [](ContactList& l) { l.Replace(Contact(1, "Zora", "0905888888")); },
       "0905888888"},
      {"removed", [](ContactList& l) { l.Remove(2); }, "0905000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetRawField(1, kContactTelCell, "0905000001");
    HeldContacts contacts;
    ContactList& list = contacts.For(path());
    SetRawField(1, kContactTelCell, "behind our back");
    c.change(list);
    EXPECT_EQ(contacts.Changed(), c.mobile_of_1 != nullptr);
    ASSERT_TRUE(contacts.SaveIfChanged(path()));
    EXPECT_EQ(RawField(1, kContactTelCell), c.mobile_of_1 ? c.mobile_of_1 : "behind our back");
    EXPECT_FALSE(contacts.Changed()) << "saved";
  }
}

TEST_F(HeldContactsTest, ContactsOfAnotherTableAreNeverWrittenIntoThisOne) {
  SaveAsEarlierRun({Contact(1, "Anna")});
  HeldContacts contacts;
  ContactList& other = contacts.For(dir_.File("OTHER.DBF"));
  other.Insert(Contact(5, "Eva"));
  contacts.SaveContacts(path());
  EXPECT_EQ(RecordCount(), 1);
  ASSERT_NE(contacts.held(), nullptr);
  EXPECT_EQ(contacts.held()->table_path(), path()) << "now holds this table's contacts";
  EXPECT_EQ(Indexes(*contacts.held()), (std::vector<int>{1}));
}

}  // namespace
}  // namespace tavoli
