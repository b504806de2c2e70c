// tavolictl phonebook and object over a real pty, with the simulated phone as a separate
// program: the lines printed, a sending read back, access codes from standard input, and
// objects through files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ctl_over_simulated_phone.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

using testing::RunResult;

using Ctl = testing::CtlOverSimulatedPhone;

constexpr const char* kSim =
    "\"SM\",1,\"Jano\",\"'+421905123456\",\"!\",145\n"
    "\"SM\",7,\"Mäsiar Peter\",\"'0905111222\",\" \",129\n"
    "\"SM\",9,\"Zuzka\",\"'+421244556677\",\" \",145\n";

TEST(PhonebookCommand, ReadPrintsTheLocalListLinesInListOrder) {
  Ctl ctl;
  const RunResult sm = ctl.Run({"phonebook", "read", "SM"});
  EXPECT_EQ(sm.status, 0) << sm.err;
  EXPECT_EQ(sm.out, kSim);
  EXPECT_NE(sm.err.find("SM 2/3"), std::string::npos) << "progress on stderr";

  const RunResult raw = ctl.Run({"--cp1250", "phonebook", "read", "sm", "mc"});
  EXPECT_EQ(raw.status, 0) << raw.err;
  EXPECT_EQ(raw.out,
            "\"SM\",1,\"Jano\",\"'+421905123456\",\"!\",145\r\n"
            "\"SM\",7,\"M\xE4siar Peter\",\"'0905111222\",\" \",129\r\n"
            "\"SM\",9,\"Zuzka\",\"'+421244556677\",\" \",145\r\n"
            "\"MC\",1,\"+421903555666\",\"'+421903555666\",\" \",145\r\n"
            "\"MC\",2,\"Jano\",\"'+421905123456\",\" \",145\r\n")
      << "the list file's own bytes; a call without a name shows its number";

  const RunResult wrong = ctl.Run({"phonebook", "read", "XY"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_TRUE(wrong.out.empty());
  ASSERT_EQ(ctl.phone.Stop(), 0);
}

TEST(PhonebookCommand, WriteSendsEveryEntryWithinTheRangeAndReadsBack) {
  Ctl ctl;
  const std::string file = ctl.dir.File("sm.csv");
  testing::WriteFileBytes(file,
                          "\"SM\",2,\"Mäsiar Peter\",\"'0905111222\",\" \",129\n"
                          "\"SM\",3,\"Nová \"\"Bar\"\"\",\"'0905000333\",\"!\",129\n"
                          "\"SM\",8,\"Mimo\",\"'0905000888\",\" \",129\n");
  const RunResult write = ctl.Run({"phonebook", "write", file, "SM", "--range", "1-7"});
  EXPECT_EQ(write.status, 0) << write.err;
  EXPECT_NE(write.err.find("SM 250/250-2"), std::string::npos) << write.err.substr(0, 200);
  const RunResult back = ctl.Run({"phonebook", "read", "SM"});
  EXPECT_EQ(back.out,
            "\"SM\",2,\"Mäsiar Peter\",\"'0905111222\",\" \",129\n"
            "\"SM\",3,\"Nová \"\"Bar\"\"\",\"'0905000333\",\"!\",129\n"
            "\"SM\",9,\"Zuzka\",\"'+421244556677\",\" \",145\n")
      << "1 and 7 deleted, 8 outside the range left out, 9 beyond it kept";
  ASSERT_EQ(ctl.phone.Stop(), 0);
}

TEST(PhonebookCommand, FixedDiallingNumbersTakeThePin2FromStandardInput) {
  Ctl ctl;
  const std::string file = ctl.dir.File("fd.csv");
  testing::WriteFileBytes(file, "\"FD\",1,\"Lekar\",\"'0905123456\",\" \",129\n");
  const RunResult cancelled = ctl.Run({"phonebook", "write", file, "FD"}, "");
  EXPECT_EQ(cancelled.status, 1);
  EXPECT_NE(cancelled.err.find("SIM PIN2"), std::string::npos) << cancelled.err;
  const RunResult sent = ctl.Run({"phonebook", "write", file, "FD"}, "4321\n");
  EXPECT_EQ(sent.status, 0) << sent.err;
  EXPECT_EQ(sent.err.find("4321"), std::string::npos) << "the code is never shown";
  EXPECT_EQ(ctl.Run({"phonebook", "read", "FD"}).out,
            "\"FD\",1,\"Lekar\",\"'0905123456\",\" \",129\n");
  ASSERT_EQ(ctl.phone.Stop(), 0);
}

TEST(ObjectCommand, ObjectsGoThroughFilesWhole) {
  Ctl ctl;
  const std::string logo = ctl.dir.File("logo.bmp");
  EXPECT_EQ(ctl.Run({"object", "read", "bmp", "0", logo}).status, 0);
  const std::string bytes = testing::ReadFileBytes(logo);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(bytes.size(), 398u);

  EXPECT_EQ(ctl.Run({"object", "write", "mid", "7", logo}).status, 0);
  EXPECT_EQ(ctl.Run({"object", "read", "mid", "7"}).out, bytes) << "to stdout";
  EXPECT_EQ(ctl.Run({"object", "read", "mid", "7", "-"}).out, bytes) << "- is stdout";
  EXPECT_FALSE(std::filesystem::exists("-")) << "no file named -";
  EXPECT_EQ(ctl.Run({"object", "erase", "mid", "7"}).status, 0);
  const RunResult empty_slot = ctl.Run({"object", "read", "mid", "7"});
  EXPECT_EQ(empty_slot.out, "");
  EXPECT_EQ(empty_slot.status, 1) << "an empty slot is no object";
  EXPECT_NE(empty_slot.err.find("Na pozícii mid 7 nie je žiadny objekt"), std::string::npos)
      << empty_slot.err;
  const std::string not_made = ctl.dir.File("empty-slot.mid");
  EXPECT_EQ(ctl.Run({"object", "read", "mid", "7", not_made}).status, 1);
  EXPECT_FALSE(std::filesystem::exists(not_made)) << "no 0-byte file";

  const std::string empty = ctl.dir.File("empty");
  testing::WriteFileBytes(empty, "");
  EXPECT_EQ(ctl.Run({"object", "write", "bmp", "0", empty}).status, 1) << "an empty file";
  EXPECT_EQ(ctl.Run({"object", "read", "bmp", "0"}).out, bytes) << "did not erase the logo";
  EXPECT_EQ(ctl.Run({"object", "read", "gif", "0"}).status, 2);
  ASSERT_EQ(ctl.phone.Stop(), 0);
}

TEST(ContactsAndCalendarCommands, MoveTheCardsAndPrintTheOrganiser) {
  Ctl ctl;
  // Storage AD is the phone's cards, read through the contacts table.
  const RunResult ad = ctl.Run({"phonebook", "read", "AD"});
  EXPECT_EQ(ad.status, 0) << ad.err;
  EXPECT_EQ(ad.out,
            "\"AD\",1,\"Ján Novák\",\"'+421905123456\",\" \",0\n"
            "\"AD\",2,\"Kovac Peter\",\"'0905111222\",\" \",0\n"
            "\"AD\",3,\"Štefániková Mária\",\"'+421911222333\",\" \",0\n")
      << "the display name, else the name's components; the mobile number";
  const std::string fax_card = ctl.dir.File("maria.vcf");
  EXPECT_EQ(ctl.Run({"contacts", "export", "3", fax_card}).status, 0) << "the table has the cards";
  EXPECT_NE(testing::ReadFileBytes(fax_card).find("TEL;FAX:+421233445566\r\n"), std::string::npos);
  const RunResult read = ctl.Run({"contacts", "read"});
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(read.out.rfind("{\"cards\":3,\"positions\":200,\"complete\":true,", 0), 0u) << read.out;
  const std::string card = ctl.dir.File("jan.vcf");
  EXPECT_EQ(ctl.Run({"contacts", "export", "1", card}).status, 0);
  EXPECT_NE(testing::ReadFileBytes(card).find("TEL;CELL:+421905123456"), std::string::npos);
  const RunResult import = ctl.Run({"contacts", "import", card});
  EXPECT_EQ(import.status, 0) << import.err;
  EXPECT_EQ(import.out, "{\"imported\":1,\"indexes\":[4],\"skipped\":[]}\n");
  // The phone's card 2 has no display name (FN): the import skips it, as the main window's does.
  const std::string no_name = ctl.dir.File("kovac.vcf");
  EXPECT_EQ(ctl.Run({"contacts", "export", "2", no_name}).status, 0);
  const RunResult skipped = ctl.Run({"contacts", "import", no_name});
  EXPECT_EQ(skipped.status, 1);
  EXPECT_EQ(skipped.out,
            "{\"imported\":0,\"indexes\":[],\"skipped\":[{\"line\":1,\"reason\":\"vizitka nemá "
            "zobrazované meno (FN)\"}]}\n");
  EXPECT_EQ(ctl.Run({"contacts", "import", card}).out,
            "{\"imported\":1,\"indexes\":[5],\"skipped\":[]}\n")
      << "the next free index";
  EXPECT_EQ(ctl.Run({"contacts", "export", "9", card}).status, 1) << "no contact 9";

  const RunResult calendar = ctl.Run({"calendar", "read"});
  EXPECT_EQ(calendar.status, 0) << calendar.err;
  EXPECT_EQ(std::count(calendar.out.begin(), calendar.out.end(), '\n'), 6);
  EXPECT_NE(calendar.out.find("1,\"Stretnutia\",\"Týždenne  (pondelok)\",\"15.3.2004 9:00:00\","
                              "\"Alarm\",\"Porada v kancelárii\"\n"),
            std::string::npos)
      << calendar.out;
  ASSERT_EQ(ctl.phone.Stop(), 0);
}

}  // namespace
}  // namespace tavoli
