// Filling a phone list and a calls list with 15000 entries that arrive in no useful order,
// as a large local file or a full read brings them. The screen must not notice it: the goal
// is well under 16 ms per full list.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "list_timer.h"
#include "services/phonebook/phonebook_list.h"
#include "services/storage_table.h"

namespace tavoli {
namespace {

std::vector<PhoneBookEntry> Entries(bool calls) {
  const char* first[] = {"Jana", "Peter", "Zuzana", "Martin", "Eva", "Tomáš", "ľubica", "Ondrej"};
  const char* last[] = {"Nováková", "Horváth", "Kováč", "Varga", "Tóth", "Nagy", "Baláž"};
  const int phone_storages[] = {kStorageFD, kStorageSM, kStorageME, kStorageON, kStorageAD};
  const int call_storages[] = {kStorageMC, kStorageRC, kStorageDC, kStorageLD};
  std::mt19937 rng(2024);
  std::vector<PhoneBookEntry> entries(PhoneBookList::kMaxEntries);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    PhoneBookEntry& e = entries[i];
    e.storage =
        static_cast<std::uint8_t>(calls ? call_storages[rng() % 4] : phone_storages[rng() % 5]);
    e.index = static_cast<std::int16_t>(1 + rng() % 4000);
    e.number = "+4219" + std::to_string(10000000 + rng() % 90000000);
    e.number_type = kNumberTypeInternational;
    if (!calls || rng() % 4 == 0) {
      e.name = std::string(last[rng() % 7]) + " " + first[rng() % 8] + " " +
               std::to_string(rng() % 1000);
    }
  }
  return entries;
}

void Fill(benchmark::State& state, PhoneBookOrder order, bool calls) {
  const std::vector<PhoneBookEntry> entries = Entries(calls);
  ListTimer timer;
  for (auto _ : state) {
    timer.Start();
    PhoneBookList list(order);
    for (const PhoneBookEntry& e : entries) list.Insert(e);
    benchmark::DoNotOptimize(list.size());
    timer.Stop();
    state.PauseTiming();
    list.Clear();  // freeing is not part of filling
    state.ResumeTiming();
  }
  timer.Report(state);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(entries.size()));
}

void BM_FillPhoneList(benchmark::State& state) { Fill(state, PhoneBookOrder::kPhoneList, false); }
void BM_FillCallsList(benchmark::State& state) { Fill(state, PhoneBookOrder::kCallsList, true); }
void BM_SortedCopyByNumber(benchmark::State& state) {
  PhoneBookList list(PhoneBookOrder::kPhoneList);
  for (const PhoneBookEntry& e : Entries(false)) list.Insert(e);
  for (auto _ : state) benchmark::DoNotOptimize(SortedCopy(list, PhoneBookOrder::kByNumber).size());
}

// What a phonebook view does when its sort column is pressed: the permutation of a full
// list by name, then rank, then index. Reported as "ms_per_sort".
void BM_SortedOrderByName(benchmark::State& state) {
  PhoneBookList list(PhoneBookOrder::kPhoneList);
  for (const PhoneBookEntry& e : Entries(false)) list.Insert(e);
  std::chrono::steady_clock::duration spent{};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(SortedOrder(list, 3).size());
    spent += std::chrono::steady_clock::now() - start;
  }
  state.counters["ms_per_sort"] = std::chrono::duration<double, std::milli>(spent).count() /
                                  static_cast<double>(state.iterations());
}

BENCHMARK(BM_FillPhoneList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillCallsList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortedCopyByNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortedOrderByName)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavoli

BENCHMARK_MAIN();
