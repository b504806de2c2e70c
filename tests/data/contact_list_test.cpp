#include "data/contacts/contact_list.h"

#include <gtest/gtest.h>

#include "data/contact_test_util.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using contacttest::Contact;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

class ContactListTest : public contacttest::TableTest {};

TEST_F(ContactListTest, StoresNameAndAddressComponentsThroughTheTableCodePage) {
  ContactRecord c = Contact(1, "Jana");
  c.name = MakeContactName("Nováková"_cp, "Jana");
  c.address = MakeContactAddress("Hlavná 1"_cp, "Nitra", "94901", "Slovensko");
  c.category = "VIP";
  c.birthday = "19800101";
  SaveAsEarlierRun({c});

  EXPECT_EQ(RawField(1, kContactIndex), "1");
  EXPECT_EQ(RawField(1, kContactName), "Nov\xA0kov\xA0;Jana");
  EXPECT_EQ(RawField(1, kContactAddress), ";;Hlavn\xA0 1;Nitra;;94901;Slovensko");

  ContactList list(path());
  ASSERT_TRUE(LoadContacts(list));
  ASSERT_EQ(list.size(), 1u);
  c.record_number = -1;  // records are assigned by the next save, not by loading
  EXPECT_EQ(list[0], c);
  EXPECT_EQ(ContactComponent(list[0].name, kNameLast), "Nováková"_cp);
  EXPECT_EQ(ContactComponent(list[0].address, kAddressPostalCode), "94901");
}

TEST_F(ContactListTest, LoadingSkipsRecordsWithoutANumberAndKeepsTheFirstOfAnIndex) {
  SaveAsEarlierRun({Contact(1, "a"), Contact(2, "b"), Contact(3, "c"), Contact(4, "d"),
                    Contact(5, "e"), Contact(6, "f")});
  const struct {
    std::int64_t record;
    const char* index;
  } kRewrites[] = {
      {1, ""},         // deleted
      {2, "x7"},       // not a number
      {3, "40000"},    // beyond a 16-bit index
      {4, "      9"},  // another writer aligned the number to the right
      {5, "9"},        // a second record of index 9: the first one wins
      {6, "-5"},
  };
  for (const auto& r : kRewrites) SetRawField(r.record, kContactIndex, r.index);

  ContactList list(path());
  ASSERT_TRUE(LoadContacts(list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].index, 9);
  EXPECT_EQ(list[0].display_name, "d");
  EXPECT_EQ(list.left_out(), 4u) << "all but the deleted record and the one taken";
  SetRawField(5, kContactIndex, "");
  ASSERT_TRUE(LoadContacts(list));
  EXPECT_EQ(list.left_out(), 3u) << "counted again at every load";
}

TEST_F(ContactListTest, KeepsContactsInDisplayNameThenIndexOrder) {
  ContactList list(path());
  ASSERT_TRUE(list.Insert(Contact(5, "Peter")));
  ASSERT_TRUE(list.Insert(Contact(2, "Peter")));
  ASSERT_TRUE(list.Insert(Contact(9, "Anna")));
  ASSERT_TRUE(list.Insert(Contact(1, "Žofia"_cp)));  // cp1250 0x8E sorts after ASCII
  EXPECT_FALSE(list.Insert(Contact(2, "Other"))) << "one contact per index";
  EXPECT_EQ(Indexes(list), (std::vector<int>{9, 2, 5, 1}));
  EXPECT_EQ(list.InsertAll({Contact(3, "Bea"), Contact(9, "Again"), Contact(4, "Aa")}), 2u);
  EXPECT_EQ(Indexes(list), (std::vector<int>{4, 9, 3, 2, 5, 1}));
  EXPECT_TRUE(list.Remove(2));
  EXPECT_EQ(list.FindByIndex(2), nullptr);
  EXPECT_TRUE(list.Insert(Contact(2, "Cyril")));
  EXPECT_EQ(Indexes(list), (std::vector<int>{4, 9, 3, 2, 5, 1}));
  EXPECT_TRUE(list.Replace(Contact(9, "Zuzana", "0905")));  // moves to its new place
  EXPECT_TRUE(list.Replace(Contact(3, "Bea", "0906")));     // stays
  EXPECT_FALSE(list.Replace(Contact(8, "Nobody")));
  EXPECT_EQ(Indexes(list), (std::vector<int>{4, 3, 2, 5, 9, 1}));
  EXPECT_EQ(list.FindByIndex(9)->tel_cell, "0905");
  EXPECT_EQ(list.FindByIndex(3)->tel_cell, "0906");
}

