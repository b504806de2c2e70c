// tavolictl over the contacts table and the phone's cards: contacts made on the PC survive a
// read of the address book, and a table that cannot be written says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ctl_over_simulated_phone.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

using testing::RunResult;

using Ctl = testing::CtlOverSimulatedPhone;

constexpr const char* kTwoCards =
    "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Eva Nova\r\nTEL;CELL:0905000004\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Igor Novy\r\nTEL;CELL:0905000005\r\nEND:VCARD\r\n";

TEST(ContactsKept, AReadOfThePhonesCardsKeepsTheContactsImportedOnThePc) {
  Ctl ctl;
  ASSERT_EQ(ctl.Run({"phonebook", "read", "AD"}).status, 0);
  const std::string cards = ctl.dir.File("in.vcf");
  testing::WriteFileBytes(cards, kTwoCards);
  const RunResult import = ctl.Run({"contacts", "import", cards});
  ASSERT_EQ(import.status, 0) << import.err;
  EXPECT_EQ(import.out, "{\"imported\":2,\"indexes\":[4,5],\"skipped\":[]}\n");

  // Twice: the marks hold across runs until the cards are sent.
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("read " + std::to_string(run));
    const RunResult read = ctl.Run({"phonebook", "read", "AD"});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_NE(read.err.find("Kontakty len v PC ponechané: 2"), std::string::npos) << read.err;
    EXPECT_NE(read.out.find("\"AD\",4,\"Eva Nova\""), std::string::npos) << read.out;
    EXPECT_NE(read.out.find("\"AD\",5,\"Igor Novy\""), std::string::npos) << read.out;
    EXPECT_NE(read.out.find("\"AD\",1,"), std::string::npos) << "the phone's cards came in";
  }

  // Sent, they are the phone's too; the next read keeps nothing of its own.
  const std::string empty = ctl.dir.File("empty.csv");
  testing::WriteFileBytes(empty, "");
  ASSERT_EQ(ctl.Run({"phonebook", "write", empty, "AD"}).status, 0);
  const RunResult after = ctl.Run({"phonebook", "read", "AD"});
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_EQ(after.err.find("ponechané"), std::string::npos) << after.err;
  EXPECT_NE(after.out.find("\"AD\",5,\"Igor Novy\""), std::string::npos) << "now on the phone";
  ASSERT_EQ(ctl.phone.Stop(), 0);
}

TEST(ContactsKept, ATableThatCannotBeWrittenSaysWhichFile) {
  Ctl ctl;
  ASSERT_EQ(ctl.Run({"phonebook", "read", "AD"}).status, 0);
  const std::string table = ctl.Table();
  ASSERT_FALSE(table.empty());
  // The new table is written beside the old one first; a folder in its place stops that.
  std::filesystem::create_directory(table + ".new");
  testing::WriteFileBytes(table + ".new/keep", "not empty, so nothing removes the folder");
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"contacts", "read"},
        std::vector<std::string>{"phonebook", "read", "AD"}}) {
    SCOPED_TRACE(command[0] + " " + command[1]);
    const RunResult run = ctl.Run(command);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Súbor nie je možné vytvoriť: " + table), std::string::npos) << run.err;
  }
  ASSERT_EQ(ctl.phone.Stop(), 0);
}

}  // namespace
}  // namespace tavoli
