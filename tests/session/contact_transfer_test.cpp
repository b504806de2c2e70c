#include "session/contact_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "data/contacts/contact_marks.h"
#include "data/contacts/contact_rows.h"
#include "data/contact_test_util.h"
#include "data/vcard.h"
#include "services/storage_table.h"
#include "support/fake_clock.h"
#include "support/scripted_port.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using contacttest::Contact;

// How the phone keeps its cards: VERSION 2.1 style, quoted-printable UTF-8 where needed.
const std::string kPhoneCard1 =
    "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Nov=C3=A1kov=C3=A1;"
    "Jana\r\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Jana Nov=C3=A1kov=C3=A1\r\n"
    "TEL;CELL:+421 (0)905 123 456\r\nCATEGORIES:VIP\r\nEND:VCARD\r\n";
const std::string kPhoneCard3 =
    "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Kov\xC3\xA1\x63;Peter\r\nTEL;HOME:02 1234 5678\r\n"
    "END:VCARD\r\n";

class ContactTransferTest : public contacttest::TableTest {
 protected:
  void SetUp() override {
    store_.ui = &ui_;
    store_.range = VCardIndexRange{1, 8};
    store_.cards[1] = kPhoneCard1;
    store_.cards[3] = kPhoneCard3;
    store_.cards[5] = "";                   // an empty slot
    store_.cards[7] = "not a card at all";  // no BEGIN:VCARD
    SaveAsEarlierRun({Contact(2, "Stará Anna"_cp, "0905000002"), Contact(9, "Starý Ivan"_cp)});
    list_ = std::make_unique<ContactList>(path());
    ASSERT_TRUE(LoadContacts(*list_));
  }

  // The table as it stands: every record's INDEX and DISP.
  std::vector<std::string> TableRecords() {
    std::vector<std::string> out;
    for (std::int64_t r = 1; r <= RecordCount(); ++r) {
      out.push_back(RawField(r, kContactIndex) + ":" +
                    FromContactTableBytes(RawField(r, kContactDisplay)));
    }
    return out;
  }

  static std::vector<std::string> Rows(const PhoneBookList& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) {
      out.push_back(std::string(StorageCode(row.storage)) + " " + std::to_string(row.index) + " " +
                    Cp1250ToUtf8(row.name) + " " + row.number + (row.vip ? " VIP" : "") +
                    (row.changed ? " changed" : ""));
    }
    return out;
  }

  contacttest::RecordingUi ui_;
  // Esc, "Break!" and the progress go through the link, which has no phone here.
  testing::FakeClock clock_;
  testing::ScriptedPort port_{clock_};
  PhoneLink link_{port_, clock_, ui_};
  contacttest::FakeVCardStore store_;
  std::unique_ptr<ContactList> list_;
  PhoneBookList rows_{PhoneBookOrder::kPhoneList};
};

