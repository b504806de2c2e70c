#include "app/main_window.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSessionManager>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "app/about_dialog.h"
#include "app/command_table.h"
#include "app/contact_card_window.h"
#include "app/list/list_view.h"
#include "app/menu_table.h"
#include "app/placed_window.h"
#include "app/qt_text.h"
#include "app/qt_user_interface.h"
#include "app/bars/rendered_pictures.h"
#include "app/bars/status_texts.h"
#include "app/toolkit_texts.h"
#include "data/contacts/contact_list.h"
#include "session/app_context.h"
#include "session/port_advice.h"
#include "session/reload.h"
#include "texts/cp1250.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr int kTimerPeriodMs = 1000;
// Status fields the window writes.
constexpr int kProgressField = 3;
constexpr int kConnectionField = 4;
constexpr int kProfileField = 5;
constexpr int kCannotCreate = 33;  // "Súbor nie je možné vytvoriť"

// The list's keys repeat while held; the other accelerators act once a press.
bool IsListKeyCommand(Command command) {
  switch (command) {
    case Command::kLineUp:
    case Command::kLineDown:
    case Command::kColumnLeft:
    case Command::kColumnRight:
    case Command::kPageUp:
    case Command::kPageDown:
    case Command::kFarLeft:
    case Command::kFarRight:
    case Command::kListTop:
    case Command::kListBottom:
      return true;
    default:
      return false;
  }
}

bool IsViewWithSortButtons(ViewKind view) {
  return view == ViewKind::kLocalList || view == ViewKind::kPhoneList || view == ViewKind::kCalls ||
         view == ViewKind::kCalendar;
}

}  // namespace

MainWindow::MainWindow(Settings settings, SerialPort& port, Clock& clock,
                       const WindowBarTables& tables, CommandBindings extra, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<QtUserInterface>()) {
  context_ = std::make_unique<AppContext>(std::move(settings), port, clock, *ui_);
  ui_->SetOwner(this);
  ui_->SetProgressSink([this](const QString& text) { WriteProgress(text); });
  ui_->SetStatusRefresh([this] { WriteConnectionState(); });

  commands_.Add(OwnCommands());
  commands_.Add(std::move(extra));

  setWindowTitle(MainWindowCaption());
  setWindowIcon(ProgramIcon());
  // The toolkit's words its own Slovak lacks, for every box and dialog the window opens.
  InstallToolkitTexts();
  BuildWindow(tables);
  // The accelerators are the window's and come before the menu's mnemonics: Alt+S shows the
  // SMS view although "&Súbor" has the same letter. Installed after the user interface's
  // filter, so this one sees a key first, and lets it pass while the engine waits.
  qApp->installEventFilter(this);

  // Window set-up: the saved placement, today's texts in the status bar, timer 1.
  RestoreWindowPlacements();
  // The first view is the local list: its file is read now, before the first paint, so that
  // painting never waits for a file.
  if (!context_->session.local_list()) {
    context_->session.OpenLocalList(context_->settings.local_list_path,
                                    context_->settings.local_dbf_path);
    // What the load could not take is told once the window's loop runs, over the window.
    QTimer::singleShot(0, this, [this] { TellLocalListLoad(*context_); });
  }
  // Told from here on: the first view is laid out below, once.
  context_->session.SetObserver(this);
  WriteStatusFields();
  RefreshView();
  // The session manager's quit (a logout) is the quit without questions.
  connect(qApp, &QGuiApplication::commitDataRequest, this,
          [this](QSessionManager&) { QuitWithoutAsking(); });
  timer_.setInterval(kTimerPeriodMs);
  connect(&timer_, &QTimer::timeout, this, &MainWindow::Tick);
  timer_.start();
}

MainWindow::~MainWindow() {
  qApp->removeEventFilter(this);
  timer_.stop();
  if (help_mode_) QApplication::restoreOverrideCursor();
  // Our own windows go while the context they show still lives (the base class would delete
  // them after it): the logo and melody windows, then the contact card.
  std::vector<QWidget*> own;
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isWindow() && dynamic_cast<PlacedWindow*>(child) != nullptr) own.push_back(child);
  }
  std::stable_partition(own.begin(), own.end(), [](QWidget* window) {
    return qobject_cast<ContactCardWindow*>(window) == nullptr;
  });
  for (QWidget* window : own) delete window;
  // A window destroyed without being closed (the tests) writes nothing; it only lets go of
  // the phone.
  context_->session.SetObserver(nullptr);
  if (context_->link.PortOpen()) context_->connection.Disconnect();
}

