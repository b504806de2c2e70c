// Our contacts files in other programs' readers: the table in Debian's dbfread, the exported
// cards in Debian's vobject. A test is skipped only when the module is not installed.
#include <gtest/gtest.h>

#include "data/contacts/contact_list.h"
#include "data/contact_test_util.h"
#include "data/vcard_file.h"
#include "support/run_program.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using contacttest::Contact;
using testing::HasPythonModule;
using testing::Python;
using testing::RunProgram;

// The fields, then one line per record (deleted-by-us records included), as dbfread reads
// the table with code page 852 for the texts.
constexpr const char* kDbfreadDump = R"(
import sys, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp852', load=True)
for f in t.fields:
    print(f.name, f.type, f.length, f.decimal_count)
for r in t.records:
    print('|'.join('' if v is None else str(v) for v in r.values()))
)";

class ContactTableInterop : public contacttest::TableTest {};

TEST_F(ContactTableInterop, DbfreadReadsOurFieldsAndLetters) {
  if (!HasPythonModule("dbfread")) GTEST_SKIP() << "python3-dbfread is not installed";
  ContactRecord jana = Contact(1, "Jana Nováková"_cp, "+421905123456");
  jana.name = "Nováková;Jana"_cp;
  jana.address = ";;Hlavná 1;Nitra;;94901;Slovensko"_cp;
  jana.company = "Žltá ľalia, s.r.o."_cp;
  jana.category = "VIP";
  jana.birthday = "19800315";
  jana.revision = "20240517T093005";
  SaveAsEarlierRun({jana, Contact(12, "Ďuro Čierny"_cp, "0905111222")});
  ContactList list(path());
  ASSERT_TRUE(LoadContacts(list));
  ASSERT_TRUE(DeleteContact(list, 12));

  const auto run = RunProgram({Python(), "-c", kDbfreadDump, path()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "INDEX N 8 0\n"
            "REV C 15 0\n"
            "DISP C 64 0\n"
            "NAME C 64 0\n"
            "ADDRESS C 128 0\n"
            "COMPANY C 64 0\n"
            "TEL_HOME C 32 0\n"
            "TEL_WORK C 32 0\n"
            "TEL_CEL C 32 0\n"
            "TEL_FAX C 32 0\n"
            "EMAIL C 64 0\n"
            "URL C 64 0\n"
            "CATEGORIE C 16 0\n"
            "BDAY C 8 0\n"
            "1|20240517T093005|Jana Nováková|Nováková;Jana|;;Hlavná 1;Nitra;;94901;Slovensko|"
            "Žltá ľalia, s.r.o.|||+421905123456||||VIP|19800315\n"
            "||Ďuro Čierny||||||0905111222|||||\n");
}

// Every property of an exported card as vobject reads it; the file is cp1250, as we write it.
constexpr const char* kVobjectDump = R"(
import sys, vobject
card = vobject.readOne(open(sys.argv[1], 'rb').read().decode('cp1250'))
for line in card.getChildren():
    value = line.value
    if line.name == 'N':
        value = [value.family, value.given]
    elif line.name == 'ADR':
        value = [value.box, value.extended, value.street, value.city, value.region, value.code,
                 value.country]
    print(line.name, ';'.join(line.singletonparams), value)
)";

TEST_F(ContactTableInterop, VobjectReadsOurExportedCard) {
  if (!HasPythonModule("vobject")) GTEST_SKIP() << "python3-vobject is not installed";
  ContactRecord jana = Contact(3, "Jana Nováková"_cp, "+421905123456");
  jana.revision = "20240517T093005";
  jana.category = "VIP";
  jana.name = "Nováková;Jana"_cp;
  jana.address = ";;Hlavná 1;Nitra;;94901;Slovensko"_cp;
  jana.company = "Žltá ľalia = kvety"_cp;
  jana.tel_home = "037111222";
  jana.tel_work = "037333444";
  jana.tel_fax = "037555666";
  jana.email = "jana@example.sk";
  jana.url = "http://example.sk/?a=b";
  jana.birthday = "19800315";
  SaveAsEarlierRun({jana});
  ContactList list(path());
  contacttest::RecordingUi ui;
  const std::string file = dir_.File("jana.vcf");
  ASSERT_EQ(ExportVCardFile(file, list, 3, ui), VCardExport::kWritten);

  const auto run = RunProgram({Python(), "-c", kVobjectDump, file});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "VERSION  1.0\n"
            "REV  20240517T093005\n"
            "CATEGORIES  ['VIP']\n"
            "N  ['Nováková', 'Jana']\n"
            "FN  Jana Nováková\n"
            "ADR  ['', '', 'Hlavná 1', 'Nitra', '', '94901', 'Slovensko']\n"
            "ORG  ['Žltá ľalia = kvety']\n"
            "TEL HOME 037111222\n"
            "TEL WORK 037333444\n"
            "TEL CELL +421905123456\n"
            "TEL FAX 037555666\n"
            "EMAIL INTERNET jana@example.sk\n"
            "URL  http://example.sk/?a=b\n"
            "BDAY  19800315\n");
}

}  // namespace
}  // namespace tavoli
