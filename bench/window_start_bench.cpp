// The desktop program's start, on the offscreen platform with a 15000-entry local list: from
// the process's start (the loader, the toolkit, the settings, the bar tables, the window with
// every command area, the first read of the list file) to the first painted frame of the list,
// as the program's own entry does it; the same for a window built again in a warm process; and
// the process's peak memory with that window up.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <variant>

#include "app/list_view.h"
#include "app/main_window.h"
#include "app/start_up.h"
#include "dialogs/command_areas.h"
#include "link/clock.h"
#include "link/posix_serial_port.h"
#include "support/temp_dir.h"

namespace {

constexpr int kEntries = 15000;

// What the process had spent before main() and on the toolkit's start, in milliseconds.
double g_before_main_ms = 0;
double g_toolkit_ms = 0;

// Milliseconds since this process started (the kernel's start time, in clock ticks).
double MsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  std::getline(stat, line);
  // The fields after the command name, which is in parentheses and may hold blanks.
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  std::string field;
  unsigned long long start_ticks = 0;
  for (int i = 3; i <= 22 && rest >> field; ++i) {
    if (i == 22) start_ticks = std::stoull(field);
  }
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double now_ms =
      static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  return now_ms -
         static_cast<double>(start_ticks) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

class FirstPaint : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

void WriteLocalList(const std::string& path) {
  std::string text;
  for (int i = 1; i <= kEntries; ++i) {
    text += "\"SM\"," + std::to_string(i) + ",\"Meno " + std::to_string(i) + "\",\"'+42190" +
            std::to_string(1000000 + i) + "\",\" \",145\r\n";
  }
  tavoli::testing::WriteFileBytes(path, text);
}

void BM_WindowToFirstFrame(benchmark::State& state) {
  tavoli::testing::TempDir dir;
  WriteLocalList(dir.File("TAVOLI.csv"));
  const std::string data_dir = dir.path();
  const char* argv[] = {"tavoli", "--data-dir", data_dir.c_str()};
  tavoli::PosixSerialPort port;
  tavoli::SteadyClock clock;
  double first_ms = 0;
  double warm_total_ms = 0;
  std::int64_t runs = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    // As the program's entry: options, settings, tables, the window with every command area.
    const auto options = std::get<tavoli::StartOptions>(tavoli::ParseStartOptions(3, argv));
    QString error;
    const auto tables = tavoli::LoadWindowBarTables(&error);
    if (!tables) {
      state.SkipWithError(error.toStdString().c_str());
      return;
    }
    auto window = std::make_unique<tavoli::MainWindow>(tavoli::LoadStartSettings(options), port,
                                                       clock, *tables, tavoli::AllCommandAreas());
    FirstPaint paint;
    window->ListViewWidget().viewport()->installEventFilter(&paint);
    window->show();
    while (!paint.painted) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (runs++ == 0) {
      first_ms = ms;
    } else {
      warm_total_ms += ms;
    }
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
  // The first window is the one a user waits for: everything since the process started.
  state.counters["first_frame_ms"] = g_before_main_ms + g_toolkit_ms + first_ms;
  state.counters["before_window_ms"] = g_before_main_ms + g_toolkit_ms;
  state.counters["warm_frame_ms"] = runs > 1 ? warm_total_ms / static_cast<double>(runs - 1) : 0;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_WindowToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  g_before_main_ms = MsSinceProcessStart();
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QElapsedTimer toolkit;
  toolkit.start();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavoli"));
  g_toolkit_ms = static_cast<double>(toolkit.nsecsElapsed()) / 1e6;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
