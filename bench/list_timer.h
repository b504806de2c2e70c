// Times the part of each benchmark round that is the list's own work (making the input and
// freeing the list stay out) and reports it as the figure "ms_per_list" of scripts/bench.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace tavoli {

class ListTimer {
 public:
  void Start() { started_ = std::chrono::steady_clock::now(); }
  void Stop() {
    spent_ += std::chrono::steady_clock::now() - started_;
    ++rounds_;
  }
  void Report(benchmark::State& state) const {
    if (rounds_ == 0) return;
    state.counters["ms_per_list"] =
        std::chrono::duration<double, std::milli>(spent_).count() / static_cast<double>(rounds_);
  }

 private:
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::duration spent_{};
  long rounds_ = 0;
};

}  // namespace tavoli
