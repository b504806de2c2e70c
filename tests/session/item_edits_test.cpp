// The item dialogs' rules without a window, over the simulated phone: the index conflict,
// the automatic index, a new contact's index, and the direct write with its limits.
#include "session/item_edits.h"

#include <gtest/gtest.h>

#include "data/contacts/contact_list.h"
#include "services/phonebook/phonebook_storage.h"
#include "session/item_deletion.h"
#include "session/phonebook_operations.h"
#include "sim/phone_contents.h"
#include "sim/phone_state.h"
#include "support/simulated_phone_rig.h"
#include "support/temp_dir.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using Button = UserInterface::Button;

// The name the simulated phone holds at a position of a storage, or "-" for an empty one.
std::string PhoneName(testing::SimulatedPhoneRig& rig, const char* code, int index) {
  phonesim::PhonebookStorage* storage = phonesim::FindStorage(rig.phone.state().data, code);
  if (!storage) return "?";
  const phonesim::PhonebookEntry* entry = phonesim::FindEntry(*storage, index);
  return entry ? entry->name : "-";
}

struct EditRig : testing::SimulatedPhoneRig {
  EditRig() {
    context.settings.local_dbf_path = dir.File("TAVOLI.DBF");
    context.session.EditLocalList(Session::Missing::kMake);
  }
  PhoneBookList& local() { return context.session.EditLocalList()->entries; }
  int Questions() const {
    int n = 0;
    for (const auto& box : ui.boxes) n += box.kind == UserInterface::BoxKind::kQuestion;
    return n;
  }
  testing::TempDir dir;
};

EntryForm Form(std::string_view name, const char* index, int storage = kStorageSM) {
  EntryForm form = NewEntryForm(name, "0905111222");
  form.index = index;
  form.storage = storage;
  return form;
}

TEST(DirectWriteAllowed, OnlyPositionsThisRunReadFromThePhone) {
  struct Case {
    const char* name;
    void (*prepare)(PhoneBookState&);
    int index;
    bool allowed;
  };
  const Case cases[] = {
      {"never read", [](PhoneBookState&) {}, 1, false},
      {"read to the end", [](PhoneBookState& s) { s.StartRead(1), s.FinishRead(1, true, 0); }, 200,
       true},
      {"cut short, before", [](PhoneBookState& s) { s.StartRead(1), s.FinishRead(1, false, 41); },
       41, true},
      {"cut short, after", [](PhoneBookState& s) { s.StartRead(1), s.FinishRead(1, false, 41); },
       42, false},
      {"filled from the local list", [](PhoneBookState& s) { s.MarkFilled(1); }, 1, false},
      {"index 0", [](PhoneBookState& s) { s.StartRead(1), s.FinishRead(1, true, 0); }, 0, false},
  };
  for (const Case& c : cases) {
    PhoneBookState state;
    c.prepare(state);
    EXPECT_EQ(DirectWriteAllowed(state, kStorageSM, c.index), c.allowed) << c.name;
  }
}

TEST(SaveEntryEdit, AnEmptyIndexTakesTheSmallestFreeOneOfItsStorage) {
  EditRig rig;
  rig.local().Insert({.index = 1, .number = "1", .name = "A", .storage = kStorageSM});
  rig.local().Insert({.index = 2, .number = "2", .name = "B", .storage = kStorageSM});
  rig.local().Insert({.index = 3, .number = "3", .name = "C", .storage = kStorageME});
  const EntrySaveOutcome out =
      SaveEntryEdit(rig.context, rig.local(), std::nullopt, Form("Nový"_cp, ""), false);
  ASSERT_EQ(out.result, ItemSaveResult::kSaved);
  EXPECT_EQ(rig.local()[out.position].index, 3);
  EXPECT_TRUE(rig.local()[out.position].changed);
  EXPECT_EQ(rig.Questions(), 0);
}

