// tavoli-smsd's work over a real pty against tavoli-phonesim, in process (the service's own
// loop, one round after another), with its outbox in SQLite.
//
// Throughput: messages per minute at 19200 and 115200 baud (the phone paces what it sends),
// beside the line's floor: the phone's bytes of a one-part message in the plainest dialogue
// (the prompt after AT+CMGS, then +CMGS and OK) at 10 bits a byte. The gateway writes
// each part into the phone's storage first and sends it from there (AT+CMGW, AT+CMSS,
// AT+CMGD), the price of knowing after a crash whether a part left; floor_share says what
// share of the plain floor's rate that leaves, exchange_floor_share the share of the floor of
// the phone's bytes in the gateway's own exchange.
//
// Idle: processor time of the service while the phone is quiet and the outbox empty.
// Memory: resident size after 1000 and after 10000 messages sent.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <string>

#include "gateway/database.h"
#include "gateway/gateway_config.h"
#include "gateway/gateway_log.h"
#include "gateway/gateway_store.h"
#include "gateway/gateway_ui.h"
#include "gateway/sms_gateway.h"
#include "link/clock.h"
#include "link/posix_serial_port.h"
#include "support/simulated_phone_process.h"
#include "support/temp_dir.h"

namespace tavoli::gateway {
namespace {

using Steady = std::chrono::steady_clock;

constexpr char kText[] = "Alarm 17: dvere otvorene";  // 24 characters, one part

double CpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// One gateway over one simulated phone at `baud` (0: unpaced).
class Bench {
 public:
  explicit Bench(int baud) {
    std::ofstream(dir_.path() + "/scenario.json")
        << R"({"messages": {"sm": {"slots": 20, "messages": []}, "me": {"slots": 20, "messages": []}}})";
    std::vector<std::string> args = {"--scenario", dir_.path() + "/scenario.json"};
    if (baud > 0) args.insert(args.end(), {"--baud", std::to_string(baud)});
    phone_ = std::make_unique<testing::SimulatedPhoneProcess>(args);
    config_.device = phone_->path();
    config_.speed = baud > 0 ? baud : 115200;
    config_.name = "bench";
    config_.poll_interval = 3600;  // the storages are read once; sending is measured
    std::string error;
    db_ = OpenDatabase({dir_.path() + "/smsd.db", ""}, &error);
    store_ = std::make_unique<GatewayStore>(*db_, "bench");
    store_->Migrate();
    gateway_ = std::make_unique<SmsGateway>(config_, *store_, log_, ui_, port_, clock_);
  }

  void Enqueue(int count) {
    db_->Begin();
    for (int i = 0; i < count; ++i) {
      store_->Enqueue({.recipient = "+421900" + std::to_string(100000 + i), .text = kText},
                      nullptr);
    }
    db_->Commit();
  }
  // Rounds until the outbox is empty; false when that did not happen within `seconds`.
  bool Drain(double seconds) {
    const auto end = Steady::now() + std::chrono::duration<double>(seconds);
    while (store_->PendingCount() > 0) {
      if (Steady::now() > end) return false;
      const int wait = gateway_->Round(std::time(nullptr));
      if (wait > 0 && store_->PendingCount() > 0) ::poll(nullptr, 0, 10);
    }
    return true;
  }
  // As the service waits between rounds: on the idle line, in half-second slices.
  void Idle(double seconds) {
    const Steady::time_point end = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                                       std::chrono::duration<double>(seconds));
    while (Steady::now() < end) {
      const Steady::time_point due =
          std::min(end, Steady::now() + std::chrono::seconds(gateway_->Round(std::time(nullptr))));
      for (auto now = Steady::now(); now < due; now = Steady::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - now);
        const int slice = static_cast<int>(std::min<long long>(500, left.count() + 1));
        if (!gateway_->Listening()) {
          ::poll(nullptr, 0, slice);
        } else if (gateway_->WaitForPhone(slice)) {
          break;
        }
      }
    }
  }

