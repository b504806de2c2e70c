// The line from the phone as one stream: whatever the phone's echo looks like, and wherever an
// unsolicited code lands in the stream (also cut in two by the moment a command goes out), the
// program finds the phone and reads the same phonebook, messages and organiser. Over the
// simulated phone in process, on the fake clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/calendar/calendar_list.h"
#include "services/phonebook/phonebook_storage.h"
#include "services/sms/sms_reading.h"
#include "session/calendar_transfer.h"
#include "session/phone_object_stores.h"
#include "support/simulated_phone_rig.h"

namespace tavoli {
namespace {

using Strings = std::vector<std::string>;

// One of the reads, turned into text that shows everything it read.
using Read = std::function<std::string(testing::SimulatedPhoneRig&)>;

std::string ReadSmPhonebook(testing::SimulatedPhoneRig& rig) {
  PhoneBookState state;
  BinaryObjectCaps caps;
  PhoneBookList list;
  ReadStorage(PhonebookAccess{rig.context.connection, state, caps, nullptr}, list, kStorageSM);
  std::string out =
      std::to_string(state[kStorageSM].used) + "/" + std::to_string(state[kStorageSM].total) + "\n";
  for (const PhoneBookEntry& e : list) {
    out += std::to_string(e.index) + "," + e.number + "," + std::to_string(e.number_type) + "," +
           e.name + "\n";
  }
  return out;
}

std::string ReadMessages(testing::SimulatedPhoneRig& rig) {
  SmsList list;
  std::string out = ReadSmsList(rig.context.link, list) ? "complete\n" : "cut short\n";
  for (const SmsMessage& m : list) {
    out += std::to_string(m.index) + "," + m.address + "," + m.joined_text + "\n";
  }
  return out;
}

std::string ReadOrganiser(testing::SimulatedPhoneRig& rig) {
  PhoneCalendarStore store(rig.context.link, rig.context.object_caps);
  CalendarList calendar;
  std::string out =
      ReadCalendar(calendar, store) == CalendarReadResult::kComplete ? "complete\n" : "cut\n";
  for (const CalendarEntry& e : calendar) {
    out += std::to_string(e.index) + "," + e.description + "\n";
  }
  return out;
}

struct ReadCase {
  const char* name;
  Read read;
};

const ReadCase kReads[] = {
    {"SIM phonebook", ReadSmPhonebook},
    {"messages", ReadMessages},
    {"organiser", ReadOrganiser},
};

TEST(LineStream, EveryEchoFindsThePhoneAndReadsTheSame) {
  struct Echo {
    const char* name;
    phonesim::EchoMode mode;
  };
  const Echo echoes[] = {
      {"off", phonesim::EchoMode::kOff},
      {"byte by byte", phonesim::EchoMode::kByte},
      {"whole line with the ESC in front of AT", phonesim::EchoMode::kLine},
      {"CR only", phonesim::EchoMode::kCrOnly},
  };
  for (const ReadCase& r : kReads) {
    std::string expected;
    for (const Echo& echo : echoes) {
      SCOPED_TRACE(std::string(r.name) + ", echo " + echo.name);
      phonesim::Scenario scenario = phonesim::DefaultScenario();
      scenario.faults.echo = echo.mode;
      testing::SimulatedPhoneRig rig(scenario);
      ASSERT_TRUE(rig.Connect());
      EXPECT_EQ(rig.ui.ErrorTexts(), Strings{});
      const std::string got = r.read(rig);
      if (expected.empty()) expected = got;
      EXPECT_EQ(got, expected);
      EXPECT_EQ(rig.Count("ATZ"), 0) << "no failure, no re-initialisation";
      EXPECT_EQ(rig.ui.ErrorTexts(), Strings{});
    }
  }
}

// The codes a phone sends unasked, in turn.
const char* const kCodes[] = {"+CREG: 1,\"0A1B\",\"3C4D\"", "RING", "+CMTI: \"SM\",3"};
// How the code reaches the program: whole, or its first bytes before the program's next
// write and the rest after it (after its CR LF, inside the prefix, inside the fields, all
// but the last LF).
const int kSplits[] = {-1, 2, 5, 9, 26};

TEST(LineStream, ACodeAnywhereInTheStreamChangesNothingRead) {
  for (const ReadCase& r : kReads) {
    SCOPED_TRACE(r.name);
    // The stream without codes: where the read starts, and its line ends. A code due at any
    // byte offset goes out at the first line end from that offset on, so one run per line end
    // covers every offset.
    testing::SimulatedPhoneRig plain;
    ASSERT_TRUE(plain.Connect());
    plain.port.record_received = true;
    const std::string expected = r.read(plain);
    const std::string stream = plain.port.received;
    std::vector<int64_t> offsets;
    for (std::size_t i = 0; i < stream.size(); ++i) {
      if (stream[i] == '\n') offsets.push_back(static_cast<int64_t>(i));
    }
    ASSERT_FALSE(offsets.empty());
    // The connection's bytes, counted as the phone counts them.
    testing::SimulatedPhoneRig counting;
    counting.port.record_received = true;
    ASSERT_TRUE(counting.Connect());
    const auto connect_bytes = static_cast<int64_t>(counting.port.received.size());

    int run = 0;
    for (const int64_t lf : offsets) {
      for (const int split : kSplits) {
        const int64_t offset = connect_bytes + lf;
        SCOPED_TRACE("code at byte " + std::to_string(offset) + ", split " + std::to_string(split));
        phonesim::Scenario scenario = phonesim::DefaultScenario();
        scenario.faults.unsolicited.push_back(
            {{.at_byte = offset}, kCodes[run++ % std::size(kCodes)], "", split});
        testing::SimulatedPhoneRig rig(scenario);
        ASSERT_TRUE(rig.Connect());
        const std::string got = r.read(rig);
        ASSERT_EQ(got, expected);
        ASSERT_EQ(rig.ui.ErrorTexts(), Strings{});
        ASSERT_LE(rig.Count("ATZ"), 1) << "at most one re-initialisation";
      }
    }
  }
}

}  // namespace
}  // namespace tavoli
