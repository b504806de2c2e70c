#include "session/calendar_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/calendar/vcalendar.h"

namespace tavoli {
namespace {

// The phone's organiser as a map of slots; records what the calendar does to it.
class FakeStore : public CalendarObjectStore {
 public:
  std::optional<CalendarSlotRange> range = CalendarSlotRange{1, 6};
  std::map<std::uint16_t, std::string> slots;
  std::vector<std::uint16_t> unreadable;  // reads fail (the engine timed out, say)
  int esc_after_reads = -1;               // Esc is seen after this many reads
  int reads = 0;
  std::vector<std::pair<std::uint16_t, std::string>> writes;
  std::vector<std::string> progress;

  std::optional<CalendarSlotRange> Range() override { return range; }
  std::size_t Read(std::uint16_t slot, std::span<char> buffer) override {
    ++reads;
    const auto it = slots.find(slot);
    if (it == slots.end() || std::count(unreadable.begin(), unreadable.end(), slot)) return 0;
    const std::size_t n = std::min(buffer.size(), it->second.size());
    std::copy_n(it->second.begin(), n, buffer.begin());
    return n;
  }
  void Write(std::uint16_t slot, std::string_view text) override {
    writes.emplace_back(slot, std::string(text));
    if (text.empty()) {
      slots.erase(slot);
    } else {
      slots[slot] = std::string(text);
    }
  }
  void ShowProgress(std::string_view text) override { progress.emplace_back(text); }
  void ClearBreak() override { esc_seen_ = false; }
  bool BreakPressed() override {
    if (esc_after_reads >= 0 && reads >= esc_after_reads) esc_seen_ = true;
    return esc_seen_;
  }

  std::vector<std::uint16_t> WrittenSlots() const {
    std::vector<std::uint16_t> out;
    for (const auto& w : writes) out.push_back(w.first);
    return out;
  }
  std::vector<std::uint16_t> ErasedSlots() const {
    std::vector<std::uint16_t> out;
    for (const auto& w : writes) {
      if (w.second.empty()) out.push_back(w.first);
    }
    return out;
  }