TEST_F(ContactTransferTest, ACompleteReadReplacesTheTableWithThePhonesCards) {
  const ContactReadResult result = ReadContactsFromPhone(*list_, store_, link_, rows_);
  EXPECT_EQ(result.outcome, ContactReadOutcome::kComplete);
  EXPECT_EQ(result.read, 2);
  EXPECT_EQ(result.size, 8);
  EXPECT_EQ(store_.reads, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(ui_.progress,
            (std::vector<std::string>{"1/8", "2/8", "3/8", "4/8", "5/8", "6/8", "7/8", "8/8"}));
  EXPECT_EQ(store_.read_error_boxes, std::vector<bool>(8, false)) << "no boxes while reading";
  EXPECT_TRUE(ui_.error_boxes_enabled());

  EXPECT_EQ(TableRecords(), (std::vector<std::string>{"3:", std::string("1:Jana Nováková"_cp)}))
      << "written in list order";
  EXPECT_EQ(Indexes(*list_), (std::vector<int>{3, 1}));
  const ContactRecord* jana = list_->FindByIndex(1);
  ASSERT_NE(jana, nullptr);
  EXPECT_EQ(jana->name, "Nováková;Jana"_cp);
  EXPECT_EQ(jana->tel_cell, "+421905123456");
  EXPECT_EQ(jana->record_number, 2);
  EXPECT_EQ(list_->FindByIndex(3)->name,
            "Kov\xC3\xA1"
            "c;Peter")
      << "raw bytes, no CHARSET";
  EXPECT_EQ(FindContactRecord(*list_, 2), 0) << "the old contacts are gone";
  EXPECT_EQ(Rows(rows_), (std::vector<std::string>{"AD 1 Jana Nováková +421905123456 VIP",
                                                   "AD 3 Kov\u0102\u02C7c Peter 0212345678"}));
  EXPECT_FALSE(std::filesystem::exists(path() + ".new")) << "nothing left beside the table";
}

// Esc or a silent phone half way: the cards read so far are shown, but the table and the
// list keep the whole address book they had.
TEST_F(ContactTransferTest, ACutShortReadKeepsTheTableAndTheList) {
  const std::vector<std::string> before = TableRecords();
  const struct {
    const char* name;
    int esc_at_query;  // the first query is the one that forgets an earlier Esc
    std::optional<int> dead_from;
    ContactReadOutcome outcome;
    std::vector<int> reads;
  } kCases[] = {
      {"Esc after index 3", 4, std::nullopt, ContactReadOutcome::kBroken, {1, 2, 3}},
      {"phone silent from index 4", -1, 4, ContactReadOutcome::kPhoneSilent, {1, 2, 3, 4}},
  };
  for (const auto& c : kCases) {
    ui_ = {};
    store_.reads.clear();
    store_.dead_from = c.dead_from;
    ui_.esc_at_query = c.esc_at_query;
    PhoneBookList rows;
    const ContactReadResult result = ReadContactsFromPhone(*list_, store_, link_, rows);
    EXPECT_EQ(result.outcome, c.outcome) << "row: " << c.name;
    EXPECT_EQ(result.read, 2) << "row: " << c.name;
    EXPECT_EQ(store_.reads, c.reads) << "row: " << c.name;
    EXPECT_EQ(TableRecords(), before) << "row: " << c.name;
    EXPECT_EQ(Indexes(*list_), (std::vector<int>{2, 9})) << "row: " << c.name;
    EXPECT_EQ(FindContactRecord(*list_, 9), 2) << "row: " << c.name;
    EXPECT_EQ(Rows(rows).size(), 2u) << "row: " << c.name << ": what was read is shown";
  }
  ASSERT_EQ(ui_.boxes.size(), 0u) << "a silent phone is no Break!";
}

TEST_F(ContactTransferTest, EscSaysBreakAndAnEarlierEscIsForgotten) {
  ui_.esc_at_query = 1;  // pressed before the reading began
  EXPECT_EQ(ReadContactsFromPhone(*list_, store_, link_, rows_).outcome,
            ContactReadOutcome::kComplete);
  EXPECT_TRUE(ui_.boxes.empty());

  ui_ = {};
  ui_.esc_at_query = 2;
  PhoneBookList rows;
  EXPECT_EQ(ReadContactsFromPhone(*list_, store_, link_, rows).outcome,
            ContactReadOutcome::kBroken);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].kind, UserInterface::BoxKind::kError);
  EXPECT_EQ(ui_.boxes[0].text, "Break!");
}

TEST_F(ContactTransferTest, WithoutCardsOrWithALockedTableNothingChanges) {
  const std::vector<std::string> before = TableRecords();
  store_.range = std::nullopt;
  EXPECT_EQ(ReadContactsFromPhone(*list_, store_, link_, rows_).outcome,
            ContactReadOutcome::kNoVCards);
  EXPECT_TRUE(store_.reads.empty());
  EXPECT_TRUE(rows_.empty());

  store_.range = VCardIndexRange{1, 8};
  DbfTable writer;  // another program has the table open for writing
  writer.Open(path(), DbfMode::Update);
  ASSERT_EQ(writer.LastError(), 0);
  EXPECT_EQ(ReadContactsFromPhone(*list_, store_, link_, rows_).outcome,
            ContactReadOutcome::kTableNotWritten);
  writer.Close();
  EXPECT_EQ(TableRecords(), before);
  EXPECT_EQ(Indexes(*list_), (std::vector<int>{2, 9}));
}

