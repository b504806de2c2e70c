// Reading and writing whole storages through the simulated phone, counting the commands, and
// the two mends: a reading cut short and the index range both limit what a sending deletes.
#include "services/phonebook/phonebook_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "services/phonebook/phonebook_commands.h"
#include "support/sim_phonebook_scenario.h"
#include "support/simulated_phone_rig.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using Strings = std::vector<std::string>;

using testing::WithSim;

PhoneBookEntry SimEntry(int index, std::string name = {}) {
  PhoneBookEntry e;
  e.index = static_cast<std::int16_t>(index);
  e.number = "09050000" + std::to_string(index);
  e.number_type = 129;
  e.name = name.empty() ? "Meno" + std::to_string(index) : std::move(name);
  e.storage = kStorageSM;
  return e;
}

std::vector<int> Indexes(const PhoneBookList& list, int storage) {
  std::vector<int> out;
  for (const PhoneBookEntry& e : list) {
    if (e.storage == storage) out.push_back(e.index);
  }
  std::sort(out.begin(), out.end());
  return out;
}

class StorageRoads : public ::testing::Test {
 protected:
  void Start(phonesim::Scenario scenario = phonesim::DefaultScenario()) {
    rig_ = std::make_unique<testing::SimulatedPhoneRig>(std::move(scenario));
    ASSERT_TRUE(rig_->Connect());
  }
  PhonebookAccess Access() {
    return PhonebookAccess{rig_->context.connection, state_, caps_, nullptr};
  }
  // The AT+CPBW lines that wrote or deleted a position (not the AT+CPBW=? of the limits).
  int WritesAndDeletes() const { return rig_->Count("AT+CPBW=") - rig_->Count("AT+CPBW=?"); }
  // What the phone holds in `storage` now, read with a fresh state.
  PhoneBookList ReadBack(int storage) {
    PhoneBookState fresh;
    PhoneBookList list;
    ReadStorage(PhonebookAccess{rig_->context.connection, fresh, caps_, nullptr}, list, storage);
    return list;
  }

  std::unique_ptr<testing::SimulatedPhoneRig> rig_;
  PhoneBookState state_;
  BinaryObjectCaps caps_;
};

TEST_F(StorageRoads, ReadingStopsWhenEveryUsedPositionIsFound) {
  Start();
  PhoneBookList list;
  ReadStorage(Access(), list, kStorageSM);
  EXPECT_EQ(rig_->Count("AT+CPBR="), 9) << "entries at 1, 7 and 9 of 250";
  EXPECT_EQ(rig_->Lines().front(), "AT+CPBS=\"SM\"");
  ASSERT_EQ(list.size(), 3u);
  const PhoneBookEntry& jano = list[list.Find(kStorageSM, 1)];
  EXPECT_EQ(jano.name, "Jano");
  EXPECT_TRUE(jano.vip);
  EXPECT_EQ(jano.number_type, 145);
  EXPECT_EQ(list[list.Find(kStorageSM, 7)].name, "Mäsiar Peter"_cp) << "GSM 0x7B is ä";
  EXPECT_EQ(state_[kStorageSM].used, 3);
  EXPECT_EQ(state_[kStorageSM].total, 250);
  EXPECT_TRUE(state_[kStorageSM].read);
  EXPECT_TRUE(state_[kStorageSM].read_to_end);
  EXPECT_EQ(rig_->ui.progress.front(), "SM 0/3");
  EXPECT_EQ(rig_->ui.progress.back(), "SM 2/3") << "shown before each position";
  EXPECT_TRUE(rig_->ui.boxes.empty());
}

TEST_F(StorageRoads, ReadingEndsAtTheTotalAndReadsEscapedNames) {
  Start();
  PhoneBookList list;
  ReadStorage(Access(), list, kStorageME);
  EXPECT_EQ(rig_->Count("AT+CPBR="), 6) << "entries at 1, 2, 5 and 6";
  EXPECT_EQ(list[list.Find(kStorageME, 2)].name, "Bar \"U Jana\"");
  EXPECT_EQ(list[list.Find(kStorageME, 6)].name, "Kino @ Mlyn");

  Start(WithSim({}, 10));
  PhoneBookList empty;
  ReadStorage(Access(), empty, kStorageSM);
  EXPECT_EQ(rig_->Count("AT+CPBR="), 1) << "used 0 is found after the first position";
  EXPECT_TRUE(state_[kStorageSM].read_to_end);
}

// How the reading of SM (entries at 1 to 5) is cut short, and how far it got.
struct CutShort {
  const char* name;
  phonesim::Scenario scenario;
  bool esc_after_second = false;
  int known_through;
  std::size_t entries;
};