 private:
  bool esc_seen_ = false;
};

std::string Object(std::string_view category, std::string_view start, std::string_view text) {
  std::string out = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n";
  out.append("CATEGORIES:").append(category).append("\r\n");
  out.append("DTSTART:").append(start).append("\r\n");
  out.append("DESCRIPTION:").append(text).append("\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  return out;
}

// Slots 1-6: a meeting, an unreadable slot, a category we do not know, a note, an empty slot
// and an anniversary.
FakeStore PhoneWithOrganiser() {
  FakeStore store;
  store.slots[1] = Object("MEETING", "20040301T090000", "Porada");
  store.slots[2] = Object("MEETING", "20040302T090000", "Nedoslo");
  store.unreadable = {2};
  store.slots[3] = Object("HOLIDAY", "20040303T090000", "Dovolenka");
  store.slots[4] = Object("MISCELLANEOUS", "20040304T090000", "Mlieko");
  store.slots[6] = Object("ANNIVERSARY", "19991213T100000", "Jana");
  return store;
}

std::vector<int> Indexes(const CalendarList& list) {
  std::vector<int> out;
  for (const CalendarEntry& e : list) out.push_back(e.index);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ReadCalendar, TakesEveryKnownEntryOfThePhonesRange) {
  FakeStore store = PhoneWithOrganiser();
  CalendarList list;
  list.NoteVacatedSlot(9);  // from an earlier list: a fresh read forgets it
  EXPECT_EQ(ReadCalendar(list, store), CalendarReadResult::kComplete);
  EXPECT_EQ(Indexes(list), (std::vector<int>{1, 4, 6}));
  EXPECT_EQ(store.progress, (std::vector<std::string>{"1/6", "2/6", "3/6", "4/6", "5/6", "6/6"}));
  EXPECT_FALSE(list.pending_deletions());
  EXPECT_FALSE(list.weekday_format());
  EXPECT_EQ(list[FindCalendarIndex(list, 4)].description, "Mlieko");
}

TEST(ReadCalendar, EscKeepsWhatWasReadAndAPhoneWithoutOrganiserGivesNothing) {
  FakeStore store = PhoneWithOrganiser();
  store.esc_after_reads = 4;
  CalendarList list;
  EXPECT_EQ(ReadCalendar(list, store), CalendarReadResult::kStopped);
  EXPECT_EQ(Indexes(list), (std::vector<int>{1, 4}));
  EXPECT_EQ(store.reads, 4);

  FakeStore none;
  none.range.reset();
  none.slots[1] = Object("MEETING", "20040301T090000", "x");
  EXPECT_EQ(ReadCalendar(list, none), CalendarReadResult::kNoOrganiser);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(none.reads, 0);
}

TEST(SendCalendar, WritesOnlyModifiedEntriesInsideTheRange) {
  FakeStore store = PhoneWithOrganiser();
  CalendarList list;
  ReadCalendar(list, store);
  CalendarEntry changed = list.Take(static_cast<std::size_t>(FindCalendarIndex(list, 4)));
  changed.description = "Chlieb";
  changed.modified = true;
  list.Insert(changed);
  CalendarEntry outside = changed;
  outside.index = 7;
  list.Insert(outside);
  store.progress.clear();

  EXPECT_EQ(SendCalendar(list, store), 1);
  EXPECT_EQ(store.WrittenSlots(), (std::vector<std::uint16_t>{4}));
  EXPECT_NE(store.slots[4].find("DESCRIPTION:Chlieb\r\n"), std::string::npos);
  EXPECT_EQ(store.progress,
            (std::vector<std::string>{"1/6-0", "2/6-0", "3/6-0", "4/6-0", "5/6-1", "6/6-1"}));
  EXPECT_TRUE(list[FindCalendarIndex(list, 4)].modified);  // stays marked
}

// A deletion makes the next send write every entry again and erase the deleted slot, but
// never a slot the program could not read, did not understand or did not reach.
TEST(SendCalendar, ErasesOnlyTheSlotsTheUserEmptied) {
  FakeStore store = PhoneWithOrganiser();
  store.slots[5] = Object("MEETING", "20040305T090000", "Za Esc");
  store.esc_after_reads = 5;  // Esc after slot 5: slot 6 is never read
  CalendarList list;
  ASSERT_EQ(ReadCalendar(list, store), CalendarReadResult::kStopped);
  ASSERT_EQ(Indexes(list), (std::vector<int>{1, 4, 5}));
  list.Delete(static_cast<std::size_t>(FindCalendarIndex(list, 1)));

  SendCalendar(list, store);
  EXPECT_EQ(store.ErasedSlots(), (std::vector<std::uint16_t>{1}));
  EXPECT_EQ(store.WrittenSlots(), (std::vector<std::uint16_t>{1, 4, 5}));
  EXPECT_EQ(store.slots.count(2) + store.slots.count(3) + store.slots.count(6), 3u);
  EXPECT_FALSE(list.pending_deletions());

  // Sent once, the deletion is done: the next send touches nothing.
  store.writes.clear();
  EXPECT_EQ(SendCalendar(list, store), 0);
  EXPECT_TRUE(store.writes.empty());
}

TEST(SendCalendar, AnEntryOfNoKnownClassKeepsItsSlotAndATakenSlotIsWrittenNotErased) {
  FakeStore store;
  store.slots[1] = "BEGIN:VCALENDAR\r\nBEGIN:VJOURNAL\r\nCATEGORIES:MEETING\r\nEND:VJOURNAL\r\n";
  store.slots[2] = Object("MEETING", "20040302T090000", "Stare");
  CalendarList list;
  ReadCalendar(list, store);
  ASSERT_EQ(list.size(), 2u);
  ASSERT_EQ(list[FindCalendarIndex(list, 1)].entry_class, CalendarCode::kNone);
  // The user replaced slot 2 with a new entry.
  list.Delete(static_cast<std::size_t>(FindCalendarIndex(list, 2)));
  CalendarEntry fresh;
  fresh.index = 2;
  fresh.type = CalendarCode::kMeeting;
  fresh.start = "20040310T100000";
  fresh.description = "Nove";
  fresh.modified = true;
  list.Insert(fresh);

  SendCalendar(list, store);
  EXPECT_EQ(store.WrittenSlots(), (std::vector<std::uint16_t>{2}));
  EXPECT_NE(store.slots[2].find("DESCRIPTION:Nove"), std::string::npos);
  EXPECT_NE(store.slots[1].find("VJOURNAL"), std::string::npos);
}

TEST(SendCalendar, NothingWithoutAnOrganiserOrWithAnEmptyRange) {
  CalendarList list;
  CalendarEntry e;
  e.index = 1;
  e.modified = true;
  list.Insert(e);
  list.NoteVacatedSlot(2);
  for (const std::optional<CalendarSlotRange>& range :
       {std::optional<CalendarSlotRange>{}, std::optional(CalendarSlotRange{5, 4})}) {
    FakeStore store;
    store.range = range;
    EXPECT_EQ(SendCalendar(list, store), 0);
    EXPECT_TRUE(store.writes.empty());
  }
}

}  // namespace
}  // namespace tavoli
