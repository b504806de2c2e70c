// The roads of the phonebook views and of the sending command, through the simulated phone.
#include "session/phonebook_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/simulated_phone_rig.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using Strings = std::vector<std::string>;
using BusyBox = UserInterface::BusyBox;

// The storages selected, in order, by the lines written.
Strings Selected(const Strings& lines) {
  Strings codes;
  // The match includes the opening quote, so the questions AT+CPBS=? and AT+CPBS? are not counted
  // as selections. The prefix is nine characters long, so the two characters from position 9 are
  // the code: AT+CPBS="SM" gives SM.
  for (const std::string& line : lines) {
    if (line.rfind("AT+CPBS=\"", 0) == 0) codes.push_back(line.substr(9, 2));
  }
  return codes;
}

// Keeps the order of the list and does not sort, so an expected vector such as {1, 7, 9} also
// checks the order of the entries within the storage.
std::vector<int> Indexes(const PhoneBookList& list, int storage) {
  std::vector<int> out;
  for (const PhoneBookEntry& e : list) {
    if (e.storage == storage) out.push_back(e.index);
  }
  return out;
}

TEST(PhoneListView, ConnectsOnDemandAndReadsItsStoragesOnce) {
  struct Case {
    const char* name;
    bool no_load_on, no_load_fd;
    Strings selected;
  };
  // A switched-off storage only drops out of the sequence; the others keep their relative order.
  // The NoLoadFD row therefore goes from ME straight to SM.
  const Case cases[] = {
      {"default", false, false, {"ON", "ME", "FD", "SM"}},
      {"NoLoadFD", false, true, {"ON", "ME", "SM"}},
      {"NoLoadON", true, false, {"ME", "FD", "SM"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own phone and context, because the view reads only once per session. The
    // settings must be in place before the first read.
    testing::SimulatedPhoneRig rig;
    rig.context.settings.no_load_on = c.no_load_on;
    rig.context.settings.no_load_fd = c.no_load_fd;
    EXPECT_TRUE(ReadPhoneListView(rig.context, nullptr)) << "row: " << c.name;
    EXPECT_TRUE(rig.context.connection.Connected()) << "row: " << c.name;
    EXPECT_EQ(Selected(rig.Lines()), c.selected) << "row: " << c.name;
    EXPECT_EQ(rig.Count("AT+CPBS=?"), 1) << "row: " << c.name;
    EXPECT_EQ(rig.Count("AT^SBNR=?"), 1) << "row: " << c.name;
    // One busy box per storage read, AD included (no contacts here: nothing to read).
    EXPECT_EQ(
        std::count_if(rig.ui.busy.begin(), rig.ui.busy.end(),
                      [](const auto& b) { return b.shown && b.box == BusyBox::kCommunication; }),
        static_cast<long>(c.selected.size()) + 1)
        << "row: " << c.name;
    // ASSERT rather than EXPECT: the next line dereferences the optional, which must not happen
    // when it is empty.
    ASSERT_TRUE(rig.context.session.phone_list().has_value()) << "row: " << c.name;
    EXPECT_EQ(Indexes(*rig.context.session.phone_list(), kStorageSM), (std::vector<int>{1, 7, 9}));

    // Empties the record of written lines, so that the check below sees only what the second call
    // sends.
    rig.Forget();
    // False here means that there was nothing new to read, not that something failed. The same
    // value comes back when the connection fails.
    EXPECT_FALSE(ReadPhoneListView(rig.context, nullptr)) << "row: " << c.name << ": read once";
    EXPECT_TRUE(rig.Lines().empty()) << "row: " << c.name;
  }
}

TEST(PhoneListView, HeadingCountsTheEntries) {
  testing::SimulatedPhoneRig rig;
  ReadPhoneListView(rig.context, nullptr);
  EXPECT_EQ(PhoneListHeading(rig.context), "Zoznam z telefónu (11)"_cp) << "FD 3, SM 3, ON 1, ME 4";
}

TEST(PhoneListView, StoragesReadToTheEndReplaceTheirLocalEntries) {
  testing::SimulatedPhoneRig rig;
  rig.context.session.EditLocalList(Session::Missing::kMake);
  // The reference is taken before the read and used after it, so the checks below need this list
  // object to outlive the read.
  PhoneBookList& local = rig.context.session.EditLocalList()->entries;
  local.Insert({.index = 4, .number = "0900", .name = "Stary SIM", .storage = kStorageSM});
  local.Insert({.index = 2, .number = "0901", .name = "Stary FD", .storage = kStorageFD});
  // With FD left out, the two old entries part ways: the one at SM 4 disappears because SM was
  // read to its end and holds only 1, 7 and 9, while the one at FD 2 stays.
  rig.context.settings.no_load_fd = true;
  ReadPhoneListView(rig.context, nullptr);
  EXPECT_EQ(Indexes(local, kStorageSM), (std::vector<int>{1, 7, 9}));
  EXPECT_EQ(Indexes(local, kStorageFD), (std::vector<int>{2})) << "FD was not read";
  EXPECT_EQ(Indexes(local, kStorageME).size(), 4u);
}

TEST(PhoneListView, TheReloadMakesTheViewReadAgain) {
  testing::SimulatedPhoneRig rig;
  ReadPhoneListView(rig.context, nullptr);
  // This drops the list and also what is known of the storages, which is why AT+CPBS=? is sent
  // again. ForgetDialledNumbers, tested further down, drops only the list and the read marks.
  ForgetPhonebooks(rig.context);
  EXPECT_FALSE(rig.context.session.phone_list().has_value());
  rig.Forget();
  EXPECT_TRUE(ReadPhoneListView(rig.context, nullptr));
  EXPECT_EQ(rig.Count("AT+CPBS=?"), 1) << "the storages are asked again";
  EXPECT_EQ(Selected(rig.Lines()), (Strings{"ON", "ME", "FD", "SM"}));
}

TEST(PhoneListView, AFailedConnectionReadsNothing) {
  testing::SimulatedPhoneRig rig(*phonesim::NamedScenario("silent"));
  EXPECT_FALSE(ReadPhoneListView(rig.context, nullptr));
  // No list at all, rather than an empty one, which would look like a phone without entries.
  EXPECT_FALSE(rig.context.session.phone_list().has_value());
  EXPECT_EQ(rig.context.phonebooks.supported_storages(), 0);
}

TEST(CallsView, ReadsTheFourListsAndReadsThemAgainAfterTheDeletion) {
  testing::SimulatedPhoneRig rig;
  EXPECT_TRUE(ReadCallsView(rig.context));
  EXPECT_EQ(Selected(rig.Lines()), (Strings{"MC", "RC", "DC", "LD"}));
  ASSERT_TRUE(rig.context.session.calls_list().has_value());
  EXPECT_EQ(rig.context.session.calls_list()->size(), 7u);
  EXPECT_EQ((*rig.context.session.calls_list())[0].storage, kStorageMC)
      << "the calls order: MC first";

  rig.Forget();
  EXPECT_FALSE(ReadCallsView(rig.context));
  EXPECT_TRUE(rig.Lines().empty());

  // The whole calls list goes, not just the dialled numbers, so the next read selects all four
  // storages again.
  ForgetDialledNumbers(rig.context);
  EXPECT_FALSE(rig.context.session.calls_list().has_value());
  EXPECT_TRUE(ReadCallsView(rig.context));
  EXPECT_EQ(Selected(rig.Lines()), (Strings{"MC", "RC", "DC", "LD"}));
  EXPECT_EQ(rig.Count("AT+CPBS=?"), 0) << "the storages are still known";
}

TEST(CallsView, DeletingTheDialledNumbersLeavesTheMissedAndReceivedCalls) {
  testing::SimulatedPhoneRig rig;
  ASSERT_TRUE(ReadCallsView(rig.context));
  rig.Forget();
  EXPECT_TRUE(ClearDialledNumbers(rig.context));
  EXPECT_EQ(rig.Lines(), Strings{"AT^SDLD"});
  // The deletion does not edit the list in memory but drops it; the view has to be read again to
  // show what the phone still holds.
  EXPECT_FALSE(rig.context.session.calls_list().has_value());
  EXPECT_TRUE(ReadCallsView(rig.context));
  // Bound only after the second read, since the deletion emptied the optional that held the
  // earlier list.
  const PhoneBookList& calls = *rig.context.session.calls_list();
  EXPECT_TRUE(Indexes(calls, kStorageDC).empty());
  EXPECT_TRUE(Indexes(calls, kStorageLD).empty());
  EXPECT_EQ(Indexes(calls, kStorageMC).size(), 2u);
  EXPECT_EQ(Indexes(calls, kStorageRC).size(), 2u);
}

TEST(CallsView, DeletingTheDialledNumbersWithoutTheMakersCommandsOnlyEmptiesTheList) {
  phonesim::Scenario plain = phonesim::DefaultScenario();
  plain.faults.maker_commands = false;
  testing::SimulatedPhoneRig rig(plain);
  ASSERT_TRUE(ReadCallsView(rig.context));
  rig.Forget();
  // True although the phone was sent nothing: the result tells that no command was refused, not
  // that the phone's own lists are empty.
  EXPECT_TRUE(ClearDialledNumbers(rig.context));
  EXPECT_TRUE(rig.Lines().empty()) << "nothing is sent";
  EXPECT_FALSE(rig.context.session.calls_list().has_value());
}

TEST(CallsView, ARefusedDeletionKeepsTheCallsList) {
  phonesim::Scenario refusing = phonesim::DefaultScenario();
  refusing.faults.errors.push_back({.command = "^SDLD"});
  testing::SimulatedPhoneRig rig(refusing);
  ASSERT_TRUE(ReadCallsView(rig.context));
  // The list is dropped only after the phone accepts the command. After a refusal the 7 entries
  // stay, and so do the read marks, so the view does not read again.
  EXPECT_FALSE(ClearDialledNumbers(rig.context));
  ASSERT_TRUE(rig.context.session.calls_list().has_value());
  EXPECT_EQ(rig.context.session.calls_list()->size(), 7u);
  EXPECT_FALSE(ReadCallsView(rig.context)) << "the storages still count as read";
}

TEST(SendPhonebook, FixedDiallingNumbersAskForPin2AndAreWrittenWithIt) {
  struct Case {
    const char* name;
    // The answers given to successive prompts, in order; nullopt stands for the user cancelling.
    std::vector<std::optional<std::string>> codes;
    bool sent;
    std::string refusal;  // the box after a refused code; none else, beside the write's own
  };
  const Case cases[] = {
      {"right PIN2", {"4321"}, true, ""},
      {"a wrong one first", {"0000", "4321"}, true, std::string("Chybný PIN"_cp)},
      {"cancelled", {std::nullopt}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::SimulatedPhoneRig rig;
    ASSERT_TRUE(rig.Connect());
    for (const auto& code : c.codes) rig.ui.access_codes.push_back(code);
    // The list as read from the phone, and a new entry: sending only changed ones writes it.
    PhoneBookList list;
    PhonebookAccess access{rig.context.connection, rig.context.phonebooks, rig.context.object_caps,
                           nullptr};
    ReadStorage(access, list, kStorageFD);
    list.Insert({.changed = true,
                 .index = 4,
                 .number = "0905123456",
                 .name = "Lekar",
                 .storage = kStorageFD});
    rig.Forget();
    // The fourth argument limits the sending to changed entries, so of the four in the list only
    // the one at index 4 needs writing.
    EXPECT_EQ(SendPhonebook(rig.context, &list, StorageBit(kStorageFD), true, {}, nullptr), c.sent)
        << "row: " << c.name;
    EXPECT_EQ(rig.ui.access_labels.front(), "SIM PIN2") << "row: " << c.name;
    Strings errors;
    for (const std::string& e : rig.ui.ErrorTexts()) {
      if (e.rfind("Nie je", 0) != 0) errors.push_back(e);  // the refused write's own box
    }
    if (c.refusal.empty()) {
      // The streamed text is evaluated only when the check fails, so front() is never called on an
      // empty vector.
      EXPECT_TRUE(errors.empty()) << "row: " << c.name << ": " << errors.front();
    } else {
      ASSERT_FALSE(errors.empty()) << "row: " << c.name;
      EXPECT_EQ(errors.back(), c.refusal) << "row: " << c.name;
    }
    // A written entry loses its changed mark. After a cancelled prompt it keeps the mark, so a
    // later sending of changed entries still includes it.
    EXPECT_EQ(list[list.Find(kStorageFD, 4)].changed, !c.sent) << "row: " << c.name;

    // Clears the storage state and reads into a new list, so the count comes from the phone: the 3
    // entries it had, plus 1 if the sending went through.
    rig.context.phonebooks = PhoneBookState{};
    PhoneBookList back;
    ReadStorage(access, back, kStorageFD);
    EXPECT_EQ(back.size(), c.sent ? 4u : 3u) << "row: " << c.name;
  }
}

// A SIM blocked on its PUK refuses the first storage; the user cancels the PUK prompt: the
// whole sending ends there, not one refused storage and one prompt after another, and the
// contacts are not tried slot by slot.
TEST(SendPhonebook, ACancelledPukPromptEndsTheWholeSending) {
  testing::SimulatedPhoneRig rig(*phonesim::NamedScenario("puk"));
  ASSERT_TRUE(rig.Connect()) << "the PUK asked at the connection, cancelled";
  // Forgets the labels of the prompt shown while connecting, so that only prompts raised by the
  // sending are compared below.
  rig.ui.access_labels.clear();
  PhoneBookList list;
  for (int storage : {kStorageSM, kStorageME}) {
    list.Insert(
        {.changed = true, .index = 2, .number = "0905123456", .name = "Lekar", .storage = storage});
  }
  EXPECT_FALSE(SendPhonebook(rig.context, &list, kPhoneListStorages, false, {}));
  // A PUK prompt asks for two codes, the PUK and a new PIN, so these two labels belong to a single
  // prompt.
  EXPECT_EQ(rig.ui.access_labels, (Strings{"SIM PUK", std::string("Nový SIM PIN"_cp)}))
      << "one prompt";
  // What the first storage's refusal showed before the prompt, and nothing after it.
  EXPECT_EQ(rig.ui.ErrorHeadlines().size(), 3u);
  // back() on an empty vector is undefined, so the test must stop here if nothing was written.
  ASSERT_FALSE(rig.Lines().empty());
  EXPECT_EQ(rig.Lines().back(), "AT+CPBS?") << "the refused storage's last question";
  EXPECT_EQ(rig.Count("AT+CPBS=\"SM\""), 0) << "no other storage is tried";
  EXPECT_EQ(rig.Count("AT^SBNW"), 0) << "the contacts are not written";
  EXPECT_EQ(rig.Count("ATZ"), 1) << "the one re-initialisation of the refusal, no more";
}

TEST(SendPhonebook, NothingWithoutAListOrAPhone) {
  testing::SimulatedPhoneRig rig(*phonesim::NamedScenario("silent"));
  PhoneBookList list;
  // A null list is a valid argument and gives false. The second call has a list, though an empty
  // one, and fails on the phone that never answers; neither gets as far as a storage command.
  EXPECT_FALSE(SendPhonebook(rig.context, nullptr, StorageBit(kStorageSM), true, {}, nullptr));
  EXPECT_FALSE(SendPhonebook(rig.context, &list, StorageBit(kStorageSM), true, {}, nullptr));
  EXPECT_EQ(rig.Count("AT+CPBS"), 0);
}

}  // namespace
}  // namespace tavoli
