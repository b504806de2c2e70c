// The phonebook commands: the answers read from raw reply lines, the AT+CPBW lines built, and
// the single commands on a scripted phone.
#include "services/phonebook/phonebook_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link/phone_link.h"
#include "support/recording_user_interface.h"
#include "support/scripted_port.h"
#include "support/simulated_phone_rig.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using Strings = std::vector<std::string>;

TEST(ParseEntryLine, ReadsIndexNumberTypeAndNameOfTheAnswer) {
  struct Case {
    const char* name;
    std::string line;
    bool entry;
    int index = 0;
    std::string number;
    int type = 0;
    std::string text;
    bool vip = false;
  };
  const Case cases[] = {
      {"plain", "7,\"+421905123456\",145,\"Jano\"", true, 7, "+421905123456", 145, "Jano"},
      {"VIP mark", "1,\"0905\",129,\"Jano!\"", true, 1, "0905", 129, "Jano", true},
      {"blanks before the mark stay, after it go", "1,\"0905\",129,\"Jano !  \"", true, 1, "0905",
       129, "Jano ", true},
      {"GSM 0x7B is ä", "2,\"0905\",129,\"M{siar\"", true, 2, "0905", 129,
       std::string("Mäsiar"_cp)},
      {"escapes", "3,\"0905\",129,\"Bar \\22U\\22 \\00\"", true, 3, "0905", 129, "Bar \"U\" @"},
      {"a comma inside the quotes", "4,\"0905\",129,\"Novak, Jan\"", true, 4, "0905", 129,
       "Novak, Jan"},
      {"no name", "5,\"0905\",129", true, 5, "0905", 129, ""},
      {"an empty number", "6,\"\",129,\"Nikto\"", false},
      {"an empty position answers OK", "OK", false},
      {"an error", "+CME ERROR: invalid index", false},
      {"nothing (a time-out)", "", false},
      // Captured from phones of the C35i class.
      {"captured AT+CPBR=7", "7,\"+421905123456\",145,\"Jano\"", true, 7, "+421905123456", 145,
       "Jano"},
      {"captured name with an escaped quote and @", "9,\"0905123456\",129,\"\\22Jo\\22\\00\"", true,
       9, "0905123456", 129, "\"Jo\"@"},
      {"captured empty position", "OK", false},
      {"captured refusal in words", "+CME ERROR: not found", false},
  };
  for (const Case& c : cases) {
    const std::optional<PhoneBookEntry> e = ParseEntryLine(c.line, kStorageSM);
    ASSERT_EQ(e.has_value(), c.entry) << "row: " << c.name;
    if (!e) continue;
    EXPECT_EQ(e->index, c.index) << "row: " << c.name;
    EXPECT_EQ(e->number, c.number) << "row: " << c.name;
    EXPECT_EQ(e->number_type, c.type) << "row: " << c.name;
    EXPECT_EQ(e->name, c.text) << "row: " << c.name;
    EXPECT_EQ(e->vip, c.vip) << "row: " << c.name;
    EXPECT_EQ(e->storage, kStorageSM) << "row: " << c.name;
    EXPECT_FALSE(e->changed) << "row: " << c.name;
  }
}

TEST(ParseStorageStatus, TakesTheFirstCodeAndTheTwoCounts) {
  struct Case {
    const char* answer;
    int storage, used, total;
  };
  const Case cases[] = {
      {"\"SM\",3,250", kStorageSM, 3, 250},
      {"\"ME\",4,100", kStorageME, 4, 100},
      {"\"MC\",0,10", kStorageMC, 0, 10},
      {"\"SM\",12,250", kStorageSM, 12, 250},  // captured AT+CPBS?
      {"ERROR", 99, 9, 9},                     // names no code: left as it was
      {"", 99, 9, 9},
  };
  for (const Case& c : cases) {
    StorageStatus status{99, 9, 9};
    ParseStorageStatus(c.answer, status);
    EXPECT_EQ(status.storage, c.storage) << "row: " << c.answer;
    EXPECT_EQ(status.used, c.used) << "row: " << c.answer;
    EXPECT_EQ(status.total, c.total) << "row: " << c.answer;
  }
}