TEST_F(ContactListTest, SavingRewritesKnownRecordsAndAppendsNewOnes) {
  ContactRecord first = Contact(1, "Anna", "0905111111");
  first.revision = "20240101T101010";
  SaveAsEarlierRun({first, Contact(2, "Boris"), Contact(3, "Cyril")});
  ASSERT_EQ(RecordCount(), 3);

  ContactList list(path());
  ASSERT_TRUE(LoadContacts(list));
  list.Remove(3);  // Cyril left the list: his record stays as it was
  ContactRecord anna = *list.FindByIndex(1);
  list.Remove(1);
  anna.tel_cell = "";
  anna.revision = "";  // an empty revision does not overwrite the stored one
  anna.display_name = "Anna B.";
  ASSERT_TRUE(list.Insert(anna));
  ASSERT_TRUE(list.Insert(Contact(7, "Dana")));
  ASSERT_TRUE(SaveContacts(list));

  EXPECT_EQ(RecordCount(), 4) << "only Dana is new";
  EXPECT_EQ(RawField(1, kContactDisplay), "Anna B.");
  EXPECT_EQ(RawField(1, kContactTelCell), "");
  EXPECT_EQ(RawField(1, kContactRevision), "20240101T101010");
  EXPECT_EQ(RawField(3, kContactDisplay), "Cyril");
  EXPECT_EQ(RawField(4, kContactIndex), "7");
  EXPECT_EQ(list.FindByIndex(7)->record_number, 4);
  EXPECT_EQ(list.FindByIndex(1)->record_number, 1);

  // A second save writes the same records again, now by their numbers.
  ASSERT_TRUE(SaveContacts(list));
  EXPECT_EQ(RecordCount(), 4);
}

TEST_F(ContactListTest, FindsRecordsAndReadsFields) {
  ContactRecord c = Contact(4, "Čierna"_cp, "+421905123456");
  c.email = "cierna@example.sk";
  SaveAsEarlierRun({Contact(2, "Anna"), c});
  ContactList list(path());

  const std::int32_t record = FindContactRecord(list, 4);
  EXPECT_EQ(record, 2);
  EXPECT_EQ(FindContactRecord(list, 3), 0);
  EXPECT_EQ(ReadContactField(list, record, kContactDisplay), "Čierna"_cp);
  EXPECT_EQ(ReadContactField(list, record, kContactIndex), "4");
  EXPECT_EQ(ReadContactField(list, record, 0), "");
  EXPECT_EQ(ReadContactField(list, record, 15), "");
  EXPECT_EQ(ReadContactField(list, 3, kContactDisplay), "") << "beyond the table";
  EXPECT_EQ(ReadContactField(list, -1, kContactDisplay), "");

  const ContactRecord built = ContactFromTable(list, record, 4);
  EXPECT_EQ(built.display_name, "Čierna"_cp);
  EXPECT_EQ(built.tel_cell, "+421905123456");
  EXPECT_EQ(built.email, "cierna@example.sk");
  EXPECT_EQ(built.index, 4);
  EXPECT_EQ(built.record_number, 2);
}

TEST_F(ContactListTest, ReadsARecordOnceForAllItsFields) {
  SaveAsEarlierRun({Contact(1, "Anna", "0905111111"), Contact(2, "Boris")});
  ContactList list(path());
  EXPECT_EQ(ReadContactField(list, 1, kContactDisplay), "Anna");
  SetRawField(1, kContactTelCell, "0905999999");
  EXPECT_EQ(ReadContactField(list, 1, kContactTelCell), "0905111111") << "from the cache";
  EXPECT_EQ(ReadContactField(list, 2, kContactDisplay), "Boris");
  EXPECT_EQ(ReadContactField(list, 1, kContactTelCell), "0905999999") << "read again";
}