std::vector<CutShort> CutShortCases() {
  // ATZ, the six commands of the initialisation, and AT+CPIN? (is a code awaited?)
  constexpr int kConnectLines = 8;
  constexpr int kBeforeReading = 2;  // AT+CPBS="SM", AT+CPBS?
  const std::vector<int> five = {1, 2, 3, 4, 5};
  phonesim::Scenario silent = WithSim(five);
  silent.faults.silent_after = kConnectLines + kBeforeReading + 2;
  phonesim::Scenario pulled = WithSim(five);
  pulled.faults.hangup = {.command = "+CPBR", .occurrence = 3, .after_bytes = 0};
  phonesim::Scenario refused = WithSim(five);
  refused.faults.errors.push_back({.nth = kConnectLines + kBeforeReading + 3, .cme = 14});
  return {
      {"Esc", WithSim(five), true, 2, 2},
      {"a time-out", silent, false, 2, 2},
      {"a lost device", pulled, false, 2, 2},
      // The reading goes on past a refused position, but what lies beyond is unsure.
      {"a refused position", refused, false, 2, 4},
  };
}

TEST_F(StorageRoads, ACutShortReadingRemembersWhereItStopped) {
  for (CutShort& c : CutShortCases()) {
    Start(c.scenario);
    state_ = PhoneBookState{};
    if (c.esc_after_second) rig_->EscAfter("AT+CPBR=", 2);
    PhoneBookList list;
    ReadStorage(Access(), list, kStorageSM);
    EXPECT_EQ(list.size(), c.entries) << "row: " << c.name;
    EXPECT_TRUE(state_[kStorageSM].read) << "row: " << c.name;
    EXPECT_FALSE(state_[kStorageSM].read_to_end) << "row: " << c.name;
    EXPECT_EQ(state_[kStorageSM].known_through, c.known_through) << "row: " << c.name;
  }
}

TEST_F(StorageRoads, AnEntryAFullListDropsLeavesItsPositionUnknown) {
  Start();
  PhoneBookList list;
  for (int i = 1; list.size() + 1 < PhoneBookList::kMaxEntries; ++i) {
    list.Insert({.index = static_cast<std::int16_t>(i % 30000), .number = "1", .storage = 2});
  }
  ReadStorage(Access(), list, kStorageSM);
  EXPECT_EQ(list.size(), PhoneBookList::kMaxEntries) << "Jano at 1 went in, 7 and 9 did not";
  EXPECT_FALSE(state_[kStorageSM].read_to_end);
  EXPECT_EQ(state_[kStorageSM].known_through, 6);
}

TEST_F(StorageRoads, SendingAfterACutShortReadingDeletesNothingItDidNotSee) {
  for (CutShort& c : CutShortCases()) {
    Start(c.scenario);
    state_ = PhoneBookState{};
    if (c.esc_after_second) rig_->EscAfter("AT+CPBR=", 2);
    PhoneBookList list;
    ReadStorage(Access(), list, kStorageSM);
    // The user edits entry 1 and sends only the changes, to a phone that answers again.
    list.Replace(list.Find(kStorageSM, 1), [&] {
      PhoneBookEntry e = list[list.Find(kStorageSM, 1)];
      e.name = "Zmenene";
      e.changed = true;
      return e;
    }());
    Start(WithSim({1, 2, 3, 4, 5}));
    EXPECT_TRUE(WriteStorage(Access(), &list, kStorageSM, true, IndexRange{})) << "row: " << c.name;
    EXPECT_EQ(rig_->Count("AT+CPBW=1,"), 1) << "row: " << c.name;
    EXPECT_EQ(WritesAndDeletes(), 1) << "row: " << c.name << ": no position deleted";
    const PhoneBookList back = ReadBack(kStorageSM);
    EXPECT_EQ(Indexes(back, kStorageSM), (std::vector<int>{1, 2, 3, 4, 5})) << "row: " << c.name;
  }
}