void MainWindow::BuildWindow(const WindowBarTables& tables) {
  contacts_action_ = BuildMenu(*menuBar(), [this](Command command) { RunCommand(command); });
  for (QMenu* menu : menuBar()->findChildren<QMenu*>()) menu->installEventFilter(this);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  tool_bar_ = new WindowToolBar(tables, central);
  column_header_ = new WindowColumnHeader(central);
  list_view_ = new ListView(*context_, central);
  status_bar_ = new WindowStatusBar(tables, central);
  layout->addWidget(tool_bar_);
  layout->addWidget(column_header_);
  layout->addWidget(list_view_, 1);
  layout->addWidget(status_bar_);
  setCentralWidget(central);

  std::array<int, 6> positions{};
  for (std::size_t i = 0; i < positions.size(); ++i) {
    positions[i] = context_->settings.column_positions[i];
  }
  column_header_->SetPositions(positions);
  column_header_->SetSortColumn(context_->view.sort_column);

  connect(tool_bar_, &WindowToolBar::CommandRequested, this, &MainWindow::RunCommand);
  connect(column_header_, &WindowColumnHeader::CommandRequested, this, &MainWindow::RunCommand);
  connect(list_view_, &ListView::CommandRequested, this, &MainWindow::RunCommand);
  // A click on a bar in help mode stands for the click on the window's frame.
  connect(tool_bar_, &WindowToolBar::HelpRequested, this,
          [this] { OpenHelp(QStringLiteral("okno")); });
  connect(column_header_, &WindowColumnHeader::HelpRequested, this,
          [this] { OpenHelp(QStringLiteral("okno")); });
  connect(status_bar_, &WindowStatusBar::HelpRequested, this,
          [this] { OpenHelp(QStringLiteral("okno")); });
  // The mini help follows the preference as it stands when a box opens.
  tool_bar_->SetMiniHelpSource(
      [this](Command command) { return MiniHelpText(command, context_->settings.mini_help_off); });
  list_view_->setFocus();
}

void MainWindow::RestoreWindowPlacements() {
  const WindowPlacement& place = context_->settings.main_window;
  if (place.width > 0 && place.height > 0) resize(place.width, place.height);
  move(place.left, place.top);
  for (PlacedWindow* window : OpenPlacedWindows()) window->ApplyPlacement();
}

void MainWindow::SaveWindowPlacements() {
  const bool away = isMaximized() || isMinimized() || isFullScreen();
  const QRect normal = away ? normalGeometry() : geometry();
  // move() places the frame: the frame's corner is what comes back right at the next start.
  const QPoint corner = NormalFrameCorner(frameGeometry(), geometry(), normal, !away);
  WindowPlacement& place = context_->settings.main_window;
  place.left = static_cast<std::int16_t>(corner.x());
  place.top = static_cast<std::int16_t>(corner.y());
  place.width = static_cast<std::int16_t>(normal.width());
  place.height = static_cast<std::int16_t>(normal.height());
  // The windows of our own are destroyed after the settings are saved, so each open one is
  // asked now.
  for (PlacedWindow* window : OpenPlacedWindows()) window->RecordPlacement();
}

std::vector<PlacedWindow*> MainWindow::OpenPlacedWindows() const {
  std::vector<PlacedWindow*> windows;
  for (QWidget* child : findChildren<QWidget*>()) {
    if (!child->isWindow() || !child->isVisible()) continue;
    if (auto* placed = dynamic_cast<PlacedWindow*>(child)) windows.push_back(placed);
  }
  return windows;
}

void MainWindow::RefreshView() {
  column_header_->SetSortButtonsActive(IsViewWithSortButtons(context_->view.current_view));
  column_header_->SetSortColumn(context_->view.sort_column);
  column_header_->update();
  list_view_->ShowView();
}

void MainWindow::ConnectionChanged() {
  WriteConnectionState();
  if (list_view_ != nullptr) list_view_->ConnectionChanged();
}

void MainWindow::ListNoticed() {
  if (list_view_ != nullptr) list_view_->ForgetKeptViews();
  RefreshView();
}

void MainWindow::RunCommand(Command command) {
  if (help_mode_) {
    // In help mode a command opens the help at its menu's section instead of acting.
    OpenHelp(HelpTopicOfCommand(command));
    return;
  }
  const auto* handler = commands_.Find(command);
  if (handler == nullptr) return;
  // Never a handler inside the engine's wait, nor one that a nested loop (a wait, a dialog)
  // dispatched while another handler runs. A handler may run another command itself (the
  // import runs the reload): that call comes at the handler's own loop level.
  if (ui_->Waiting()) return;
  // A command from a modeless window while another window's phone work is in flight.
  const CommandRow* row = FindCommandRow(command);
  if (running_depth_ == 0 && context_->link.Busy() && (row == nullptr || row->needs_phone)) {
    return;
  }
  const int loop_level = QThread::currentThread()->loopLevel();
  if (running_depth_ > 0 && loop_level != running_loop_level_) return;
  const int outer_level = running_loop_level_;
  running_loop_level_ = loop_level;
  ++running_depth_;
  (*handler)(*this);
  --running_depth_;
  running_loop_level_ = outer_level;
  if (running_depth_ == 0) AdviseOnPortSetup();
  if (contacts_action_ && command == Command::kContactCard) {
    contacts_action_->setChecked(context_->settings.info_visible);
  }
  if (running_depth_ == 0 && close_pending_) {
    close_pending_ = false;
    QTimer::singleShot(0, this, &QWidget::close);
  }
}