// A new entry into a full list used to vanish after OK, reported as saved.
TEST(SaveEntryEdit, ANewEntryIntoAFullListIsRefusedWithItsReason) {
  EditRig rig;
  for (std::size_t i = 0; i < PhoneBookList::kMaxEntries; ++i) {
    rig.local().Insert({.index = static_cast<std::int16_t>(i % 30000),
                        .number = "1",
                        .name = "A",
                        .storage = kStorageME});
  }
  const EntrySaveOutcome out =
      SaveEntryEdit(rig.context, rig.local(), std::nullopt, Form("Nový"_cp, "5"), false);
  EXPECT_EQ(out.result, ItemSaveResult::kCancelled);
  ASSERT_FALSE(rig.ui.boxes.empty());
  EXPECT_NE(rig.ui.boxes.back().text.find("15000"), std::string::npos) << rig.ui.boxes.back().text;
  EXPECT_EQ(rig.local().size(), PhoneBookList::kMaxEntries);
}

TEST(SaveEntryEdit, ATakenIndexAsksBeforeOverwriting) {
  struct Case {
    const char* name;
    bool existing;  // edit entry SM 5 instead of making a new one
    EntryForm form;
    Button answer;
    bool asked;
    std::string_view at_sm3;  // the name at SM 3 afterwards
    std::size_t size;
  };
  const Case cases[] = {
      {"new, typed 3, OK", false, Form("Nový"_cp, "3"), Button::kOk, true, "Nový"_cp, 1},
      {"new, typed 3, Cancel", false, Form("Nový"_cp, "3"), Button::kCancel, true, "Tri", 1},
      {"moved 5 to 3, OK", true, Form("Päť"_cp, "3"), Button::kOk, true, "Päť"_cp, 1},
      {"index unchanged", true, Form("Päť nový"_cp, "5"), Button::kCancel, false, "Tri", 2},
      {"only the storage changed", true, Form("Päť"_cp, "3", kStorageME), Button::kOk, false, "Tri",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditRig rig;
    rig.local().Insert({.index = 3, .number = "3", .name = "Tri", .storage = kStorageSM});
    std::optional<std::size_t> position;
    if (c.existing) {
      rig.local().Insert(
          {.index = 5, .number = "5", .name = std::string("Päť"_cp), .storage = kStorageSM});
      position = rig.local().Find(kStorageSM, 5);
    }
    rig.ui.box_answer = c.answer;
    SaveEntryEdit(rig.context, rig.local(), position, c.form, false);
    EXPECT_EQ(rig.Questions(), c.asked ? 1 : 0);
    if (c.asked) EXPECT_EQ(rig.ui.boxes[0].text, "Chcete prepísať existujúcu položku?"_cp);
    const std::size_t at = rig.local().Find(kStorageSM, 3);
    ASSERT_NE(at, PhoneBookList::kNotFound);
    EXPECT_EQ(rig.local()[at].name, std::string(c.at_sm3));
    EXPECT_EQ(rig.local().size(), c.size);
  }
}

TEST(SaveEntryEdit, ChangingOnlyTheStorageToATakenIndexAsks) {
  EditRig rig;
  rig.local().Insert({.index = 4, .number = "1", .name = "SIM", .storage = kStorageSM});
  rig.local().Insert({.index = 4, .number = "2", .name = "MT", .storage = kStorageME});
  rig.ui.box_answer = Button::kCancel;
  EXPECT_EQ(SaveEntryEdit(rig.context, rig.local(), rig.local().Find(kStorageSM, 4),
                          Form("SIM", "4", kStorageME), false)
                .result,
            ItemSaveResult::kCancelled);
  EXPECT_EQ(rig.Questions(), 1);
  EXPECT_EQ(rig.local().size(), 2u);
}

// A new contact from DL_EDIT must not take an INDEX the contacts table already uses: the
// table would hold two records of one index, and the card sent would be the other person's.
TEST(SaveEntryEdit, ANewContactAvoidsTheIndexesOfTheContactsTable) {
  EditRig rig;
  ContactList& contacts =
      rig.context.session.EditContacts()->For(rig.context.settings.local_dbf_path);
  ContactEditValues anna;
  anna.display_name = "Anna";
  anna.last_name = "Anna";
  ASSERT_TRUE(SaveContactEdit(contacts, 0, 1, anna, "20240101T000000"));
  // The table knows Anna at 1; the list holds no row of her.
  const EntrySaveOutcome automatic =
      SaveEntryEdit(rig.context, rig.local(), std::nullopt, Form("Peter", "", kStorageAD), false);
  ASSERT_EQ(automatic.result, ItemSaveResult::kSaved);
  EXPECT_EQ(rig.local()[automatic.position].index, 2);
  EXPECT_EQ(ReadContactField(contacts, FindContactRecord(contacts, 2), kContactDisplay), "Peter");
  EXPECT_EQ(ReadContactField(contacts, FindContactRecord(contacts, 1), kContactDisplay), "Anna");

  rig.ui.box_answer = Button::kCancel;
  EXPECT_EQ(
      SaveEntryEdit(rig.context, rig.local(), std::nullopt, Form("Eva", "1", kStorageAD), false)
          .result,
      ItemSaveResult::kCancelled);
  EXPECT_EQ(rig.Questions(), 1);
  EXPECT_EQ(ReadContactField(contacts, FindContactRecord(contacts, 1), kContactDisplay), "Anna");

  rig.ui.box_answer = Button::kOk;
  ASSERT_EQ(
      SaveEntryEdit(rig.context, rig.local(), std::nullopt, Form("Eva", "1", kStorageAD), false)
          .result,
      ItemSaveResult::kSaved);
  EXPECT_EQ(ReadContactField(contacts, FindContactRecord(contacts, 1), kContactDisplay), "Eva");
  EXPECT_EQ(contacts.FindByIndex(1)->display_name, "Eva");
}

// An edit with send from the calls view goes into the local list; its index comes from the
// local list, so it may name an SM position whose entry the program never read.
TEST(SaveEntryEdit, WritesAtOnceOnlyWhereThisRunReadThePhone) {
  struct Case {
    const char* name;
    bool read_sm;
    const char* index;
    bool written;
  };
  const Case cases[] = {
      {"SM never read: the phone's entry 7 stays", false, "7", false},
      {"SM read: position 7 was seen", true, "7", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditRig rig;
    ASSERT_TRUE(rig.Connect());
    if (c.read_sm) {
      rig.context.session.EditPhoneList(Session::Missing::kMake);
      PhonebookAccess access{rig.context.connection, rig.context.phonebooks,
                             rig.context.object_caps, nullptr};
      ReadStorage(access, *rig.context.session.EditPhoneList(), kStorageSM);
    }
    const std::string before = PhoneName(rig, "SM", 7);
    ASSERT_NE(before, "-");
    rig.context.view.current_view = ViewKind::kCalls;
    const EntrySaveOutcome out =
        SaveEntryEdit(rig.context, rig.local(), std::nullopt, Form("Volany", c.index), true);
    ASSERT_EQ(out.result, ItemSaveResult::kSaved);
    EXPECT_EQ(out.written, c.written);
    EXPECT_EQ(PhoneName(rig, "SM", 7), c.written ? std::string("Volany") : before);
    EXPECT_EQ(rig.local()[out.position].changed, !c.written) << "kept for a later send";
  }
}

// Moving an entry to another index with send wrote the new copy and left the old one.
TEST(SaveEntryEdit, AMovedEntryLeavesNoCopyBehindOnThePhone) {
  EditRig rig;
  ASSERT_TRUE(rig.Connect());
  ASSERT_TRUE(ReadPhoneListView(rig.context));
  PhoneBookList& phone = *rig.context.session.EditPhoneList();
  const std::size_t at = phone.Find(kStorageSM, 7);
  ASSERT_NE(at, PhoneBookList::kNotFound);
  EntryForm form = EntryFormOf(phone[at]);
  const std::string name = form.name;
  form.index = "20";
  const EntrySaveOutcome out = SaveEntryEdit(rig.context, phone, at, form, true);
  ASSERT_TRUE(out.written);
  EXPECT_EQ(PhoneName(rig, "SM", 7), "-");
  EXPECT_NE(PhoneName(rig, "SM", 20), "-");
  EXPECT_FALSE(phone[out.position].changed);
  EXPECT_EQ(phone.Find(kStorageSM, 7), PhoneBookList::kNotFound);
}

TEST(SaveOperatorEdit, TheCodeComesFromTheTextAndATakenPositionAsks) {
  EditRig rig;
  rig.context.session.EditNetworks()->preferred.emplace(OperatorList::Order::kByPosition);
  OperatorList& preferred = *rig.context.session.EditNetworks()->preferred;
  preferred.Insert({.status = 1, .name = "A", .code = 23101});
  preferred.Insert({.status = 2, .name = "B", .code = 23102});

  EXPECT_EQ(SaveOperatorEdit(rig.context, preferred, std::nullopt, "", "Sieť 123456"_cp),
            ItemSaveResult::kNoCode);
  ASSERT_EQ(rig.ui.boxes.size(), 1u);
  EXPECT_EQ(rig.ui.boxes[0].text, "Názov musí obsahovať päťmiestné číslo siete!"_cp);
  EXPECT_EQ(SaveOperatorEdit(rig.context, preferred, std::nullopt, "", "123 45"),
            ItemSaveResult::kNoCode);

  ASSERT_EQ(SaveOperatorEdit(rig.context, preferred, std::nullopt, "", "23003 Česko"_cp),
            ItemSaveResult::kSaved);
  EXPECT_EQ(preferred[2].status, 3);
  EXPECT_EQ(preferred[2].code, 23003);

  rig.ui.box_answer = Button::kCancel;
  EXPECT_EQ(SaveOperatorEdit(rig.context, preferred, std::nullopt, "1", "x <y> 26201"),
            ItemSaveResult::kCancelled);
  EXPECT_EQ(preferred.size(), 3u);
  rig.ui.box_answer = Button::kOk;
  EXPECT_EQ(SaveOperatorEdit(rig.context, preferred, std::nullopt, "1", "x <y> 26201"),
            ItemSaveResult::kSaved);
  EXPECT_EQ(preferred.size(), 3u);
  EXPECT_EQ(preferred[0].code, 26201);
}

TEST(OperatorChoiceText, IsCountryNameAndCodeCutTo39) {
  EXPECT_EQ(OperatorChoiceText(23101, "Orange SK"), "Slovensko <Orange SK> 23101");
  EXPECT_EQ(OperatorChoiceText(23101, "A very long operator name here").size(), 39u);
}

TEST(SaveContactDialog, TheEntryTakesTheFirstNumberAndTheNameItHas) {
  struct Case {
    const char* name;
    const char* cell;
    const char* home;
    const char* work;
    std::string_view last;
    std::string_view first;
    const char* number;
    std::string_view shown;
  };
  const Case cases[] = {
      {"mobile", "0905", "02", "03", "Novák"_cp, "Ján"_cp, "0905", "Novák Ján"_cp},
      {"no mobile: home", "", "02", "03", "Novák"_cp, "", "02", "Novák "_cp},
      {"only work", "", "", "03", "", "", "03", "Disp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditRig rig;
    const ContactEditStart start = StartContactEdit(rig.context, rig.local(), std::nullopt);
    EXPECT_EQ(start.index, 1);
    ContactEditValues v;
    v.display_name = "Disp";
    v.tel_cell = c.cell;
    v.tel_home = c.home;
    v.tel_work = c.work;
    v.last_name = c.last;
    v.first_name = c.first;
    const EntrySaveOutcome out =
        SaveContactDialog(rig.context, rig.local(), std::nullopt, start, v, false);
    ASSERT_EQ(out.result, ItemSaveResult::kSaved);
    const PhoneBookEntry& e = rig.local()[out.position];
    EXPECT_EQ(e.number, c.number);
    EXPECT_EQ(e.name, c.shown);
    EXPECT_EQ(e.storage, kStorageAD);
    ContactList& contacts =
        rig.context.session.EditContacts()->For(rig.context.settings.local_dbf_path);
    EXPECT_EQ(contacts.FindByIndex(1)->tel_cell, c.cell);
  }
}

}  // namespace
}  // namespace tavoli