TEST_F(StorageRoads, OnlyChangedDeletesMissingPositionsUpToTheUsedCount) {
  struct Case {
    const char* name;
    std::vector<int> on_phone;
    bool deleted;
  };
  const Case cases[] = {
      {"used 4: position 5 is beyond", {1, 2, 3, 4}, false},
      {"used 6: position 5 is deleted", {1, 2, 3, 4, 5, 6}, true},
  };
  for (const Case& c : cases) {
    Start(WithSim(c.on_phone, 10));
    state_ = PhoneBookState{};
    state_.MarkFilled(kStorageSM);  // never read: the list was filled from elsewhere
    PhoneBookList list;
    for (int i : {1, 2, 3, 4, 6}) list.Insert(SimEntry(i));
    EXPECT_TRUE(WriteStorage(Access(), &list, kStorageSM, true, IndexRange{})) << "row: " << c.name;
    EXPECT_EQ(rig_->Count("AT+CPBW=5"), c.deleted ? 1 : 0) << "row: " << c.name;
    EXPECT_EQ(WritesAndDeletes(), c.deleted ? 1 : 0) << "row: " << c.name;
  }
}

TEST_F(StorageRoads, SendingAllWritesEveryEntryAndDeletesEveryOtherPosition) {
  Start(WithSim({1, 2, 3, 8}, 10));
  state_.MarkFilled(kStorageSM);  // the list is the storage as the user wants it
  PhoneBookList list;
  list.Insert(SimEntry(2, "Druhy"));
  list.Insert(SimEntry(5, "Piaty"));
  EXPECT_TRUE(WriteStorage(Access(), &list, kStorageSM, false, IndexRange{}));
  EXPECT_EQ(WritesAndDeletes(), 10);
  EXPECT_EQ(rig_->Count("AT+CPBW=2,"), 1);
  EXPECT_EQ(rig_->Count("AT+CPBW=10"), 1);
  EXPECT_EQ(state_[kStorageSM].used, 2) << "asked again after deleting";
  EXPECT_EQ(rig_->ui.progress.back(), "SM 10/10-2");
  const PhoneBookList back = ReadBack(kStorageSM);
  EXPECT_EQ(Indexes(back, kStorageSM), (std::vector<int>{2, 5}));
  EXPECT_EQ(back[back.Find(kStorageSM, 5)].name, "Piaty");
}

TEST_F(StorageRoads, TheIndexRangeLimitsDeletionsToo) {
  Start(WithSim({1, 2, 3, 4, 5}, 10));
  state_.MarkFilled(kStorageSM);
  PhoneBookList list;
  list.Insert(SimEntry(1, "Prvy"));
  list.Insert(SimEntry(9, "Mimo"));
  EXPECT_TRUE(WriteStorage(Access(), &list, kStorageSM, false, IndexRange{true, 1, 2}));
  EXPECT_EQ(rig_->Lines().size(), 6u) << "select, query, limits, write 1, delete 2, query";
  EXPECT_EQ(rig_->Count("AT+CPBW=1,"), 1);
  EXPECT_EQ(rig_->Count("AT+CPBW=2"), 1);
  EXPECT_EQ(Indexes(ReadBack(kStorageSM), kStorageSM), (std::vector<int>{1, 3, 4, 5}));
}

// A storage this run never read (with "NoLoadON" the own numbers are never read) holds
// positions the list knows nothing of: sending it writes, and deletes nothing.
TEST_F(StorageRoads, AStorageNeverReadIsSentWithoutDeletions) {
  for (const bool only_changed : {true, false}) {
    Start(WithSim({1, 2, 3, 4, 5, 6}, 10));
    state_ = PhoneBookState{};
    PhoneBookList list;
    PhoneBookEntry changed = SimEntry(2, "Zmeneny");
    changed.changed = true;
    list.Insert(changed);
    EXPECT_TRUE(WriteStorage(Access(), &list, kStorageSM, only_changed, IndexRange{}));
    EXPECT_EQ(rig_->Count("AT+CPBW=") - rig_->Count("AT+CPBW=?"), 1)
        << "only changed: " << only_changed << ": the one write, no deletion";
    EXPECT_EQ(rig_->Count("AT+CPBW=2,"), 1) << "only changed: " << only_changed;
    EXPECT_EQ(Indexes(ReadBack(kStorageSM), kStorageSM), (std::vector<int>{1, 2, 3, 4, 5, 6}))
        << "only changed: " << only_changed;
  }
}

