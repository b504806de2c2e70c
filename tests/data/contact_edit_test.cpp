#include "data/contacts/contact_edit.h"

#include <gtest/gtest.h>

#include <regex>

#include "data/contact_test_util.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using contacttest::Contact;

class ContactEditTest : public contacttest::TableTest {
 protected:
  static ContactEditValues Jana() {
    ContactEditValues v;
    v.display_name = "Jana";
    v.last_name = "Nováková"_cp;
    v.first_name = "Jana";
    v.street = "Hlavná 1"_cp;
    v.city = "Nitra";
    v.postal_code = "94901";
    v.country = "Slovensko";
    v.company = "Firma";
    v.tel_home = "037111222";
    v.tel_work = "037333444";
    v.tel_cell = "+421905123456";
    v.tel_fax = "037555666";
    v.email = "jana@example.sk";
    v.url = "http://example.sk";
    v.vip = true;
    return v;
  }
};

TEST_F(ContactEditTest, StoresANewContactAndReloadsTheList) {
  SaveAsEarlierRun({Contact(1, "Anna")});
  ContactList list(path());
  ASSERT_TRUE(LoadContacts(list));
  EXPECT_EQ(FindContactRecord(list, 2), 0);

  ASSERT_TRUE(SaveContactEdit(list, -1, 2, Jana(), "20240517T093005"));
  EXPECT_EQ(RecordCount(), 2);
  EXPECT_EQ(RawField(2, kContactIndex), "2");
  EXPECT_EQ(RawField(2, kContactRevision), "20240517T093005");
  EXPECT_EQ(RawField(2, kContactName), "Nov\xA0kov\xA0;Jana");
  EXPECT_EQ(RawField(2, kContactAddress), ";;Hlavn\xA0 1;Nitra;;94901;Slovensko");
  EXPECT_EQ(RawField(2, kContactCategory), "VIP");
  EXPECT_EQ(RawField(2, kContactBirthday), "");

  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.FindByIndex(2)->tel_cell, "+421905123456");
  EXPECT_EQ(FindContactRecord(list, 2), 2) << "the lookup was rebuilt";
  EXPECT_EQ(LoadContactEdit(list, 2, "", ""), Jana()) << "the dialog gets the same values back";
}

// The user cleared every field and the VIP box: that is what must be stored, or the cleared
// number comes back with the next load.
TEST_F(ContactEditTest, StoresClearedFieldsAsCleared) {
  ContactList list(path());
  ASSERT_TRUE(SaveContactEdit(list, -1, 3, Jana(), "20240101T000000"));
  SetRawField(1, kContactBirthday, "19800315");

  ContactEditValues cleared;
  ASSERT_TRUE(SaveContactEdit(list, 1, 3, cleared, "20240517T093005"));
  EXPECT_EQ(RecordCount(), 1);
  for (int field = kContactDisplay; field <= kContactCategory; ++field) {
    EXPECT_EQ(RawField(1, field), "") << "field " << field;
  }
  EXPECT_EQ(RawField(1, kContactBirthday), "19800315") << "the dialog has no birthday";
  EXPECT_EQ(RawField(1, kContactRevision), "20240517T093005");
  ASSERT_NE(list.FindByIndex(3), nullptr);
  EXPECT_EQ(list.FindByIndex(3)->tel_cell, "");
  EXPECT_EQ(LoadContactEdit(list, 1, "", ""), cleared);
}

// The row's whole name: a dialog that opened with 18 of its characters stored them on OK.
TEST_F(ContactEditTest, StartsARowWithoutARecordFromTheWholeRow) {
  ContactList list = OpenContactList(path(), false);
  const ContactEditValues v = LoadContactEdit(list, 0, "Jana Nováková z Nitry"_cp, "+421905123456");
  EXPECT_EQ(v.display_name, "Jana Nováková z Nitry"_cp);
  EXPECT_EQ(v.last_name, "Jana Nováková z Nitry"_cp);
  EXPECT_EQ(v.first_name, "");
  EXPECT_EQ(v.tel_cell, "+421905123456");
  EXPECT_FALSE(v.vip);
}

// What the dialog does not show stays as the table holds it: address components 1, 2 and 5
// and a category other than "VIP", unless the user changed the VIP box.
TEST_F(ContactEditTest, KeepsTheAddressPartsAndTheCategoryTheDialogDoesNotShow) {
  struct Case {
    const char* name;
    const char* category;
    bool shown;  // the box as the dialog opens: "VIP" upper-cased anywhere in the category
    bool vip;    // what the box says on OK
    const char* stored_category;
  };
  const Case cases[] = {
      {"another category, box untouched", "Business", false, false, "Business"},
      {"another category, box checked", "Business", false, true, "VIP"},
      {"VIP, box untouched", "VIP", true, true, "VIP"},
      {"VIP, box cleared", "VIP", true, false, ""},
      {"lower-case vip, box untouched", "vip", true, true, "vip"},
      {"VIP among others, box untouched", "Friends;VIP", true, true, "Friends;VIP"},
      {"VIP among others, box cleared", "Friends;vip", true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContactList list = OpenContactList(path(), true);
    ASSERT_TRUE(SaveContactEdit(list, -1, 4, Jana(), "20240101T000000"));
    SetRawField(1, kContactAddress, "PO 12;Dvor;Hlavna 1;Nitra;Nitriansky kraj;94901;Slovensko");
    SetRawField(1, kContactCategory, c.category);

    ContactEditValues values = LoadContactEdit(list, 1, "", "");
    EXPECT_EQ(values.vip, c.shown);
    values.city = "Trnava";
    values.vip = c.vip;
    ASSERT_TRUE(SaveContactEdit(list, 1, 4, values, "20240517T093005"));
    EXPECT_EQ(RawField(1, kContactAddress),
              "PO 12;Dvor;Hlavna 1;Trnava;Nitriansky kraj;94901;Slovensko");
    EXPECT_EQ(RawField(1, kContactCategory), c.stored_category);
  }
}

// Texts longer than the dialog lets the user type come back whole.
TEST_F(ContactEditTest, LongFieldsSurviveAnUntouchedEdit) {
  ContactList list(path());
  ContactEditValues v = Jana();
  v.company = "Stredoslovenská energetika, a. s."_cp;  // 33 characters
  v.street = "Námestie Slovenského národného povstania 12"_cp;
  v.tel_work = "+421 2 1234 5678 ext 901";  // 24 characters
  ASSERT_TRUE(SaveContactEdit(list, -1, 5, v, "20240101T000000"));
  const ContactEditValues loaded = LoadContactEdit(list, 1, "", "");
  EXPECT_EQ(loaded, v);
  ASSERT_TRUE(SaveContactEdit(list, 1, 5, loaded, "20240517T093005"));
  EXPECT_EQ(LoadContactEdit(list, 1, "", ""), v);
}

TEST(RevisionNow, IsTheLocalTimeInTheCardForm) {
  EXPECT_TRUE(std::regex_match(RevisionNow(), std::regex("20[0-9]{6}T[0-9]{6}")));
}

}  // namespace
}  // namespace tavoli
