#include "data/calendar/calendar_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace tavoli {
namespace {

CalendarEntry Entry(std::uint16_t index, CalendarCode repetition, std::string start) {
  CalendarEntry e;
  e.index = index;
  e.repetition = repetition;
  e.start = std::move(start);
  return e;
}

std::vector<int> Indexes(const CalendarList& list) {
  std::vector<int> out;
  for (const CalendarEntry& e : list) out.push_back(e.index);
  return out;
}

TEST(CalendarList, SortsByRepetitionThenStartThenIndex) {
  CalendarList list;
  list.Insert(Entry(1, CalendarCode::kWeekly, "20010601T090000"));
  list.Insert(Entry(2, CalendarCode::kOnce, "20010701T090000"));
  list.Insert(Entry(3, CalendarCode::kOnce, "20010601T090000"));
  list.Insert(Entry(4, CalendarCode::kDaily, ""));
  list.Insert(Entry(0, CalendarCode::kOnce, "20010701T090000"));
  EXPECT_EQ(Indexes(list), (std::vector<int>{3, 0, 2, 4, 1}));
  // Rows by position follow the same order, also after a change.
  EXPECT_EQ(list[1].index, 0);
  EXPECT_EQ(list.Take(1).index, 0);
  EXPECT_EQ(list[1].index, 2);
  EXPECT_EQ(list[3].index, 1);
}

TEST(CalendarList, TakeLeavesTheSlotAloneAndDeleteVacatesIt) {
  CalendarList list;
  list.Insert(Entry(5, CalendarCode::kOnce, "a"));
  list.Insert(Entry(6, CalendarCode::kOnce, "b"));
  list.Take(0);
  EXPECT_FALSE(list.pending_deletions());
  list.Delete(0);
  EXPECT_TRUE(list.pending_deletions());
  EXPECT_TRUE(list.SlotVacated(6));
  EXPECT_FALSE(list.SlotVacated(5));
  list.Clear();
  EXPECT_FALSE(list.pending_deletions());
}

TEST(CalendarList, RefusesMoreThanItsLimit) {
  CalendarList list;
  for (std::size_t i = 0; i < CalendarList::kMaxEntries; ++i) {
    ASSERT_TRUE(list.Insert(Entry(static_cast<std::uint16_t>(i), CalendarCode::kOnce, "")));
  }
  EXPECT_FALSE(list.Insert(Entry(0, CalendarCode::kOnce, "")));
  EXPECT_EQ(list.size(), CalendarList::kMaxEntries);
}

// The position cache points into the list's own entries: a copy must not read the
// original's (ASan reports it when it does).
TEST(CalendarList, CopiesAndMovesKeepTheirOwnPositions) {
  CalendarList list;
  list.Insert(Entry(1, CalendarCode::kOnce, "a"));
  list.Insert(Entry(2, CalendarCode::kOnce, "b"));
  EXPECT_EQ(list[0].index, 1);  // builds the cache
  CalendarList copy = list;
  list.Take(0);
  list = CalendarList{};
  EXPECT_EQ(copy[0].index, 1);
  EXPECT_EQ(copy[1].index, 2);
  CalendarList moved = std::move(copy);
  EXPECT_EQ(moved[1].index, 2);
  EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from list is an empty one
  copy.Insert(Entry(3, CalendarCode::kOnce, "c"));
  EXPECT_EQ(copy[0].index, 3);
}

// Inserts come in batches between reads, as the reader and the dialog make them; every read
// must see what a stable sort by (repetition, start, index) of all inserts so far gives.
TEST(CalendarList, InsertsBetweenReadsKeepTheOrderOfAStableSort) {
  const std::string kStarts[] = {"",
                                 "2004",
                                 "20040101T000000",
                                 "20040101T000001",
                                 "20031231T235959",
                                 std::string("2004\0", 5),
                                 "20040101T00000"};
  std::vector<CalendarEntry> inserted;
  CalendarList list;
  unsigned seed = 7;
  const auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int batch = 0; batch < 40; ++batch) {
    for (unsigned k = next(20); k > 0; --k) {
      CalendarEntry e = Entry(static_cast<std::uint16_t>(next(300)),
                              static_cast<CalendarCode>(7 + next(6)), kStarts[next(7)]);
      e.description = std::to_string(inserted.size());  // tells equal keys apart
      inserted.push_back(e);
      list.Insert(e);
    }
    if (batch % 5 == 4 && !list.empty()) {  // the dialog takes one out and puts it back
      const std::size_t at = next(static_cast<unsigned>(list.size()));
      const CalendarEntry taken = list.Take(at);
      inserted.erase(std::find(inserted.begin(), inserted.end(), taken));
      inserted.push_back(taken);
      list.Insert(taken);
    }
    std::vector<CalendarEntry> expected = inserted;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const CalendarEntry& a, const CalendarEntry& b) {
                       return std::tie(a.repetition, a.start, a.index) <
                              std::tie(b.repetition, b.start, b.index);
                     });
    ASSERT_EQ(std::vector<CalendarEntry>(list.begin(), list.end()), expected) << "batch " << batch;
  }
}

TEST(FindCalendarIndex, GivesThePositionOrMinusOne) {
  CalendarList list;
  list.Insert(Entry(7, CalendarCode::kYearly, ""));
  list.Insert(Entry(3, CalendarCode::kOnce, ""));
  EXPECT_EQ(FindCalendarIndex(list, 7), 1);
  EXPECT_EQ(FindCalendarIndex(list, 3), 0);
  EXPECT_EQ(FindCalendarIndex(list, 4), -1);
}

TEST(FreeCalendarIndex, ChoosesTheLowestFreeSlotInsideThePhonesRange) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> used;
    CalendarSlotRange range;
    std::optional<std::uint16_t> free;
  } const kCases[] = {
      {"gap", {1, 2, 4}, {1, 50}, 3},
      {"after the last", {1, 2, 3}, {1, 50}, 4},
      {"slot 0 is never chosen", {}, {0, 9}, 1},
      {"range above 1", {}, {10, 20}, 10},
      {"entries outside the range do not count", {1, 2, 60}, {1, 3}, 3},
      {"organiser full", {1, 2, 3}, {1, 3}, std::nullopt},
      {"no slots", {}, {1, 0}, std::nullopt},
      {"only slot 0", {}, {0, 0}, std::nullopt},
  };
  for (const Case& c : kCases) {
    CalendarList list;
    for (std::uint16_t i : c.used) list.Insert(Entry(i, CalendarCode::kOnce, ""));
    EXPECT_EQ(FreeCalendarIndex(list, c.range), c.free) << "row: " << c.name;
  }
}

}  // namespace
}  // namespace tavoli
