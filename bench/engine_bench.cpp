// What the AT engine costs the host: time and heap allocations per command when the phone
// answers at once, and processor time while it waits for a phone that stays silent.
//
// Allocations are counted by replacing the global operator new in this program; the ports and
// the user interface below pause the count, so the figure is the engine's own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "link/clock.h"
#include "link/phone_link.h"
#include "link/posix_serial_port.h"
#include "pty_link.h"
#include "sim/phone.h"
#include "sim/scenario.h"
#include "support/fake_clock.h"
#include "support/in_process_phone_port.h"
#include "texts/user_interface.h"

namespace {

std::atomic<long> g_allocations{0};
bool g_counting = false;
thread_local int g_paused = 0;

void* Allocate(std::size_t n) {
  if (g_counting && g_paused == 0) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace tavoli {
namespace {

// Work that is not the engine's: allocations inside it are not counted.
struct NotCounted {
  NotCounted() { ++g_paused; }
  ~NotCounted() { --g_paused; }
};

class Counting {
 public:
  Counting() : start_(g_allocations.load()) { g_counting = true; }
  ~Counting() { g_counting = false; }
  long Allocations() const { return g_allocations.load() - start_; }

 private:
  long start_;
};

// Any port, with its own allocations left out of the count (the simulated phone builds its
// replies in strings; the engine must not).
class NotCountedPort final : public SerialPort {
 public:
  explicit NotCountedPort(SerialPort& port) : port_(port) {}
  int Open(std::string_view device, int32_t speed) override {
    NotCounted pause;
    return port_.Open(device, speed);
  }
  void Close() override {
    NotCounted pause;
    port_.Close();
  }
  bool IsOpen() const override { return port_.IsOpen(); }
  bool Write(std::string_view bytes) override {
    NotCounted pause;
    return port_.Write(bytes);
  }
  ReadResult Read(char* out, std::size_t max) override {
    NotCounted pause;
    return port_.Read(out, max);
  }
  int PollFd() const override { return port_.PollFd(); }

 private:
  SerialPort& port_;
};

// A phone that answers every line at once with the same reply.
class FixedReplyPort final : public SerialPort {
 public:
  int Open(std::string_view, int32_t) override {
    open_ = true;
    return 1;
  }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  bool Write(std::string_view bytes) override {
    if (!bytes.empty() && bytes.back() == '\r') pending_ = kReply;
    return true;
  }
  ReadResult Read(char* out, std::size_t max) override {
    const std::size_t n = std::min(max, pending_.size());
    std::memcpy(out, pending_.data(), n);
    pending_.remove_prefix(n);
    return {n, false};
  }
  int PollFd() const override { return -1; }

 private:
  static constexpr std::string_view kReply = "\r\n+CSQ: 17,99\r\n\r\nOK\r\n";
  std::string_view pending_;
  bool open_ = false;
};

// The front end of a benchmark: shows nothing, waits with poll() or on a fake clock.
class BenchUi final : public UserInterface {
 public:
  explicit BenchUi(testing::Waiter& waiter) : waiter_(waiter) {}
  Button Box(BoxKind, std::string_view, std::string_view) override { return Button::kOk; }
  void ShowBusy(BusyBox) override {}
  void HideBusy(BusyBox) override {}
  void ShowProgress(std::string_view) override {}
  std::optional<std::string> AskAccessCode(std::string_view) override { return std::nullopt; }
  std::optional<PukAnswer> AskPuk(std::string_view, std::string_view) override {
    return std::nullopt;
  }
  void Yield(int fd, int timeout_ms) override {
    NotCounted pause;
    waiter_.Wait(fd, timeout_ms);
  }
  bool EscPressed() override { return false; }

 private:
  testing::Waiter& waiter_;
};

void ReportPerCommand(benchmark::State& state, long allocations,
                      std::chrono::steady_clock::duration spent) {
  const double n = static_cast<double>(state.iterations());
  state.counters["allocs_per_cmd"] = static_cast<double>(allocations) / n;
  state.counters["us_per_cmd"] = std::chrono::duration<double, std::micro>(spent).count() / n;
}

// The engine alone: a reply that is there at once, parsed by Query.
void BM_EngineQuery(benchmark::State& state) {
  testing::FakeClock clock;
  testing::ClockWaiter waiter(clock);
  BenchUi ui(waiter);
  FixedReplyPort fixed;
  NotCountedPort port(fixed);
  PhoneLink link(port, clock, ui);
  link.Open("bench", 19200);
  link.SetPhoneFound(true);
  link.Query("AT+CSQ");  // warm up
  const auto started = std::chrono::steady_clock::now();
  long allocations;
  {
    Counting counting;
    for (auto _ : state) benchmark::DoNotOptimize(link.Query("AT+CSQ"));
    allocations = counting.Allocations();
  }
  ReportPerCommand(state, allocations, std::chrono::steady_clock::now() - started);
  if (!link.Query("AT+CSQ").ok()) state.SkipWithError("the reply was not recognised");
}
BENCHMARK(BM_EngineQuery);

// The engine and the simulated phone in one process: what a command costs the host when the
// line itself costs nothing.
void BM_InProcessPhoneQuery(benchmark::State& state) {
  const phonesim::Scenario scenario = phonesim::DefaultScenario();
  phonesim::Phone phone(scenario);
  testing::FakeClock clock;
  testing::InProcessPhonePort sim_port(phone, clock);
  sim_port.record_written = false;
  NotCountedPort port(sim_port);
  BenchUi ui(sim_port);
  PhoneLink link(port, clock, ui);
  link.Open("sim", 19200);
  link.SendLine("ATE0");
  link.WaitReply();
  link.SetPhoneFound(true);
  link.Query("AT+CSQ");  // warm up
  const auto started = std::chrono::steady_clock::now();
  long allocations;
  {
    Counting counting;
    for (auto _ : state) benchmark::DoNotOptimize(link.Query("AT+CSQ"));
    allocations = counting.Allocations();
  }
  ReportPerCommand(state, allocations, std::chrono::steady_clock::now() - started);
  const Reply last = link.Query("AT+CSQ");
  if (!last.ok() || last.line != "17,99") {
    state.SkipWithError("the simulated phone's reply was not recognised");
  }
}
BENCHMARK(BM_InProcessPhoneQuery);

// A command to a phone that never answers, over a real pty: the wait must sleep in poll().
void BM_SilentPhoneCpu(benchmark::State& state) {
  PtyLink<BenchUi> pty;
  if (pty.error() != nullptr) {
    state.SkipWithError(pty.error());
    return;
  }
  PhoneLink& link = pty.link;
  link.SetReplyTimeout(100);  // one second of silence per command

  rusage before{};
  ::getrusage(RUSAGE_SELF, &before);
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    link.Execute("AT");
    if (!link.TimedOut()) state.SkipWithError("the silent phone answered");
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  rusage after{};
  ::getrusage(RUSAGE_SELF, &after);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  const double cpu = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) -
                     seconds(before.ru_stime);
  state.counters["cpu_percent"] = 100.0 * cpu / wall;
}
BENCHMARK(BM_SilentPhoneCpu)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tavoli

BENCHMARK_MAIN();