TEST_F(StorageRoads, ARefusedWriteStopsTheSendingAndEscStopsTheLoop) {
  Start(WithSim({}, 10));
  PhoneBookList list;
  for (int i : {1, 2, 4}) list.Insert(SimEntry(i));
  list.Insert(SimEntry(3, "Meno, ktore je pridlhe"));  // the phone takes 14 characters
  EXPECT_FALSE(WriteStorage(Access(), &list, kStorageSM, false, IndexRange{}));
  EXPECT_EQ(WritesAndDeletes(), 3) << "1, 2 and the refused 3";
  EXPECT_EQ(rig_->ui.ErrorTexts(),
            Strings{std::string("Nie je možné zapísať položku: Meno, ktore je pridlhe/3"_cp)});
  // The stop was announced before the first entry went.
  ASSERT_FALSE(rig_->ui.boxes.empty());
  EXPECT_EQ(rig_->ui.boxes.front().text,
            std::string("SM 3 Meno, ktore je pridlhe: telefón neprijme meno dlhšie ako 14 znakov, "
                        "zápis sa pri ňom zastaví"_cp));

  Start(WithSim({}, 10));
  PhoneBookList short_list;
  for (int i = 1; i <= 4; ++i) short_list.Insert(SimEntry(i));
  rig_->EscAfter("AT+CPBW=", 3);  // the limits' AT+CPBW=? and two writes
  EXPECT_FALSE(WriteStorage(Access(), &short_list, kStorageSM, false, IndexRange{}))
      << "an interrupted sending is no success";
  EXPECT_EQ(WritesAndDeletes(), 2);
  EXPECT_EQ(rig_->ui.ErrorTexts(), Strings{"Break!"});
}

TEST_F(StorageRoads, AnUnknownStorageIsReportedAndNothingWritten) {
  phonesim::Scenario no_fd = phonesim::DefaultScenario();
  no_fd.phone.phonebooks.erase(no_fd.phone.phonebooks.begin());
  Start(no_fd);
  PhoneBookList list;
  list.Insert({.index = 1, .number = "158", .name = "Policia", .storage = kStorageFD});
  EXPECT_FALSE(WriteStorage(Access(), &list, kStorageFD, false, IndexRange{}))
      << "nothing was written, so the sending did not succeed";
  EXPECT_EQ(rig_->ui.ErrorTexts().back(), "Požadovaný zoznam nie je podporovaný"_cp);
  EXPECT_EQ(WritesAndDeletes(), 0);
}

// Every character the GSM alphabet and cp1250 share, VIP marks, quotes and commas.
PhoneBookList TwoHundredFiftyEntries() {
  const std::string letters = std::string("äéöüÄÖÜÉßÇáíóúôÔňŇ§@$_\",;.-'()+ "_cp) +
                              "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  PhoneBookList list;
  for (int i = 1; i <= 250; ++i) {
    PhoneBookEntry e;
    e.index = static_cast<std::int16_t>(i);
    e.storage = kStorageSM;
    e.vip = i % 7 == 0;
    e.number = (i % 3 == 0 ? "+4219" : "09") + std::to_string(10000000 + i * 37);
    e.number_type = e.number.front() == '+' ? 145 : 129;
    std::string name;
    for (int k = 0; k < 1 + i % 13; ++k) name.push_back(letters[(i * 5 + k * 11) % letters.size()]);
    while (!name.empty() && (name.back() == ' ' || name.back() == '!')) name.back() = 'x';
    e.name = name;
    list.Insert(e);
  }
  return list;
}

TEST_F(StorageRoads, TwoHundredFiftyEntriesGoAndComeBackWhole) {
  Start(WithSim({}, 250));
  PhoneBookList list = TwoHundredFiftyEntries();
  EXPECT_TRUE(WriteStorage(Access(), &list, kStorageSM, false, IndexRange{}));
  EXPECT_TRUE(rig_->ui.boxes.empty()) << rig_->ui.boxes.front().text;
  const PhoneBookList back = ReadBack(kStorageSM);
  ASSERT_EQ(back.size(), 250u);
  for (const PhoneBookEntry& e : list) {
    const std::size_t at = back.Find(kStorageSM, e.index);
    ASSERT_NE(at, PhoneBookList::kNotFound) << e.index;
    EXPECT_EQ(back[at], e) << "index " << e.index << " name " << Cp1250ToUtf8(e.name);
  }
}

TEST_F(StorageRoads, SingleEntriesOfTheItemDialogs) {
  Start();
  EXPECT_TRUE(WriteEntryChecked(Access(), SimEntry(20, "Novy")));
  EXPECT_TRUE(DeleteEntryAt(Access(), kStorageSM, 7));
  EXPECT_FALSE(DeleteEntryAt(Access(), kStorageSM, 251)) << "beyond the total: nothing sent";
  EXPECT_EQ(rig_->Count("AT+CPBW=251"), 0);
  EXPECT_FALSE(DeleteEntryAt(Access(), kStorageAD, 1)) << "no contacts here";
  EXPECT_EQ(Indexes(ReadBack(kStorageSM), kStorageSM), (std::vector<int>{1, 9, 20}));
}

}  // namespace
}  // namespace tavoli
