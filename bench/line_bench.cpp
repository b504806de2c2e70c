// What the program adds to the line's own time, over a real pty.
//
// Last byte: a phone thread on the pty's master side answers each command in two writes, the
// final "\r\n" three milliseconds after the rest; the figure is the median delay from that
// last write to the moment the engine returns the reply (the engine must see the end of a
// reply as soon as its last byte is there, not at its next poll tick).
//
// Line time: a 250-entry SIM phonebook read with ReadStorage from tavoli-phonesim, which paces
// what it sends at 19200 baud. The figure is the wall time of the read divided by the time
// the phone's bytes need on the wire (10 bits a byte). The simulated phone takes our command
// bytes at once, so only its own bytes are counted: on a real line the commands add their wire
// time to both sides of the ratio, which only brings it closer to 1.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "full_sim.h"
#include "link/clock.h"
#include "link/phone_link.h"
#include "link/posix_serial_port.h"
#include "pty_link.h"
#include "services/phonebook/phonebook_storage.h"
#include "session/app_context.h"
#include "sim/scenario.h"
#include "support/fake_clock.h"
#include "support/recording_user_interface.h"
#include "support/simulated_phone_process.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

using Steady = std::chrono::steady_clock;

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch())
      .count();
}

// Plays the phone on the master side: reads a command up to its CR, answers it, and notes
// when the reply's last byte is written.
class TwoPartPhone {
 public:
  explicit TwoPartPhone(int master) : master_(master), thread_([this] { Run(); }) {}
  ~TwoPartPhone() {
    stop_ = true;
    thread_.join();
  }
  int64_t last_byte_ns() const { return last_byte_ns_.load(); }

 private:
  void Run() {
    char buffer[256];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) continue;
      if (std::find(buffer, buffer + n, '\r') == buffer + n) continue;
      static constexpr char kHead[] = "\r\n+CSQ: 17,99\r\n\r\nOK";
      if (::write(master_, kHead, sizeof kHead - 1) < 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      // Noted before the write: once the bytes are there the engine may return before this
      // thread runs again, and would read the time of the reply before.
      last_byte_ns_ = NowNs();
      if (::write(master_, "\r\n", 2) < 0) return;
    }
  }

  int master_;
  std::atomic<bool> stop_{false};
  std::atomic<int64_t> last_byte_ns_{0};
  std::thread thread_;
};

void BM_LastByteToReply(benchmark::State& state) {
  PtyLink<testing::RecordingUserInterface> pty;
  if (pty.error() != nullptr) {
    state.SkipWithError(pty.error());
    return;
  }
  PhoneLink& link = pty.link;
  std::vector<double> delays_us;
  {
    TwoPartPhone phone(pty.master());
    for (auto _ : state) {
      const Reply reply = link.Query("AT+CSQ");
      const bool ok = reply.line == "17,99" && reply.ok();
      const int64_t done = NowNs();
      if (!ok) {
        state.SkipWithError("the reply was not recognised");
        break;
      }
      delays_us.push_back(static_cast<double>(done - phone.last_byte_ns()) / 1000.0);
    }
  }
  if (delays_us.empty()) return;
  std::sort(delays_us.begin(), delays_us.end());
  state.counters["last_byte_us_median"] = delays_us[delays_us.size() / 2];
  state.counters["last_byte_us_max"] = delays_us.back();
}
BENCHMARK(BM_LastByteToReply)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The real port, counting the bytes it reads.
class CountingPort final : public SerialPort {
 public:
  int Open(std::string_view device, int32_t speed) override { return port_.Open(device, speed); }
  void Close() override { port_.Close(); }
  bool IsOpen() const override { return port_.IsOpen(); }
  bool Write(std::string_view bytes) override { return port_.Write(bytes); }
  ReadResult Read(char* out, std::size_t max) override {
    const ReadResult r = port_.Read(out, max);
    bytes_read += r.count;
    return r;
  }
  int PollFd() const override { return port_.PollFd(); }

  std::size_t bytes_read = 0;

 private:
  PosixSerialPort port_;
};

constexpr int kEntries = 250;
constexpr int kBaud = 19200;

void BM_SimPhonebookOverPty(benchmark::State& state) {
  testing::TempDir dir;
  const std::string scenario = dir.File("full-sim.json");
  testing::WriteFileBytes(scenario, phonesim::ScenarioToJson(FullSimScenario(kEntries)));
  testing::SimulatedPhoneProcess phone({"--scenario", scenario, "--baud", std::to_string(kBaud)});
  if (phone.path().empty()) {
    state.SkipWithError("tavoli-phonesim did not start");
    return;
  }
  SteadyClock clock;
  testing::PollWaiter waiter;
  testing::RecordingUserInterface ui(waiter);
  CountingPort port;
  AppContext context(Settings{}, port, clock, ui);
  context.device_override = phone.path();
  context.speed_override = kBaud;
  if (!context.connection.Connect()) {
    state.SkipWithError("the simulated phone did not answer");
    return;
  }
  double wall_s = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    PhoneBookState phonebooks;
    PhoneBookList list;
    const PhonebookAccess access{context.connection, phonebooks, context.object_caps, nullptr};
    const std::size_t before = port.bytes_read;
    const auto started = Steady::now();
    ReadStorage(access, list, kStorageSM);
    wall_s += std::chrono::duration<double>(Steady::now() - started).count();
    bytes += port.bytes_read - before;
    if (list.size() != kEntries) {
      state.SkipWithError("the storage was not read whole");
      return;
    }
  }
  const double wire_s = static_cast<double>(bytes) * 10.0 / kBaud;
  state.counters["wire_ratio"] = wall_s / wire_s;
  state.counters["reply_bytes"] = static_cast<double>(bytes);
  context.connection.Disconnect();
}
BENCHMARK(BM_SimPhonebookOverPty)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tavoli

BENCHMARK_MAIN();
