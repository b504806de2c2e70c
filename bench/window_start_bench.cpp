// The desktop program's start: from constructing the main window (settings, the 15000-entry
// local list, menu, bars, list view) to its first painted frame, on the offscreen platform;
// and the process's peak memory with that window up.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/list_view.h"
#include "app/main_window.h"
#include "link/clock.h"
#include "link/posix_serial_port.h"
#include "support/temp_dir.h"

namespace {

constexpr int kEntries = 15000;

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
  tavoli::PosixSerialPort port;
  tavoli::SteadyClock clock;
  QString error;
  const auto tables = tavoli::LoadWindowBarTables(&error);
  double total_ms = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    tavoli::Settings settings;
    tavoli::SetDataDir(settings, dir.path());
    tavoli::LoadSettings(settings, true);
    auto window = std::make_unique<tavoli::MainWindow>(settings, port, clock, *tables);
    FirstPaint paint;
    window->ListViewWidget().viewport()->installEventFilter(&paint);
    window->show();
    while (!paint.painted) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    total_ms += static_cast<double>(timer.nsecsElapsed()) / 1e6;
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
  state.counters["first_frame_ms"] = total_ms / static_cast<double>(state.iterations());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_WindowToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
