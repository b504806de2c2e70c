// tavoli: the desktop program. The composition root: it reads the command line, starts the
// toolkit on a display (or says in one line why there is none), loads the settings and the bar
// tables, and builds the main window with the command areas of the dialogs.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <variant>

#include "app/main_window.h"
#include "app/qt_text.h"
#include "app/quit_signals.h"
#include "app/start_up.h"
#include "app/bars/window_bars.h"
#include "data/folder_lock.h"
#include "dialogs/command_areas.h"
#include "link/clock.h"
#include "link/posix_serial_port.h"
#include "link/tracing_serial_port.h"
#include "session/app_context.h"
#include "texts/cp1250.h"

int main(int argc, char** argv) {
  using namespace tavoli;
  auto parsed = ParseStartOptions(argc, argv);
  if (auto* error = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "%s\n%s", error->c_str(), UsageText().c_str());
    return 2;
  }
  const StartOptions options = std::get<StartOptions>(parsed);
  if (options.help || options.version) {
    std::fputs((options.help ? UsageText() : VersionLine()).c_str(), stdout);
    return 0;
  }
  // Checked before the toolkit starts, which would abort with a message of its own.
  if (const auto problem = DisplayProblem(options)) {
    std::fprintf(stderr, "%s\n", problem->c_str());
    return 1;
  }

  const auto app = StartToolkit(argc, argv, options);
  QApplication::setApplicationName(QStringLiteral("Tavoli"));
  InstallToolkitTranslation();
  QString error;
  const auto tables = LoadWindowBarTables(&error);
  if (!tables) {
    std::fprintf(stderr, "tavoli: %s\n", error.toLocal8Bit().constData());
    return 1;
  }
  Settings settings = LoadStartSettings(options);
  // A second window on the same folder would overwrite the first one's files at its end.
  const FolderLock folder_lock = FolderLock::Take(settings.data_dir);
  if (folder_lock.state() == FolderLock::State::kTaken) {
    const std::string text = FolderInUseText(settings.data_dir);
    std::fprintf(stderr, "tavoli: %s\n", Cp1250ToUtf8(text).c_str());
    QMessageBox::critical(nullptr, QStringLiteral("Tavoli"), ToQString(text));
    return 1;
  }
  PosixSerialPort device;
  TracingSerialPort port(device, options.trace.empty() ? settings.trace_file : options.trace);
  if (!port.Ready()) {
    std::fprintf(stderr, "tavoli: záznam linky sa nedá zapisovať: %s\n", port.Error().c_str());
    return 1;
  }
  SteadyClock clock;
  MainWindow window(std::move(settings), port, clock, *tables, AllCommandAreas());
  if (!window.Commands().Duplicates().empty()) {
    std::fprintf(stderr, "tavoli: príkaz %d je viazaný dvakrát\n",
                 static_cast<int>(window.Commands().Duplicates().front()));
    return 1;
  }
  window.Context().device_override = options.device;
  window.SetSettingsSaver(
      [options](const Settings& settings) { return SaveStartSettings(settings, options); });
  // A logout or `kill` saves what the user did, as Alt+X would, without a question.
  QuitSignals quit_signals;
  QObject::connect(&quit_signals, &QuitSignals::QuitRequested, &window,
                   &MainWindow::QuitWithoutAsking);
  window.show();
  return app->exec();
}