void MainWindow::AdviseOnPortSetup() {
  // Once a run, after the short error of the open: which device, why, and how to mend it.
  if (port_advice_shown_ || context_->connection.Connected()) return;
  const int open_result = context_->link.PortId();
  if (open_result >= 0) return;
  const auto advice = PortSetupAdvice(open_result, context_->ConnectionTarget().device);
  if (!advice) return;
  port_advice_shown_ = true;
  context_->ui.ShowNotice(*advice);
}

void MainWindow::Tick() {
  // While phone work runs the tick waits for its next period. A dialog or box that a handler
  // shows is no phone work: the clock goes on meanwhile, as it always did. During phone work
  // the date and the time go on too (a probe of a silent phone takes seconds, and a stopped
  // clock reads as a hung window); the progress field keeps what the work shows.
  if (ui_->Waiting() || context_->link.Busy() || list_view_->Reading()) {
    WriteClockFields();
    return;
  }
  if (running_depth_ == 0 && close_pending_) {
    close_pending_ = false;
    close();
    return;
  }
  WriteStatusFields();
  // The first tick's command needs the window's own loop, not a dialog's inside a handler.
  if (running_depth_ > 0) return;
  if (first_tick_) {
    first_tick_ = false;
    if (context_->settings.info_visible) RunCommand(Command::kContactCard);
  }
}

void MainWindow::WriteStatusFields() {
  const std::array<QString, 5> texts =
      StatusFieldTexts(QDateTime::currentDateTime(), context_->connection.Connected(),
                       context_->settings.current_profile);
  for (int field = 1; field <= 5; ++field) status_bar_->SetFieldText(field, texts[field - 1]);
}

void MainWindow::WriteClockFields() {
  const std::array<QString, 5> texts =
      StatusFieldTexts(QDateTime::currentDateTime(), context_->connection.Connected(),
                       context_->settings.current_profile);
  status_bar_->SetFieldText(1, texts[0]);
  status_bar_->SetFieldText(2, texts[1]);
}

void MainWindow::WriteConnectionState() {
  const std::array<QString, 5> texts =
      StatusFieldTexts(QDateTime::currentDateTime(), context_->connection.Connected(),
                       context_->settings.current_profile);
  status_bar_->SetFieldText(kConnectionField, texts[kConnectionField - 1]);
  status_bar_->SetFieldText(kProfileField, texts[kProfileField - 1]);
}

void MainWindow::WriteProgress(const QString& text) {
  status_bar_->SetFieldText(kProgressField, text);
}

// --- Context help -----------------------------------------------------------------------

void MainWindow::EnterHelpMode() {
  if (help_mode_) return;
  help_mode_ = true;
  QApplication::setOverrideCursor(Qt::WhatsThisCursor);
  tool_bar_->SetHelpMode(true);
  status_bar_->SetHelpMode(true);
  column_header_->SetHelpMode(true);
}

void MainWindow::LeaveHelpMode() {
  if (!help_mode_) return;
  help_mode_ = false;
  QApplication::restoreOverrideCursor();
  tool_bar_->SetHelpMode(false);
  status_bar_->SetHelpMode(false);
  column_header_->SetHelpMode(false);
}

void MainWindow::OpenHelp(const QString& topic) {
  LeaveHelpMode();
  ShowHelp(QFile::decodeName(context_->settings.help_path.c_str()), topic, help_opener_);
}

bool MainWindow::OwnsWidget(QObject* object) const {
  auto* widget = qobject_cast<QWidget*>(object);
  return widget != nullptr && widget->window() == this;
}