TEST_F(ContactTransferTest, SendsChangedRowsInIndexOrderWithinTheRange) {
  SaveAsEarlierRun({Contact(5, "Eva"), Contact(7, "Gita")});
  ContactList list(path());
  const struct {
    int storage;
    int index;
    bool changed;
  } kRows[] = {
      {kStorageAD, 5, true},  {kStorageAD, 2, true},
      {kStorageAD, 9, false}, {kStorageAD, 7, true},  // beyond the range
      {kStorageAD, 3, true},                          // no contact in the table: nothing to send
      {kStorageSM, 1, true},
  };
  for (const auto& r : kRows) {
    PhoneBookEntry row;
    row.storage = static_cast<std::uint8_t>(r.storage);
    row.index = static_cast<std::int16_t>(r.index);
    row.changed = r.changed;
    row.name = "x" + std::to_string(r.index);
    rows_.Insert(row);
  }
  EXPECT_TRUE(SendContactsToPhone(list, store_, link_, rows_, true, IndexRange{true, 1, 6}));
  EXPECT_EQ(store_.writes, (std::vector<int>{2, 5}));
  EXPECT_EQ(ui_.progress, (std::vector<std::string>{"AD 1/5-0", "AD 2/5-1", "AD 3/5-1"}));
  EXPECT_EQ(store_.cards[2], WriteVCard(ContactFromTable(list, FindContactRecord(list, 2), 2)));
  for (const auto& row : rows_) {
    const bool sent = row.index == 2 || row.index == 5;
    EXPECT_EQ(row.changed, !sent && row.index != 9) << "row " << row.index;
  }

  store_.writes.clear();
  EXPECT_TRUE(SendContactsToPhone(list, store_, link_, rows_, false));
  EXPECT_EQ(store_.writes, (std::vector<int>{2, 5, 7, 9}));
}

TEST_F(ContactTransferTest, ARefusedCardKeepsItsChangedMarkAndGoesAgain) {
  for (int index : {2, 9}) {
    PhoneBookEntry row;
    row.storage = kStorageAD;
    row.index = static_cast<std::int16_t>(index);
    row.changed = true;
    rows_.Insert(row);
  }
  store_.refuse = {2};
  EXPECT_FALSE(SendContactsToPhone(*list_, store_, link_, rows_, true));
  EXPECT_EQ(Rows(rows_), (std::vector<std::string>{"AD 2   changed", "AD 9  "}));

  store_.refuse.clear();
  store_.writes.clear();
  EXPECT_TRUE(SendContactsToPhone(*list_, store_, link_, rows_, true));
  EXPECT_EQ(store_.writes, (std::vector<int>{2}));
  EXPECT_EQ(Rows(rows_), (std::vector<std::string>{"AD 2  ", "AD 9  "}));
}

TEST_F(ContactTransferTest, EscStopsTheSending) {
  for (int index : {2, 9}) {
    PhoneBookEntry row;
    row.storage = kStorageAD;
    row.index = static_cast<std::int16_t>(index);
    rows_.Insert(row);
  }
  ui_.esc_at_query = 2;  // after the first card
  SendContactsToPhone(*list_, store_, link_, rows_, false);
  EXPECT_EQ(store_.writes, (std::vector<int>{2}));
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text, "Break!");
}

TEST_F(ContactTransferTest, SendsOneContactFromTheTable) {
  EXPECT_TRUE(SendContact(*list_, store_, 9));
  EXPECT_EQ(store_.cards[9], WriteVCard(ContactFromTable(*list_, 2, 9)));
  EXPECT_FALSE(SendContact(*list_, store_, 4));
  EXPECT_EQ(store_.writes, (std::vector<int>{9}));
}

// Table -> card on the phone -> table: every field and every cp1250 letter comes back.
TEST_F(ContactTransferTest, ATableRoundTripThroughThePhoneLosesNothing) {
  std::string letters;
  for (int b = 0x80; b <= 0xFF; ++b) letters += static_cast<char>(b);
  ContactRecord full;
  full.index = 4;
  full.revision = "20240517T093005";
  full.category = "VIP";
  full.display_name = letters.substr(0, 64);
  full.name = letters.substr(64, 58) + ";Jana";
  full.address = ";;Hlavná 1;Nitra;;94901;Slovensko"_cp;
  full.company = "Firma = s.r.o.";
  full.tel_home = "037111222";
  full.tel_work = "037333444";
  full.tel_cell = "+421905123456";
  full.tel_fax = "037555666";
  full.email = "jana@example.sk";
  full.url = "http://example.sk/?a=b";
  full.birthday = "19800315";
  SaveAsEarlierRun({full, Contact(6, "Bez údajov"_cp)});
  store_.range = VCardIndexRange{1, 10};
  ContactList list(path());
  ASSERT_TRUE(LoadContacts(list));
  for (const auto& c : list) {
    rows_.Insert(ContactRow(c));
  }
  store_.cards.clear();
  ASSERT_TRUE(SendContactsToPhone(list, store_, link_, rows_, false));

  PhoneBookList read_rows;
  ASSERT_EQ(ReadContactsFromPhone(list, store_, link_, read_rows).outcome,
            ContactReadOutcome::kComplete);
  ContactList reloaded(path());
  ASSERT_TRUE(LoadContacts(reloaded));
  ASSERT_EQ(reloaded.size(), 4u);
  full.record_number = -1;
  EXPECT_EQ(*reloaded.FindByIndex(4), full);
  ContactRecord empty = Contact(6, "Bez údajov"_cp);
  empty.birthday = "00000000";  // a card without BDAY
  EXPECT_EQ(*reloaded.FindByIndex(6), empty);
}

