#include "data/vcard_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/contacts/contact_rows.h"
#include "data/contact_test_util.h"
#include "data/vcard.h"
#include "services/storage_table.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using contacttest::Contact;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

// A vCard 2.1 file as phones and address books write it: LF line ends, quoted-printable
// UTF-8 with soft line breaks, folded lines, TEL;CELL;PREF, ADR;HOME with its seven
// components, X- properties, and cards the import must skip.
constexpr const char* kAddressBookFile =
    "BEGIN:VCARD\n"
    "VERSION:2.1\n"
    "X-IRMC-LUID:000200000012\n"
    "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Nov=C3=A1kov=C3=A1;Jana;;;\n"
    "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Jana Nov=C3=A1kov=\n"
    "=C3=A1\n"
    "TEL;CELL;PREF:+421 905 123 456\n"
    "TEL;HOME:+421 (0)37 654 3210\n"
    "TEL;WORK;FAX:02/5443 1234\n"
    "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Hlavn=C3=A1 1;Nitra;;949=\n"
    "01;Slovensko\n"
    "ORG;CHARSET=UTF-8:\xC4\x8C"
    "esk\xC3\xA1 firma \xE2\x80\x93\n"
    " v\xC3\xBDroba\n"
    "EMAIL;INTERNET;PREF:jana.novakova@example.sk\n"
    "NOTE;ENCODING=QUOTED-PRINTABLE:Prv=C3=BD riadok=0D=0ADruh=C3=BD\n"
    "X-NOKIA-PNG;ENCODING=BASE64:iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk\n"
    " YPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==\n"
    "X-ANNIVERSARY:2001-05-12\n"
    "BDAY:1980-03-15\n"
    "CATEGORIES:VIP\n"
    "END:VCARD\n"
    "\n"
    "begin:vcard\n"
    "version:2.1\n"
    "n:Hrach;Peter\n"
    "fn:Peter Hrach\n"
    "tel;voice:0905 999 999\n"
    "tel;home:037 111 222\n"
    "end:vcard\n"
    "BEGIN:VCARD\n"
    "VERSION:2.1\n"
    "FN:Bez Cisla\n"
    "EMAIL:bez@example.sk\n"
    "END:VCARD\n"
    "BEGIN:VCARD\n"
    "N:Bez;Mena\n"
    "TEL;CELL:0905 000 000\n"
    "END:VCARD\n";

class VCardFileTest : public contacttest::TableTest {
 protected:
  void SetUp() override {
    SaveAsEarlierRun({Contact(1, "Anna", "0905000001"), Contact(2, "Boris", "0905000002"),
                      Contact(4, "Dana", "0905000004")});
    list_ = std::make_unique<ContactList>(path());
    ASSERT_TRUE(LoadContacts(*list_));
    ContactsToPhonebookRows(*list_, local_);
  }

  std::string WriteFile(std::string_view text) {
    const std::string file = dir_.File("import.vcf");
    WriteFileBytes(file, text);
    return file;
  }

  std::unique_ptr<ContactList> list_;
  PhoneBookList local_{PhoneBookOrder::kPhoneList};
  contacttest::RecordingUi ui_;
};