bool MainWindow::FilterKey(QObject* watched, QKeyEvent* key) {
  const bool press = key->type() == QEvent::KeyPress;
  const Qt::KeyboardModifiers mods =
      key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);

  // F1 while a menu of ours is open: help mode, and the highlighted item is chosen, so that
  // its command opens the help.
  if (auto* menu = qobject_cast<QMenu*>(watched); menu && key->key() == Qt::Key_F1) {
    if (!press) return true;
    EnterHelpMode();
    QAction* active = menu->activeAction();
    if (active && !active->menu() && !active->isSeparator()) {
      for (QWidget* popup = QApplication::activePopupWidget(); popup;
           popup = QApplication::activePopupWidget()) {
        popup->close();
      }
      active->trigger();
    }
    return true;
  }
  if (!OwnsWidget(watched) || QApplication::activePopupWidget() != nullptr) return false;

  if (key->key() == Qt::Key_F1 && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
    if (press) {
      if (mods == Qt::ShiftModifier) {
        EnterHelpMode();
      } else {
        OpenHelp();
      }
    } else {
      key->accept();
    }
    return true;
  }
  // F10 opens the menu, as the keyboard's way into "&Súbor", whose Alt+S shows the messages.
  if (key->key() == Qt::Key_F10 && mods == Qt::NoModifier) {
    if (press && !menuBar()->actions().isEmpty()) {
      menuBar()->setActiveAction(menuBar()->actions().front());
    }
    key->accept();
    return true;
  }
  if (key->key() == Qt::Key_Escape && help_mode_) {
    if (press) LeaveHelpMode();
    key->accept();
    return true;
  }
  const std::optional<Command> command = ShortcutCommand(key->key(), key->modifiers());
  if (!command) return false;
  if (press) {
    if (!key->isAutoRepeat() || IsListKeyCommand(*command)) RunCommand(*command);
  } else {
    // ShortcutOverride: claim the key, so no menu mnemonic or shortcut takes it.
    key->accept();
  }
  return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // While the engine waits, the user interface's filter swallows the input after us.
  if (ui_->Waiting()) return QMainWindow::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
      if (FilterKey(watched, static_cast<QKeyEvent*>(event))) return true;
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // In help mode a click on the bars or the list opens the help; the menu bar still
      // opens its menus, whose commands then open it.
      if (help_mode_ && OwnsWidget(watched) && !qobject_cast<QMenuBar*>(watched)) {
        OpenHelp();
        return true;
      }
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

// --- Shutdown ---------------------------------------------------------------------------

bool MainWindow::SaveListsBeforeShutdown() {
  if (!quit_without_asking_) return SaveListsOrAsk(*context_, kQuitWithoutSaving);
  const std::string failed = SaveChangedLists(*context_);
  if (!failed.empty()) {
    std::fprintf(stderr, "tavoli: %s: %s\n", failed.c_str(),
                 Cp1250ToUtf8(std::string(MessageText(kCannotCreate)) + "; " +
                              std::string("zmeny v zozname sa neuložili"_cp))
                     .c_str());
  }
  // Nothing is tried twice: the end of the run writes neither again.
  context_->session.GiveUpLocalList();
  return true;
}

bool MainWindow::PhoneWorkRunning() const {
  return running_depth_ > 0 || ui_->Waiting() || list_view_->Reading() || context_->link.Busy();
}

void MainWindow::QuitWithoutAsking() {
  if (shut_down_) return;
  quit_without_asking_ = true;
  if (PhoneWorkRunning()) {
    // The work ends as Esc ends it; a dialog or box in the way is cancelled; the window then
    // closes as soon as the work is over (RunCommand, Tick).
    StopWorkForClose();
    for (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr;) {
      modal->close();
      QWidget* next = QApplication::activeModalWidget();
      modal = next == modal ? nullptr : next;
    }
    return;
  }
  close();
}

void MainWindow::StopWorkForClose() {
  ui_->RequestStop();
  close_pending_ = true;
  if (ui_->error_boxes_enabled()) {
    ui_->set_error_boxes_enabled(false);
    error_boxes_off_for_close_ = true;
  }
}

void MainWindow::ShutDown() {
  AppContext& context = *context_;
  shut_down_ = true;
  list_view_->StopReading();
  if (context.link.PortOpen() || context.connection.Connected()) {
    context.connection.Disconnect();
    WriteConnectionState();
  }
  SaveWindowPlacements();
  FreeAllLists(context);
  timer_.stop();
  LeaveHelpMode();
  settings_saver_(context.settings);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (shut_down_) {
    event->accept();
    return;
  }
  if (PhoneWorkRunning()) {
    // Phone work runs: it ends as Esc ends it, and the window closes (with the shutdown's
    // questions) once it has ended, never leaving a read going on behind a hidden window.
    // The user asked to leave: the break needs no box of its own.
    StopWorkForClose();
    event->ignore();
    return;
  }
  if (error_boxes_off_for_close_) {
    error_boxes_off_for_close_ = false;
    ui_->set_error_boxes_enabled(true);
  }
  if (!SaveListsBeforeShutdown()) {
    event->ignore();
    return;
  }
  ShutDown();
  event->accept();
}

}  // namespace tavoli