TEST_F(ContactListTest, OurOwnWritesNeverLeaveTheLookupStale) {
  SaveAsEarlierRun({Contact(1, "Anna")});
  ContactList list = OpenContactList(path(), false);
  ASSERT_TRUE(LoadContacts(list));
  EXPECT_EQ(FindContactRecord(list, 5), 0);  // builds the lookup
  EXPECT_EQ(ReadContactField(list, 1, kContactDisplay), "Anna");

  ContactRecord anna = *list.FindByIndex(1);
  list.Remove(1);
  anna.display_name = "Anna Nová"_cp;
  list.Insert(anna);
  list.Insert(Contact(5, "Eva"));
  ASSERT_TRUE(SaveContacts(list));
  EXPECT_EQ(FindContactRecord(list, 5), 2);
  EXPECT_EQ(ReadContactField(list, 1, kContactDisplay), "Anna Nová"_cp);
}

TEST_F(ContactListTest, DeletedContactsAreSkippedAndTheirIndexIsFreeAgain) {
  SaveAsEarlierRun({Contact(1, "a"), Contact(2, "b"), Contact(4, "d")});
  ContactList list(path());
  ASSERT_TRUE(LoadContacts(list));
  EXPECT_EQ(FreeContactIndex(list), 3);

  ASSERT_TRUE(DeleteContact(list, 2));
  EXPECT_EQ(Indexes(list), (std::vector<int>{1, 4}));
  EXPECT_EQ(RawField(2, kContactIndex), "") << "the record stays, blanked";
  EXPECT_EQ(RawField(2, kContactDisplay), "b");
  EXPECT_EQ(FindContactRecord(list, 2), 0);
  EXPECT_EQ(FreeContactIndex(list), 2);

  ContactList reloaded(path());
  ASSERT_TRUE(LoadContacts(reloaded));
  EXPECT_EQ(Indexes(reloaded), (std::vector<int>{1, 4}));

  // A new contact with the freed index gets a record of its own.
  reloaded.Insert(Contact(2, "new"));
  ASSERT_TRUE(SaveContacts(reloaded));
  EXPECT_EQ(RecordCount(), 4);
  EXPECT_EQ(FindContactRecord(reloaded, 2), 4);
  EXPECT_EQ(FreeContactIndex(reloaded), 3);
}

TEST_F(ContactListTest, OpeningCreatesAMissingTableAndRecreatesOnRequest) {
  ContactList created = OpenContactList(path(), false);
  EXPECT_TRUE(created.empty());
  EXPECT_EQ(RecordCount(), 0);

  SaveAsEarlierRun({Contact(1, "a")});
  OpenContactList(path(), false);
  EXPECT_EQ(RecordCount(), 1) << "an existing table is kept";
  OpenContactList(path(), true);
  EXPECT_EQ(RecordCount(), 0) << "recreate empties it";
}

TEST_F(ContactListTest, AFileThatIsNoTableIsLeftAlone) {
  const std::string bytes = "not a table, perhaps the user's own file";
  WriteFileBytes(path(), bytes);
  ContactList list = OpenContactList(path(), false);
  EXPECT_FALSE(LoadContacts(list));
  list.Insert(Contact(1, "a"));
  EXPECT_FALSE(SaveContacts(list));
  EXPECT_EQ(ReadFileBytes(path()), bytes);
}

TEST(ContactIndexText, AcceptsDecimalIndexesOnly) {
  const struct {
    const char* text;
    bool ok;
    int index;
  } kCases[] = {
      {"7", true, 7},      {" 7 ", true, 7},     {"0", true, 0},    {"32767", true, 32767},
      {"32768", false, 0}, {"100000", false, 0}, {"", false, 0},    {"  ", false, 0},
      {"+7", false, 0},    {"7a", false, 0},     {"1 2", false, 0},
  };
  for (const auto& c : kCases) {
    int index = -1;
    EXPECT_EQ(ParseContactIndex(c.text, index), c.ok) << "row: '" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(index, c.index) << "row: '" << c.text << "'";
    }
  }
}

}  // namespace
}  // namespace tavoli
