// Filling the calendar list with a full organiser: 15000 entries inserted one by one in sort
// order, as the reader does. The target is well under 16 ms, a frame of the view.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "data/calendar/calendar_list.h"
#include "list_timer.h"

namespace tavoli {
namespace {

std::vector<CalendarEntry> Entries() {
  std::mt19937 random(15000);
  const auto pick = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
  std::vector<CalendarEntry> entries(CalendarList::kMaxEntries);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    CalendarEntry& e = entries[i];
    e.index = static_cast<std::uint16_t>(i + 1);
    e.repetition = static_cast<CalendarCode>(7 + pick(6));
    char start[32];
    std::snprintf(start, sizeof start, "20%02u%02u%02uT%02u%02u00", 4 + pick(20), 1 + pick(12),
                  1 + pick(28), pick(24), pick(60));
    e.start = start;
    e.description = "Porada v zasadačke";
  }
  return entries;
}

void InsertFullOrganiser(benchmark::State& state) {
  const std::vector<CalendarEntry> entries = Entries();
  ListTimer timer;
  for (auto _ : state) {
    timer.Start();
    CalendarList list;
    for (const CalendarEntry& e : entries) list.Insert(e);
    benchmark::DoNotOptimize(list[list.size() / 2]);  // and one row, as the first paint asks
    timer.Stop();
    state.PauseTiming();
    list = CalendarList();  // freeing is not part of filling
    state.ResumeTiming();
  }
  timer.Report(state);
}
BENCHMARK(InsertFullOrganiser)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavoli

BENCHMARK_MAIN();
