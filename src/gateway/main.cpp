// tavoli-smsd: the SMS gateway service. Sends what the outbox holds and takes what arrives
// into the inbox, over one phone, on SQLite or PostgreSQL.
//
//   tavoli-smsd [--config FILE] [--foreground]
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <systemd/sd-daemon.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>
#include <string>

#include "gateway/database.h"
#include "gateway/gateway_config.h"
#include "gateway/gateway_log.h"
#include "gateway/gateway_store.h"
#include "gateway/gateway_ui.h"
#include "gateway/sms_gateway.h"
#include "link/clock.h"
#include "link/posix_serial_port.h"

namespace {

using namespace tavoli;
using namespace tavoli::gateway;

// Seconds to wait before the database is tried again after it went away.
constexpr int kDatabaseRetryDelay = 5;

// The line is listened to in slices, between which the stop signals are looked at.
constexpr int kListenSliceMs = 500;

// systemd's watchdog (WatchdogSec= in the unit): "WATCHDOG=1" every quarter of its
// interval, from the waits between rounds and the link's waits for the phone, so a service
// that hangs anywhere else is restarted.
class Watchdog {
 public:
  Watchdog() {
    uint64_t usec = 0;
    if (sd_watchdog_enabled(0, &usec) > 0 && usec > 0) {
      every_ = std::chrono::microseconds(std::max<uint64_t>(usec / 4, 1000));
    }
  }
  // The longest slice a wait may take so that the pings keep their pace.
  int SliceMs(int longest) const {
    if (every_.count() == 0) return longest;
    return static_cast<int>(std::clamp<long long>(every_.count() / 1000, 1, longest));
  }
  void Ping() {
    if (every_.count() == 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < every_) return;
    last_ = now;
    sd_notify(0, "WATCHDOG=1");
  }

 private:
  std::chrono::microseconds every_{0};
  std::chrono::steady_clock::time_point last_{};
};

// Waits `seconds` for the next round: on the phone's line while it is there (a +CMTI ends
// the wait at once), else on the stop signals alone. True when a stop signal came.
bool WaitBetweenRounds(SmsGateway& gateway, Watchdog& watchdog, int stop_fd, int seconds) {
  pollfd p{stop_fd, POLLIN, 0};
  for (long long left = seconds * 1000LL; left > 0;) {
    watchdog.Ping();
    const int slice = static_cast<int>(std::min<long long>(left, watchdog.SliceMs(kListenSliceMs)));
    if (gateway.Listening()) {
      const auto start = std::chrono::steady_clock::now();
      const bool arrived = gateway.WaitForPhone(slice);
      if (arrived) return ::poll(&p, 1, 0) > 0;
      // A line that gives up at once (gone in the meantime) is not listened to in a spin.
      const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start)
                             .count();
      if (::poll(&p, 1, static_cast<int>(std::max<long long>(0, slice - spent))) > 0) return true;
    } else if (::poll(&p, 1, slice) > 0) {
      return true;
    }
    left -= slice;
  }
  return ::poll(&p, 1, 0) > 0;
}

bool UnderSystemd() {
  return std::getenv("NOTIFY_SOCKET") != nullptr || std::getenv("INVOCATION_ID") != nullptr;
}

int Serve(const std::string& config_path, bool foreground) {
  const bool journal = !foreground && (UnderSystemd() || GatewayLog::StderrIsJournal());
  GatewayLog log(journal);
  std::string error;
  std::optional<GatewayConfig> config = LoadGatewayConfig(config_path, &error);
  if (!config) {
    log.Error(error);
    return 1;
  }
  const DatabaseTarget target{config->database.empty() && config->postgres.empty()
                                  ? DefaultDatabasePath()
                                  : config->database,
                              config->postgres};
  std::unique_ptr<Database> db = OpenDatabase(target, &error);
  if (!db) {
    log.Error("database: " + error);
    return 1;
  }
  GatewayStore store(*db, ServiceName(*config));
  if (!store.Migrate()) {
    log.Error("database: " + store.error());
    return 1;
  }

  // The signals that end the service come through a descriptor, read between two rounds,
  // so that a stop never cuts a state change in two.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGHUP);
  sigprocmask(SIG_BLOCK, &stops, nullptr);
  const int stop_fd = signalfd(-1, &stops, SFD_CLOEXEC);
  if (stop_fd < 0) {
    log.Error("signalfd failed");
    return 1;
  }
  if (!foreground && !UnderSystemd() && ::daemon(0, 1) != 0) {
    log.Error("cannot go to the background");
    return 1;
  }

  SteadyClock clock;
  PosixSerialPort port;
  GatewayUi ui(log, config->pin);
  Watchdog watchdog;
  ui.SetWaitHook([&watchdog] { watchdog.Ping(); });
  SmsGateway gateway(*config, store, log, ui, port, clock);
  log.Notice("tavoli-smsd " + ServiceName(*config) + " on " +
             (config->postgres.empty() ? target.sqlite_path : std::string("PostgreSQL")) +
             ", schema " + std::to_string(store.SchemaVersion()));
  sd_notify(0, "READY=1");
  watchdog.Ping();
  for (;;) {
    int wait = kDatabaseRetryDelay;
    if (db->Healthy()) {
      wait = gateway.Round(std::time(nullptr));
    } else {
      log.Warning("database connection lost, trying again");
    }
    watchdog.Ping();
    if (WaitBetweenRounds(gateway, watchdog, stop_fd, wait)) break;
  }
  sd_notify(0, "STOPPING=1");
  gateway.Stop(std::time(nullptr));
  ::close(stop_fd);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"tavoli-smsd: SMS gateway over a phone, with its outbox and inbox in a database"};
  std::string config_path = kDefaultConfigPath;
  bool foreground = false;
  bool version = false;
  app.add_option("--config", config_path, "the configuration file")->capture_default_str();
  app.add_flag("--foreground", foreground, "stay on the terminal, lines with their time");
  app.add_flag("--version", version, "print the version");
  CLI11_PARSE(app, argc, argv);
  if (version) {
    std::cout << "tavoli-smsd 1.56\n";
    return 0;
  }
  return Serve(config_path, foreground);
}
