#include "data/contacts/contact_prefix.h"

#include <gtest/gtest.h>

#include "data/contacts/contact_rows.h"
#include "data/contact_test_util.h"
#include "services/country_prefix.h"
#include "services/storage_table.h"

namespace tavoli {
namespace {

using contacttest::Contact;

class ContactPrefixTest : public contacttest::TableTest {};

TEST_F(ContactPrefixTest, TheContactUnderTheOldNumberGetsTheNewOne) {
  ContactList list(path());
  ContactRecord home_only = Contact(2, "Boris");
  home_only.tel_home = "0377654321";
  home_only.category = "VIP";
  ContactRecord work_only = Contact(3, "Cyril");
  work_only.tel_work = "0905999999";
  ContactRecord abroad = Contact(4, "Dana", "00421905444444");
  for (auto& c : {Contact(1, "Anna", "0905123456"), home_only, work_only, abroad}) {
    list.Insert(c);
  }

  PhoneBookList rows(PhoneBookOrder::kPhoneList);
  PhoneBookEntry anna = ContactRow(*list.FindByIndex(1));
  anna.vip = true;  // marked VIP in the list view
  rows.Insert(anna);
  rows.Insert(ContactRow(*list.FindByIndex(3)));
  rows.Insert(ContactRow(*list.FindByIndex(4)));
  PhoneBookEntry sim_entry;  // a SIM entry with Boris' home number, not VIP
  sim_entry.storage = kStorageSM;
  sim_entry.index = 7;
  sim_entry.name = "Boris SIM";
  sim_entry.number = "0377654321";
  rows.Insert(sim_entry);

  int updated = 0;
  AddCountryPrefix(rows, "+420", [&](const PhoneBookEntry& entry, std::string_view old_number) {
    if (UpdateContactNumber(list, entry, old_number)) ++updated;
  });
  EXPECT_EQ(updated, 2);
  EXPECT_EQ(list.FindByIndex(1)->tel_cell, "+420905123456");
  EXPECT_EQ(list.FindByIndex(1)->category, "VIP");
  EXPECT_EQ(list.FindByIndex(2)->tel_home, "+420377654321");
  EXPECT_EQ(list.FindByIndex(2)->tel_cell, "");
  EXPECT_EQ(list.FindByIndex(2)->category, "") << "the SIM entry is not VIP";
  EXPECT_EQ(list.FindByIndex(3)->tel_work, "0905999999") << "work numbers are not looked up";
  EXPECT_EQ(list.FindByIndex(3)->tel_home, "") << "and no other number is overwritten";
  EXPECT_EQ(list.FindByIndex(4)->tel_cell, "00421905444444") << "00 to + tells no contact";

  ASSERT_TRUE(SaveContacts(list));
  EXPECT_EQ(RawField(list.FindByIndex(1)->record_number, kContactTelCell), "+420905123456");
}

}  // namespace
}  // namespace tavoli
