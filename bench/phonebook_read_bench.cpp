// What reading a phonebook storage costs the host: a full storage of 250 entries read with
// ReadStorage from the simulated phone in process, host time per entry. The phone answers at
// once on a fake clock, so the figure is the program's (and the simulated phone's) own work,
// which a real line at 19200 bit/s (some 30 ms per entry) dwarfs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "full_sim.h"
#include "services/phonebook/phonebook_storage.h"
#include "session/app_context.h"
#include "sim/phone.h"
#include "sim/scenario.h"
#include "support/simulated_phone_rig.h"

namespace tavoli {
namespace {

constexpr int kEntries = 250;

void BM_ReadFullStorage(benchmark::State& state) {
  const phonesim::Scenario scenario = FullSimScenario(kEntries);
  std::chrono::nanoseconds spent{0};
  long entries = 0;
  for (auto _ : state) {
    state.PauseTiming();
    testing::SimulatedPhoneRig rig(scenario);
    rig.port.record_written = false;
    if (!rig.Connect()) {
      state.SkipWithError("the simulated phone did not answer");
      return;
    }
    PhoneBookState phonebooks;
    PhoneBookList list;
    const PhonebookAccess access{rig.context.connection, phonebooks, rig.context.object_caps,
                                 nullptr};
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    ReadStorage(access, list, kStorageSM);
    spent += std::chrono::steady_clock::now() - start;
    if (list.size() != kEntries) {
      state.SkipWithError("the storage was not read whole");
      return;
    }
    entries += static_cast<long>(list.size());
  }
  state.counters["us_per_entry"] =
      std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(entries);
}
BENCHMARK(BM_ReadFullStorage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavoli

BENCHMARK_MAIN();
