// The frame of the program: owns the application context, carries the menu, the
// accelerators, the bars and the list view, dispatches every user action as a command
// through one command map, runs the one-second status timer and the context-help mode, and
// shuts everything down in order when it closes.
//
//   MainWindow window(settings, port, clock, tables, AllCommandAreas());
//   window.show();
//
// The map holds the window's own commands and those handed in (the dialog areas'). A handler
// runs to its end before any other: commands that arrive while one runs (from a nested wait
// or a dialog's loop) are dropped, the timer tick waits, and a close request waits until the
// work has ended.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_map.h"
#include "app/file_dialogs.h"
#include "app/help.h"
#include "app/bars/window_bars.h"
#include "app/window_services.h"
#include "data/settings.h"
#include "session/session_observer.h"

class QAction;

namespace tavoli {

struct AppContext;
class Clock;
class ListView;
class PlacedWindow;
class QtUserInterface;
class SerialPort;

class MainWindow : public QMainWindow, public WindowServices, public SessionObserver {
  Q_OBJECT

 public:
  // `port` and `clock` must outlive the window. `settings` are loaded already (LoadSettings
  // with the user section). `extra` are the dialog areas' bindings.
  MainWindow(Settings settings, SerialPort& port, Clock& clock, const WindowBarTables& tables,
             CommandBindings extra = {}, QWidget* parent = nullptr);
  ~MainWindow() override;

  // WindowServices.
  AppContext& Context() override { return *context_; }
  QWidget* Window() override { return this; }
  void RefreshView() override;
  void RunCommand(Command command) override;
  // The main window's placement and that of each open window of its own.
  void SaveWindowPlacements() override;
  void RestoreWindowPlacements() override;

  // SessionObserver: what shows a list repaints; the connection state goes to the status bar.
  void ListDropped(SessionList) override { ListNoticed(); }
  void ListFilled(SessionList) override { ListNoticed(); }
  void ListChanged(SessionList) override { ListNoticed(); }
  void SelectionForgotten() override { RefreshView(); }
  void ConnectionChanged() override;

  const CommandMap& Commands() const { return commands_; }
  QtUserInterface& Ui() { return *ui_; }
  WindowToolBar& ToolBarWidget() { return *tool_bar_; }
  WindowStatusBar& StatusBarWidget() { return *status_bar_; }
  WindowColumnHeader& ColumnHeaderWidget() { return *column_header_; }
  ListView& ListViewWidget() { return *list_view_; }
  QAction* ContactsMenuAction() { return contacts_action_; }

  bool HelpMode() const { return help_mode_; }
  // A command handler is running (the timer waits, other commands are dropped).
  bool CommandRunning() const { return running_depth_ > 0; }

  // The tests' stand-ins for the file dialogs and the browser.
  void SetFileChooser(FileChooser chooser) { file_chooser_ = std::move(chooser); }
  void SetHelpOpener(HelpOpener opener) { help_opener_ = std::move(opener); }
  // How the settings are saved at the end (SaveSettings unless the program says otherwise).
  void SetSettingsSaver(std::function<bool(const Settings&)> saver) {
    settings_saver_ = std::move(saver);
  }

  // Timer 1: fields 1-5 of the status bar; the first tick reopens the contact card.
  void Tick();

  // SIGTERM, SIGHUP and the session manager's quit: what Alt+X does, without a question.
  // Phone work in flight ends as Esc ends it and an open dialog is cancelled; then what
  // changed is saved (a file that cannot be written is named on stderr), the settings are
  // written and the window closes.
  void QuitWithoutAsking();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CommandBindings OwnCommands();
  // A list changed: no view laid out before is shown again as it was.
  void ListNoticed();
  std::vector<PlacedWindow*> OpenPlacedWindows() const;
  // After a handler: the longer advice of a first open that failed for want of set-up.
  void AdviseOnPortSetup();
  void BuildWindow(const WindowBarTables& tables);

  // Context help.
  void EnterHelpMode();
  void LeaveHelpMode();
  void OpenHelp(const QString& topic = QString());
  bool FilterKey(QObject* watched, QKeyEvent* key);
  bool OwnsWidget(QObject* object) const;

  // Status bar.
  void WriteStatusFields();
  // The date and the time of the status bar, which also go on while phone work waits.
  void WriteClockFields();
  void WriteConnectionState();
  void WriteProgress(const QString& text);

  // Shutdown.
  bool SaveListsBeforeShutdown();
  // Phone work runs (a command, a view's read, a wait): a close must wait for its end.
  bool PhoneWorkRunning() const;
  // A close came during phone work: the work ends as Esc ends it, without the break's box,
  // and the close follows once it is over.
  void StopWorkForClose();
  void ShutDown();

  // Handlers that need more than a line (main_window_commands.cpp).
  void ShowView(Command command);
  void ChangeLocalListFile();
  void ImportLocalList();
  void ExportView();
  void AddCountryPrefix();
  void SendCalendar();
  void ColumnBordersMoved();
  void SortColumnPressed();
  void ImportVCards();
  void BackupPhone();
  void RestoreBackup();
  void ExportVCard();
  std::optional<std::string> ChooseOpen(FileKind kind, const std::string& path);
  std::optional<std::string> ChooseSave(FileKind kind, const std::string& path);

  std::unique_ptr<QtUserInterface> ui_;
  std::unique_ptr<AppContext> context_;
  CommandMap commands_;

  WindowToolBar* tool_bar_ = nullptr;
  WindowColumnHeader* column_header_ = nullptr;
  WindowStatusBar* status_bar_ = nullptr;
  ListView* list_view_ = nullptr;
  QAction* contacts_action_ = nullptr;
  QTimer timer_;

  bool first_tick_ = true;
  bool help_mode_ = false;
  int running_depth_ = 0;
  bool port_advice_shown_ = false;
  int running_loop_level_ = 0;
  bool close_pending_ = false;
  bool shut_down_ = false;
  bool quit_without_asking_ = false;
  bool error_boxes_off_for_close_ = false;  // while phone work ends for a close

  FileChooser file_chooser_ = RunFileDialog;
  HelpOpener help_opener_;
  std::function<bool(const Settings&)> settings_saver_ = SaveSettings;
};

}  // namespace tavoli