// The phone holds cards 1 and 3 (indexes 1-8); the table holds 2 "Stará Anna" and 9 "Starý
// Ivan" from an earlier run, and possibly more. Contacts marked as made or changed on the PC
// survive the read; one whose index a card took moves to the next free index.
TEST_F(ContactTransferTest, AReadKeepsTheContactsMadeOrChangedOnThePc) {
  struct Case {
    const char* row;
    std::vector<ContactRecord> more;  // saved to the table beside 2 and 9
    std::set<int> marks;
    std::vector<std::string> table;  // index:display name, in table order
    std::set<int> marks_after;
  } cases[] = {
      {"nothing marked: the phone's cards only",
       {},
       {},
       {"3:", std::string("1:Jana Nováková"_cp)},
       {}},
      {"two imported cards stay at their indexes",
       {},
       {2, 9},
       {"3:", std::string("1:Jana Nováková"_cp), std::string("2:Stará Anna"_cp),
        std::string("9:Starý Ivan"_cp)},
       {2, 9}},
      {"a changed contact at a card's index moves past the kept ones",
       {Contact(1, "Upravená Jana"_cp), Contact(4, "Nová Eva"_cp)},
       {1, 2, 4},
       {"3:", std::string("1:Jana Nováková"_cp), std::string("2:Stará Anna"_cp),
        std::string("4:Nová Eva"_cp), std::string("5:Upravená Jana"_cp)},
       {2, 4, 5}},
      {"a mark without a contact is dropped",
       {},
       {6},
       {"3:", std::string("1:Jana Nováková"_cp)},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    std::vector<ContactRecord> earlier = {Contact(2, "Stará Anna"_cp, "0905000002"),
                                          Contact(9, "Starý Ivan"_cp)};
    earlier.insert(earlier.end(), c.more.begin(), c.more.end());
    std::filesystem::remove(path());
    SaveAsEarlierRun(earlier);
    ASSERT_TRUE(SavePcChanged(path(), c.marks));
    ContactList list(path());
    ASSERT_TRUE(LoadContacts(list));
    ui_.boxes.clear();
    PhoneBookList rows(PhoneBookOrder::kPhoneList);

    const ContactReadResult result = ReadContactsFromPhone(list, store_, link_, rows);
    EXPECT_EQ(result.outcome, ContactReadOutcome::kComplete);
    EXPECT_EQ(result.read, 2) << "the phone's cards";
    EXPECT_EQ(result.kept, static_cast<int>(c.marks_after.size()));
    std::vector<std::string> table = TableRecords();
    std::sort(table.begin() + 2, table.end());
    EXPECT_EQ(table, c.table);
    EXPECT_EQ(LoadPcChanged(path()), c.marks_after) << "the kept ones stay marked";
    EXPECT_EQ(list.size(), c.table.size());
    EXPECT_EQ(rows.size(), c.table.size());
    for (const auto& row : rows) {
      EXPECT_EQ(row.changed, c.marks_after.contains(row.index)) << "row " << row.index;
    }
    if (c.marks_after.empty()) {
      EXPECT_TRUE(ui_.boxes.empty());
    } else {
      ASSERT_EQ(ui_.boxes.size(), 1u) << "one summary";
      EXPECT_EQ(ui_.boxes[0].text, KeptContactsText(result.kept));
    }
  }
}

// What went to the phone is no longer the PC's alone: the next read may replace it.
TEST_F(ContactTransferTest, SendingACardForgetsItsMark) {
  ASSERT_TRUE(SavePcChanged(path(), {2, 9}));
  for (const auto& c : *list_) rows_.Insert(ContactRow(c));
  ASSERT_TRUE(SendContactsToPhone(*list_, store_, link_, rows_, false, IndexRange{true, 1, 5}));
  EXPECT_EQ(LoadPcChanged(path()), (std::set<int>{9}));
  ASSERT_TRUE(SendContact(*list_, store_, 9));
  EXPECT_EQ(LoadPcChanged(path()), std::set<int>{});
  EXPECT_FALSE(std::filesystem::exists(PcChangedPath(path())));
}

}  // namespace
}  // namespace tavoli
