// Filling a network list with 15000 networks as the readers do, one insert per answer line,
// then the first look of the view. The target is well under 16 ms, a frame of the view.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "list_timer.h"
#include "services/networks.h"

namespace tavoli {
namespace {

std::vector<OperatorEntry> Networks() {
  std::mt19937 random(15000);
  std::vector<OperatorEntry> entries;
  // Country codes 200-799 with networks 00-99: plenty of distinct codes in many countries.
  while (entries.size() < OperatorList::kMaxEntries) {
    const auto code = static_cast<int32_t>(20000 + random() % 60000);
    entries.push_back({0, 0, "Operator", code});
  }
  return entries;
}

void FillKnownNetworks(benchmark::State& state) {
  const std::vector<OperatorEntry> entries = Networks();
  ListTimer timer;
  for (auto _ : state) {
    timer.Start();
    OperatorList list(OperatorList::Order::kByCountry);
    for (const OperatorEntry& e : entries) list.Insert(e);
    benchmark::DoNotOptimize(list[list.size() / 2]);
    timer.Stop();
  }
  timer.Report(state);
}
BENCHMARK(FillKnownNetworks)->Unit(benchmark::kMillisecond);

void FindInKnownNetworks(benchmark::State& state) {
  const std::vector<OperatorEntry> entries = Networks();
  OperatorList list(OperatorList::Order::kByCountry);
  for (const OperatorEntry& e : entries) list.Insert(e);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(list.Find(entries[i].code));
    i = (i + 1) % entries.size();
  }
}
BENCHMARK(FindInKnownNetworks);

}  // namespace
}  // namespace tavoli

BENCHMARK_MAIN();