TEST_F(VCardFileTest, ImportsAnAddressBookFile) {
  std::vector<SkippedCard> skipped;
  ASSERT_EQ(ImportVCardFile(WriteFile(kAddressBookFile), *list_, local_, &skipped), 2);
  ASSERT_EQ(skipped.size(), 2u);
  EXPECT_EQ(skipped[0].line, 30);
  EXPECT_EQ(skipped[0].reason, "vizitka nemá mobilné ani domáce číslo"_cp);
  EXPECT_EQ(skipped[1].line, 35);
  EXPECT_EQ(skipped[1].reason, "vizitka nemá zobrazované meno (FN)"_cp);

  const ContactRecord* jana = list_->FindByIndex(3);
  ASSERT_NE(jana, nullptr);
  EXPECT_EQ(jana->display_name, "Jana Nováková"_cp);
  EXPECT_EQ(jana->name, "Nováková;Jana;;;"_cp);
  EXPECT_EQ(jana->tel_cell, "+421905123456");
  EXPECT_EQ(jana->tel_home, "+421376543210");
  EXPECT_EQ(jana->tel_fax, "0254431234");
  EXPECT_EQ(jana->address, ";;Hlavná 1;Nitra;;94901;Slovensko"_cp);
  EXPECT_EQ(jana->company, "Česká firma – výroba"_cp);
  EXPECT_EQ(jana->email, "jana.novakova@example.sk");
  EXPECT_EQ(jana->birthday, "19800315");
  EXPECT_EQ(jana->category, "VIP");

  const ContactRecord* peter = list_->FindByIndex(5);
  ASSERT_NE(peter, nullptr);
  EXPECT_EQ(peter->display_name, "Peter Hrach");
  EXPECT_EQ(peter->tel_home, "037111222");

  std::vector<std::string> rows;
  for (const auto& row : local_) {
    if (row.storage == kStorageAD && row.index > 2 && row.index != 4) {
      rows.push_back(std::to_string(row.index) + " " + Cp1250ToUtf8(row.name) + " " + row.number +
                     (row.vip ? " VIP" : ""));
    }
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"3 Jana Nováková +421905123456 VIP",
                                            "5 Peter Hrach 037111222"}));

  // Saved: the table has them too, after the contacts that were there.
  ContactList reloaded(path());
  ASSERT_TRUE(LoadContacts(reloaded));
  EXPECT_EQ(Indexes(reloaded), (std::vector<int>{1, 2, 4, 3, 5}));
  ContactRecord expected = *jana;
  expected.record_number = -1;
  EXPECT_EQ(*reloaded.FindByIndex(3), expected);
}

// Cards take free indexes one by one: with contacts at 1, 2 and 4 two cards get 3 and 5,
// never 4, which would overwrite Dana at the next save. A row of storage AD without a table
// record holds its index too.
TEST_F(VCardFileTest, EachCardTakesTheNextFreeIndex) {
  PhoneBookEntry orphan;
  orphan.storage = kStorageAD;
  orphan.index = 6;
  orphan.name = "Row only";
  local_.Insert(orphan);
  const std::string three_cards =
      "BEGIN:VCARD\r\nFN:A\r\nTEL;CELL:1\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nFN:B\r\nTEL;CELL:2\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nFN:C\r\nTEL;CELL:3\r\nEND:VCARD\r\n";
  ASSERT_EQ(ImportVCardFile(WriteFile(three_cards), *list_, local_), 3);
  EXPECT_EQ(list_->FindByIndex(3)->display_name, "A");
  EXPECT_EQ(list_->FindByIndex(4)->display_name, "Dana");
  EXPECT_EQ(list_->FindByIndex(5)->display_name, "B");
  EXPECT_EQ(list_->FindByIndex(7)->display_name, "C");

  ContactList reloaded(path());
  ASSERT_TRUE(LoadContacts(reloaded));
  EXPECT_EQ(reloaded.FindByIndex(4)->display_name, "Dana");
  EXPECT_EQ(reloaded.size(), 6u);
}

TEST_F(VCardFileTest, SkipsCardsWithoutDisplayNameOrNumber) {
  const std::string_view two_cards =
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Prvá;Karta\r\nFN:Prvá Karta\r\nTEL;CELL:0905111111\r\n"
      "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:2.1\r\nN:Druhá;Karta\r\nTEL;CELL:0905222222\r\n"
      "END:VCARD\r\n"_cp;
  ASSERT_EQ(ImportVCardFile(WriteFile(two_cards), *list_, local_), 1);
  EXPECT_EQ(list_->size(), 4u);
  EXPECT_EQ(ImportVCardFile(dir_.File("missing.vcf"), *list_, local_), std::nullopt);
}