TEST(ParseWriteLimits, ReadsTheFourFieldsOfTheTestAnswer) {
  struct Case {
    const char* line;
    std::optional<PhonebookWriteLimits> limits;
  } cases[] = {
      {"(1-250),20,(129,145),14", PhonebookWriteLimits{1, 250, 20, 14}},
      {"(1-100),40,(128-255),16", PhonebookWriteLimits{1, 100, 40, 16}},
      {"(1-10),20,145,18", PhonebookWriteLimits{1, 10, 20, 18}},
      {"(1-250), 20, (129,145), 14", PhonebookWriteLimits{1, 250, 20, 14}},
      {"(1-250),20,(129,145)", std::nullopt},
      {"(1-250),20", std::nullopt},
      {"1-250,20,(129,145),14", std::nullopt},
      {"(250-1),20,(129,145),14", std::nullopt},
      {"", std::nullopt},
      {"(1-250),x,(129,145),14", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<PhonebookWriteLimits> got = ParseWriteLimits(c.line);
    ASSERT_EQ(got.has_value(), c.limits.has_value());
    if (!got) continue;
    EXPECT_EQ(got->lowest_index, c.limits->lowest_index);
    EXPECT_EQ(got->highest_index, c.limits->highest_index);
    EXPECT_EQ(got->number_length, c.limits->number_length);
    EXPECT_EQ(got->name_length, c.limits->name_length);
  }
}

TEST(WriteEntryCommand, QuotesNumberAndGsmNameAndLeavesTheTypeEmpty) {
  struct Case {
    const char* name;
    PhoneBookEntry entry;
    std::optional<std::string> line;
  };
  const Case cases[] = {
      {"plain",
       {.index = 7, .number = "+421905123456", .name = "Jano"},
       "AT+CPBW=7,\"+421905123456\",,\"Jano\""},
      {"VIP",
       {.vip = true, .index = 1, .number = "0905", .name = "Jano"},
       "AT+CPBW=1,\"0905\",,\"Jano!\""},
      {"ä becomes GSM 0x7B, č the phone lacks",
       {.index = 2, .number = "0905", .name = std::string("Mäčka"_cp)},
       "AT+CPBW=2,\"0905\",,\"M{?ka\""},
      {"@ is GSM 0x00",
       {.index = 3, .number = "0905", .name = "a@b"},
       "AT+CPBW=3,\"0905\",,\"a\\00b\""},
      {"a quote cannot end the name",
       {.index = 4, .number = "0905", .name = "Bar \"U\""},
       "AT+CPBW=4,\"0905\",,\"Bar \\22U\\22\""},
      {"a second command stays inside the quotes",
       {.index = 5, .number = "0905", .name = "x\";+CPBW=1;\""},
       "AT+CPBW=5,\"0905\",,\"x\\22;+CPBW=1;\\22\""},
      {"nor can one in the number",
       {.index = 6, .number = "0905\";+CPBW=1", .name = "x"},
       "AT+CPBW=6,\"0905\\22;+CPBW=1\",,\"x\""},
      {"brackets and braces the default alphabet lacks at their codes become ?",
       {.index = 9, .number = "0905", .name = "Brk [x] {y} \\^|~"},
       "AT+CPBW=9,\"0905\",,\"Brk ?x? ?y? ????\""},
      {"control characters and ESC become ? too",
       {.index = 10,
        .number = "0905",
        .name = "a\tb\nc\x1B"
                "d\x7F"},
       "AT+CPBW=10,\"0905\",,\"a?b?c?d?\""},
      {"too long for the line",
       {.index = 8, .number = std::string(240, '1'), .name = "x"},
       std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteEntryCommand(c.entry), c.line) << "row: " << c.name;
  }
}

// The engine over a scripted phone that has answered the probe.
class PhonebookCommandsOnScript : public ::testing::Test {
 protected:
  PhonebookCommandsOnScript() : port_(clock_), ui_(port_), link_(port_, clock_, ui_) {
    link_.Open("/dev/scripted", 19200);
    link_.SetPhoneFound(true);
  }

  testing::FakeClock clock_;
  testing::ScriptedPort port_;
  testing::RecordingUserInterface ui_;
  PhoneLink link_;
  PhoneBookState state_;
};

TEST_F(PhonebookCommandsOnScript, ARefusedWriteShowsNameAndIndexOnly) {
  port_.Answer("AT+CPBW=12,\"0905\",,\"Jano\"", {{0, "\r\n+CME ERROR: memory full\r\n"}});
  EXPECT_FALSE(WriteEntry(link_, {.index = 12, .number = "0905", .name = "Jano"}));
  EXPECT_EQ(ui_.ErrorTexts(), Strings{std::string("Nie je možné zapísať položku: Jano/12"_cp)})
      << "no engine box beside it";
  EXPECT_TRUE(link_.ReinitPending());

  ui_.boxes.clear();
  EXPECT_FALSE(WriteEntry(link_, {.index = 9, .number = std::string(250, '1'), .name = "X"}));
  EXPECT_EQ(port_.lines.size(), 1u) << "a line too long is not sent cut";
  EXPECT_EQ(ui_.ErrorTexts(), Strings{std::string("Nie je možné zapísať položku: X/9"_cp)});
}

TEST_F(PhonebookCommandsOnScript, SelectingRemembersTheCodeOnlyWhenThePhoneTookIt) {
  port_.AnswerOk("AT+CPBS=\"ME\"");
  port_.Answer("AT+CPBS=\"FD\"", {{0, "\r\n+CME ERROR: operation not supported\r\n"}});
  EXPECT_TRUE(SelectStorage(link_, state_, kStorageME));
  EXPECT_EQ(state_.current_storage_code(), "ME");
  EXPECT_FALSE(SelectStorage(link_, state_, kStorageFD));
  EXPECT_EQ(state_.current_storage_code(), "ME");
  EXPECT_FALSE(SelectStorage(link_, state_, 9));
  EXPECT_EQ(port_.lines, (Strings{"AT+CPBS=\"ME\"", "AT+CPBS=\"FD\""}));
}

TEST_F(PhonebookCommandsOnScript, ARefusedStorageQueryNamesNoStorage) {
  port_.Answer("AT+CPBS?", {{0, "\r\n+CME ERROR: SIM busy\r\n"}}, 1);
  port_.AnswerOk("AT+CPBS?", "+CPBS: \"ME\",4,100");
  EXPECT_EQ(QueryStorage(link_).storage, -1) << "not the storage ME its text holds";
  const StorageStatus status = QueryStorage(link_);
  EXPECT_EQ(status.storage, kStorageME);
  EXPECT_EQ(status.used, 4);
  EXPECT_EQ(status.total, 100);
}

TEST(QuerySupportedStorages, AddsTheContactsWhenThePhoneKeepsVCards) {
  phonesim::Scenario no_cards = phonesim::DefaultScenario();
  no_cards.phone.objects.kinds.pop_back();  // ("vcf",(1-200))
  struct Case {
    const char* name;
    phonesim::Scenario scenario;
    StorageSet set;
  };
  const StorageSet phone_set = StorageBit(kStorageFD) | StorageBit(kStorageSM) |
                               StorageBit(kStorageON) | StorageBit(kStorageME) |
                               StorageBit(kStorageDC) | StorageBit(kStorageLD) |
                               StorageBit(kStorageMC) | StorageBit(kStorageRC);
  const Case cases[] = {
      {"default", phonesim::DefaultScenario(), phone_set | StorageBit(kStorageAD)},
      {"no vCards", no_cards, phone_set},
      {"no maker's commands", *phonesim::NamedScenario("no-extended"), phone_set},
  };
  for (const Case& c : cases) {
    testing::SimulatedPhoneRig rig(c.scenario);
    ASSERT_TRUE(rig.Connect()) << "row: " << c.name;
    PhoneBookState state;
    BinaryObjectCaps caps;
    EXPECT_EQ(QuerySupportedStorages(rig.context.link, state, caps), c.set) << "row: " << c.name;
    EXPECT_EQ(state.supported_storages(), c.set) << "row: " << c.name;
  }
}

}  // namespace
}  // namespace tavoli
