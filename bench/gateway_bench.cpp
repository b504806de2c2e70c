// tavoli-smsd's work over a real pty against tavoli-phonesim, in process (the service's own
// loop, one round after another), with its outbox in SQLite.
//
// Throughput: messages per minute at 19200 and 115200 baud. The simulated phone paces both
// directions of the line (--baud with --pace-input), as a serial cable does, so each byte
// costs its wire time whichever side sends it. The floor is the line's own limit: the bytes
// of one one-part message's exchange, both ways, at 10 bits a byte. The gateway writes each
// part into the phone's storage and sends it from there (AT+CMGW, AT+CMSS, AT+CMGD), the
// price of knowing after a crash whether a part left: floor_share is the share of that
// exchange's floor reached; plain_floor_share the share of the floor of a bare AT+CMGS,
// which could not tell. line_bytes_per_msg is what actually crossed the line per message.
//
// Idle: processor time of the service while the phone is quiet and the outbox empty.
// Memory: resident size after 1000, 10000 and 20000 messages sent.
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
#include "services/sms/sms_references.h"
#include "services/sms/sms_sending.h"
#include "services/sms/sms_splitting.h"
#include "services/sms/sms_submit_encoder.h"
#include "support/simulated_phone_process.h"
#include "support/temp_dir.h"

namespace tavoli::gateway {
namespace {

using Steady = std::chrono::steady_clock;

constexpr char kText[] = "Alarm 17: dvere otvorene";  // 24 characters, one part
constexpr char kServiceCentre[] = "+421903333000";    // the simulated phone's
constexpr char kRecipient[] = "+421900100000";        // as long as every recipient here

// The serial port, counting what crosses it.
class CountingPort final : public SerialPort {
 public:
  int Open(std::string_view device, int32_t speed) override { return port_.Open(device, speed); }
  void Close() override { port_.Close(); }
  bool IsOpen() const override { return port_.IsOpen(); }
  bool Write(std::string_view bytes) override {
    written += static_cast<long long>(bytes.size());
    return port_.Write(bytes);
  }
  ReadResult Read(char* out, std::size_t max) override {
    const ReadResult result = port_.Read(out, max);
    read += static_cast<long long>(result.count);
    return result;
  }
  int PollFd() const override { return port_.PollFd(); }

  long long written = 0;
  long long read = 0;

 private:
  PosixSerialPort port_;
};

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
    if (baud > 0) args.insert(args.end(), {"--baud", std::to_string(baud), "--pace-input"});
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

  long long LineBytes() const { return port_.written + port_.read; }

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
  CountingPort port_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<GatewayStore> store_;
  std::unique_ptr<SmsGateway> gateway_;
};

// The hex PDU of one benchmark message, as the gateway encodes it.
std::string OnePdu(int* tpdu_length) {
  SmsSendRequest request;
  request.text = kText;
  request.recipient = kRecipient;
  request.service_centre = kServiceCentre;
  SmsReferences references(1);
  const std::vector<SmsSubmitEncoder> parts = PrepareSmsParts(request, references);
  const EncodedSmsSubmit pdu = EncodeSmsSubmit(parts.at(0), references);
  *tpdu_length = pdu.tpdu_length;
  return PduHex(pdu.octets);
}

// Both directions of the plainest one-part send: the command line (its carriage return and
// the one the link adds), the PDU and Ctrl-Z; the prompt, then +CMGS and OK.
double PlainSendBytes() {
  int length = 0;
  const std::string pdu = OnePdu(&length);
  const std::string program =
      SmsSubmitCommandLine(SmsSendMode::kSend, length) + "\r" + pdu + "\x1a";
  const std::string phone = "\r\n> \r\n+CMGS: 145\r\n\r\nOK\r\n";
  return static_cast<double>(program.size() + phone.size());
}

// Both directions of the gateway's exchange for a one-part message: AT+CMGW with the PDU,
// AT+CMSS and AT+CMGD on its slot; the prompt and +CMGW, +CMSS, OK. The slot has one digit
// (a batch takes the storage's first few) and the reference three, as in this run.
double GatewayExchangeBytes() {
  int length = 0;
  const std::string pdu = OnePdu(&length);
  const std::string program = SmsSubmitCommandLine(SmsSendMode::kStore, length) + "\r" + pdu +
                              "\x1a" + "AT+CMSS=1\r" + "AT+CMGD=1\r";
  const std::string phone =
      "\r\n> \r\n+CMGW: 1\r\n\r\nOK\r\n"
      "\r\n+CMSS: 145\r\n\r\nOK\r\n"
      "\r\nOK\r\n";
  return static_cast<double>(program.size() + phone.size());
}

double PerMinute(double bytes, int baud) { return 60.0 / (bytes * 10.0 / baud); }

void BM_MessagesPerMinute(benchmark::State& state) {
  const int baud = static_cast<int>(state.range(0));
  const int messages = baud >= 100000 ? 240 : 60;
  for (auto _ : state) {
    Bench bench(baud);
    bench.Enqueue(1);
    bench.Drain(60);  // connected and set up: the throughput counts sending alone
    bench.Enqueue(messages);
    const long long bytes_before = bench.LineBytes();
    const auto start = Steady::now();
    if (!bench.Drain(600)) {
      state.SkipWithError("the outbox did not empty");
      return;
    }
    const double seconds = std::chrono::duration<double>(Steady::now() - start).count();
    const double per_minute = messages * 60.0 / seconds;
    const double floor_per_minute = PerMinute(GatewayExchangeBytes(), baud);
    const double plain_per_minute = PerMinute(PlainSendBytes(), baud);
    state.counters["msgs_per_min"] = per_minute;
    state.counters["floor_msgs_per_min"] = floor_per_minute;
    state.counters["floor_share"] = per_minute / floor_per_minute;
    state.counters["plain_floor_msgs_per_min"] = plain_per_minute;
    state.counters["plain_floor_share"] = per_minute / plain_per_minute;
    state.counters["floor_bytes_per_msg"] = GatewayExchangeBytes();
    state.counters["line_bytes_per_msg"] =
        static_cast<double>(bench.LineBytes() - bytes_before) / messages;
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
    const double cpu_at_1000 = CpuSeconds();
    for (int round = 0; round < 9; ++round) {
      bench.Enqueue(1000);
      if (!bench.Drain(600)) {
        state.SkipWithError("the outbox did not empty");
        return;
      }
    }
    const long after_10000 = ResidentKb();
    const double cpu_at_10000 = CpuSeconds();
    state.counters["rss_growth_kb"] = static_cast<double>(after_10000 - after_1000);
    // Ten thousand more: what grew above is the database's page cache filling up to its
    // bound (SQLite's 2 MB), after which nothing grows.
    for (int round = 0; round < 10; ++round) {
      bench.Enqueue(1000);
      if (!bench.Drain(600)) {
        state.SkipWithError("the outbox did not empty");
        return;
      }
    }
    state.counters["rss_growth_late_kb"] = static_cast<double>(ResidentKb() - after_10000);
    // The service's processor time per message (with the simulated phone's, which runs in a
    // process of its own, left out) early and late: a table that grows must not slow it.
    state.counters["cpu_us_per_msg"] = 1e6 * (cpu_at_10000 - cpu_at_1000) / 9000;
    state.counters["cpu_us_per_msg_late"] = 1e6 * (CpuSeconds() - cpu_at_10000) / 10000;
  }
}
BENCHMARK(BM_IdleAndMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace tavoli::gateway

BENCHMARK_MAIN();