// A 3.0 writer folds wherever the line grows long, also right after a blank: that blank is
// part of the name. A 4.0 card with its number as a tel: URI comes in as well.
TEST_F(VCardFileTest, ImportsCardsOfVersions3And4) {
  std::vector<SkippedCard> skipped;
  ASSERT_EQ(
      ImportVCardFile(WriteFile("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jana \r\n Nov\xC3\xA1kov\xC3"
                                "\xA1\r\nTEL;TYPE=HOME,VOICE:037 111 222\r\nEND:VCARD\r\n"
                                "BEGIN:VCARD\nVERSION:4.0\nFN:Peter\nTEL;VALUE=uri;TYPE=\""
                                "voice,cell\":tel:+421-903-123-456\nEND:VCARD\n"
                                "BEGIN:VCALENDAR\nEND:VCALENDAR\n"),
                      *list_, local_, &skipped),
      2);
  EXPECT_EQ(list_->FindByIndex(3)->display_name, "Jana Nováková"_cp);
  EXPECT_EQ(list_->FindByIndex(3)->tel_home, "037111222");
  EXPECT_EQ(list_->FindByIndex(5)->tel_cell, "+421903123456");
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped[0].line, 12);
  EXPECT_EQ(skipped[0].reason, "nie je to vizitka (BEGIN:VCARD)"_cp);
}

// An import whose cards could not reach the table is no success: they would be gone at the
// next load.
TEST_F(VCardFileTest, ATableThatCannotBeWrittenFailsTheImport) {
  const std::string not_a_table = dir_.File("notes.DBF");
  WriteFileBytes(not_a_table, "the user's own notes");
  ContactList list(not_a_table);
  EXPECT_EQ(ImportVCardFile(WriteFile("BEGIN:VCARD\r\nFN:A\r\nTEL;CELL:1\r\nEND:VCARD\r\n"), list,
                            local_),
            std::nullopt);
  EXPECT_EQ(ReadFileBytes(not_a_table), "the user's own notes");
}

TEST_F(VCardFileTest, ExportsTheCardOfATableContact) {
  const std::string file = dir_.File("dana.vcf");
  EXPECT_EQ(ExportVCardFile(file, *list_, 4, ui_), VCardExport::kWritten);
  EXPECT_EQ(ReadFileBytes(file), WriteVCard(ContactFromTable(*list_, 3, 4)));
  EXPECT_EQ(
      ReadFileBytes(file),
      "BEGIN:VCARD\r\nVERSION:1.0\r\nREV:\r\nFN:Dana\r\nTEL;CELL:0905000004\r\nEND:VCARD\r\n");

  EXPECT_EQ(ExportVCardFile(dir_.File("none.vcf"), *list_, 3, ui_), VCardExport::kNoContact);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("none.vcf")));
  EXPECT_TRUE(ui_.boxes.empty());

  EXPECT_EQ(ExportVCardFile(dir_.File("no/such/folder/x.vcf"), *list_, 4, ui_),
            VCardExport::kCannotCreate);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text, "Súbor nie je možné vytvoriť"_cp);
}

// An exported card imported again is the same contact (under a new index).
TEST_F(VCardFileTest, AnExportedCardImportsAgain) {
  const std::string file = dir_.File("anna.vcf");
  ASSERT_EQ(ExportVCardFile(file, *list_, 1, ui_), VCardExport::kWritten);
  ASSERT_EQ(ImportVCardFile(file, *list_, local_), 1);
  ContactRecord copy = *list_->FindByIndex(3);
  ContactRecord anna = ContactFromTable(*list_, FindContactRecord(*list_, 1), 1);
  anna.index = 3;
  anna.birthday = "00000000";
  copy.record_number = anna.record_number;
  EXPECT_EQ(copy, anna);
}

}  // namespace
}  // namespace tavoli
