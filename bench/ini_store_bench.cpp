// Reading a settings file of 200000 keys (a BTS section grown over years of logging, say):
// each look-up must cost the same as in a small file, so the whole read stays linear.
#include <benchmark/benchmark.h>

#include <string>

#include "data/ini_store.h"

namespace tavoli {
namespace {

std::string ManyKeys(int count) {
  std::string text = "[BTS]\r\n";
  for (int i = 0; i < count; ++i) {
    text += "23001-" + std::to_string(i) + "=Bunka " + std::to_string(i) + "\r\n";
  }
  return text;
}

void ReadManyKeys(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string text = ManyKeys(count);
  for (auto _ : state) {
    IniStore store = IniStore::FromText(text);
    benchmark::DoNotOptimize(store.ReadString("BTS", "23001-" + std::to_string(count - 1), ""));
  }
  state.SetComplexityN(count);
}
BENCHMARK(ReadManyKeys)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace tavoli

BENCHMARK_MAIN();
