#include "data/contact_edit.h"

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

TEST_F(ContactEditTest, StartsARowWithoutARecordFromTheRow) {
  ContactList list = OpenContactList(path(), false);
  const ContactEditValues v = LoadContactEdit(list, 0, "Jana Nováková z Nitry"_cp, "+421905123456");
  EXPECT_EQ(v.display_name, "Jana Nováková z Ni"_cp);
  EXPECT_EQ(v.last_name, "Jana Nováková z Ni"_cp);
  EXPECT_EQ(v.first_name, "");
  EXPECT_EQ(v.tel_cell, "+421905123456");
  EXPECT_FALSE(v.vip);
}

TEST(RevisionNow, IsTheLocalTimeInTheCardForm) {
  EXPECT_TRUE(std::regex_match(RevisionNow(), std::regex("20[0-9]{6}T[0-9]{6}")));
}

}  // namespace
}  // namespace tavoli
