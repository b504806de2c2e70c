// The desktop program's start, on the offscreen platform: each run is a fresh process (this
// program started again as a child) that goes from its start (the loader, the toolkit, the
// settings, the bar tables, the window with every command area, the first read of the list)
// to the first painted frame of the list, as the program's own entry does it. The window
// opens on a 15000-entry local list and on a 15000-entry contacts table, which must open as
// fast; the process's peak memory with the window up.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/list/list_view.h"
#include "app/main_window.h"
#include "app/start_up.h"
#include "data/contacts/contact_list.h"
#include "dialogs/command_areas.h"
#include "link/clock.h"
#include "link/posix_serial_port.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

constexpr int kEntries = 15000;
constexpr char kChildFlag[] = "--first-frame-of";

std::int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

class FirstPaint : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

// The child: the program's start on data folder `data_dir`, up to the first frame of the list;
// prints when that was (CLOCK_MONOTONIC, ns), the processor time (µs) and the peak memory
// (KiB), and ends without tearing the window down.
int FirstFrameOf(const char* data_dir, int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavoli"));
  const char* args[] = {"tavoli", "--data-dir", data_dir};
  const auto options = std::get<tavoli::StartOptions>(tavoli::ParseStartOptions(3, args));
  QString error;
  const auto tables = tavoli::LoadWindowBarTables(&error);
  if (!tables) return 1;
  tavoli::PosixSerialPort port;
  tavoli::SteadyClock clock;
  auto* window = new tavoli::MainWindow(tavoli::LoadStartSettings(options), port, clock, *tables,
                                        tavoli::AllCommandAreas());
  FirstPaint paint;
  window->ListViewWidget().viewport()->installEventFilter(&paint);
  window->show();
  while (!paint.painted) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  const std::int64_t at = MonotonicNs();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const long long cpu_us = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL +
                           usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
  std::printf("%lld %lld %ld\n", static_cast<long long>(at), cpu_us, usage.ru_maxrss);
  std::fflush(stdout);
  _exit(0);
}

struct FreshStart {
  double first_frame_ms = 0;
  double cpu_ms = 0;
  double peak_mb = 0;
};

// Starts this program again as a child on `data_dir` and reads its figures.
bool StartFresh(const std::string& data_dir, FreshStart* start) {
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return false;
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string flag = kChildFlag;
  char* argv[] = {self, flag.data(), const_cast<char*>(data_dir.c_str()), nullptr};
  const std::int64_t started = MonotonicNs();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, n);
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return false;
  }
  long long at = 0, cpu_us = 0;
  long rss_kb = 0;
  if (std::sscanf(text.c_str(), "%lld %lld %ld", &at, &cpu_us, &rss_kb) != 3) return false;
  start->first_frame_ms = static_cast<double>(at - started) / 1e6;
  start->cpu_ms = static_cast<double>(cpu_us) / 1e3;
  start->peak_mb = static_cast<double>(rss_kb) / 1024.0;
  return true;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// The two data folders: a 15000-entry local list, and a 15000-entry contacts table.
struct Folders {
  tavoli::testing::TempDir local, contacts;
  Folders() {
    std::string text;
    for (int i = 1; i <= kEntries; ++i) {
      text += "\"SM\"," + std::to_string(i) + ",\"Meno " + std::to_string(i) + "\",\"'+42190" +
              std::to_string(1000000 + i) + "\",\" \",145\r\n";
    }
    tavoli::testing::WriteFileBytes(local.File("TAVOLI.csv"), text);
    tavoli::ContactList table = tavoli::OpenContactList(contacts.File("TAVOLI.DBF"), true);
    std::vector<tavoli::ContactRecord> records;
    for (int i = 1; i <= kEntries; ++i) {
      tavoli::ContactRecord c;
      c.index = static_cast<std::int16_t>(i);
      c.display_name = "Meno " + std::to_string(i);
      c.name = "Meno " + std::to_string(i) + ";";
      c.tel_cell = "+42190" + std::to_string(1000000 + i);
      records.push_back(std::move(c));
    }
    table.InsertAll(std::move(records));
    tavoli::SaveContacts(table);
  }
};

Folders& TheFolders() {
  static Folders folders;
  return folders;
}

void BM_WindowToFirstFrame(benchmark::State& state, bool contacts) {
  const std::string dir = contacts ? TheFolders().contacts.path() : TheFolders().local.path();
  std::vector<double> frames, cpus;
  double peak = 0;
  for (auto _ : state) {
    FreshStart start;
    if (!StartFresh(dir, &start)) {
      state.SkipWithError("the child did not reach its first frame");
      return;
    }
    state.SetIterationTime(start.first_frame_ms / 1e3);
    frames.push_back(start.first_frame_ms);
    cpus.push_back(start.cpu_ms);
    peak = std::max(peak, start.peak_mb);
  }
  state.counters["first_frame_ms"] = Median(frames);
  state.counters["cpu_to_frame_ms"] = Median(cpus);
  state.counters["peak_mb"] = peak;
}
BENCHMARK_CAPTURE(BM_WindowToFirstFrame, local_list, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(7);
BENCHMARK_CAPTURE(BM_WindowToFirstFrame, contacts_table, true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(7);

// The contacts table against the local list, started in turns so that both see the same
// machine: the ratio of their median times to the first frame.
void BM_ContactsTableAgainstLocalList(benchmark::State& state) {
  std::vector<double> local, contacts;
  for (auto _ : state) {
    FreshStart a, b;
    if (!StartFresh(TheFolders().local.path(), &a) ||
        !StartFresh(TheFolders().contacts.path(), &b)) {
      state.SkipWithError("a child did not reach its first frame");
      return;
    }
    local.push_back(a.first_frame_ms);
    contacts.push_back(b.first_frame_ms);
  }
  state.counters["contacts_to_local_ratio"] = Median(contacts) / Median(local);
}
BENCHMARK(BM_ContactsTableAgainstLocalList)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], kChildFlag) == 0) {
    int child_argc = 1;
    return FirstFrameOf(argv[2], child_argc, argv);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