 private:
  testing::TempDir dir_;
  std::unique_ptr<testing::SimulatedPhoneProcess> phone_;
  GatewayConfig config_;
  GatewayLog log_{false, ::fopen("/dev/null", "w")};
  GatewayUi ui_{log_, ""};
  SteadyClock clock_;
  PosixSerialPort port_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<GatewayStore> store_;
  std::unique_ptr<SmsGateway> gateway_;
};

// The phone's bytes in the plainest one-part send: the prompt, then +CMGS and OK. The
// simulated phone paces only what it sends, so that is the floor it can show; on a real line
// the command and the PDU add their own wire time.
double PlainSendBytes() {
  const std::string prompt = "\r\n> ";
  const std::string result = "\r\n+CMGS: 145\r\n\r\nOK\r\n";
  return static_cast<double>(prompt.size() + result.size());
}

// The phone's bytes in the exchange the gateway makes for a one-part message: the prompt and
// +CMGW after AT+CMGW, +CMSS after AT+CMSS, OK after AT+CMGD (the storage stays selected, so
// no other command goes between). The slot is the storage's first and the reference three
// digits, as in this run.
double GatewayExchangeBytes() {
  const std::string store = "\r\n> \r\n+CMGW: 1\r\n\r\nOK\r\n";
  const std::string send = "\r\n+CMSS: 145\r\n\r\nOK\r\n";
  const std::string erase = "\r\nOK\r\n";
  return static_cast<double>(store.size() + send.size() + erase.size());
}

double PerMinute(double bytes, int baud) { return 60.0 / (bytes * 10.0 / baud); }

void BM_MessagesPerMinute(benchmark::State& state) {
  const int baud = static_cast<int>(state.range(0));
  const int messages = baud >= 100000 ? 60 : 20;
  for (auto _ : state) {
    Bench bench(baud);
    bench.Enqueue(1);
    bench.Drain(60);  // connected and set up: the throughput counts sending alone
    bench.Enqueue(messages);
    const auto start = Steady::now();
    if (!bench.Drain(600)) {
      state.SkipWithError("the outbox did not empty");
      return;
    }
    const double seconds = std::chrono::duration<double>(Steady::now() - start).count();
    const double per_minute = messages * 60.0 / seconds;
    const double floor_per_minute = PerMinute(PlainSendBytes(), baud);
    const double exchange_per_minute = PerMinute(GatewayExchangeBytes(), baud);
    state.counters["msgs_per_min"] = per_minute;
    state.counters["floor_msgs_per_min"] = floor_per_minute;
    state.counters["floor_share"] = per_minute / floor_per_minute;
    state.counters["exchange_floor_msgs_per_min"] = exchange_per_minute;
    state.counters["exchange_floor_share"] = per_minute / exchange_per_minute;
  }
}
BENCHMARK(BM_MessagesPerMinute)
    ->Arg(19200)
    ->Arg(115200)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_IdleAndMemory(benchmark::State& state) {
  for (auto _ : state) {
    Bench bench(0);
    bench.Enqueue(1);
    bench.Drain(60);
    const double cpu_before = CpuSeconds();
    const auto start = Steady::now();
    bench.Idle(5);
    const double wall = std::chrono::duration<double>(Steady::now() - start).count();
    state.counters["idle_cpu_percent"] = 100.0 * (CpuSeconds() - cpu_before) / wall;
    bench.Enqueue(1000);
    bench.Drain(600);
    const long after_1000 = ResidentKb();
    for (int round = 0; round < 9; ++round) {
      bench.Enqueue(1000);
      if (!bench.Drain(600)) {
        state.SkipWithError("the outbox did not empty");
        return;
      }
    }
    state.counters["rss_growth_kb"] = static_cast<double>(ResidentKb() - after_1000);
  }
}
BENCHMARK(BM_IdleAndMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace tavoli::gateway

BENCHMARK_MAIN();
