// The core's user interface in Qt: the message boxes, the two "please wait" boxes, the
// progress texts of status field 3, the access-code prompts, and the engine's wait.
//
// The wait (Yield) is a nested event loop on the port's descriptor and the time-out. While
// it runs, keyboard and mouse input to every window of the program is swallowed (Esc is
// noted for EscPressed), while paint and window-system events go on: the window repaints,
// shows progress and can be moved, and no command starts inside the one that waits. Boxes and
// code prompts the core shows between two commands take input as usual.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "texts/user_interface.h"

class QDialog;
class QSocketNotifier;
class QWidget;

namespace tavoli {

class QtUserInterface : public QObject, public UserInterface {
  Q_OBJECT
 public:
  explicit QtUserInterface(QObject* parent = nullptr);
  ~QtUserInterface() override;

  // The window the boxes belong to (the main window).
  void SetOwner(QWidget* owner) { owner_ = owner; }
  // Where progress texts go (status field 3, repainted at once) and what refreshes the
  // connection state.
  void SetProgressSink(std::function<void(const QString&)> sink) { progress_ = std::move(sink); }
  void SetStatusRefresh(std::function<void()> refresh) { refresh_ = std::move(refresh); }
  // How to wait on a port without a descriptor (the in-process simulated phone of the
  // tests): called instead of waiting on one, after the pending window events ran.
  void SetPortWait(std::function<void(int fd, int timeout_ms)> wait) {
    port_wait_ = std::move(wait);
  }

  Button Box(BoxKind kind, std::string_view caption, std::string_view text) override;
  void ShowBusy(BusyBox box) override;
  void HideBusy(BusyBox box) override;
  void ShowProgress(std::string_view text) override;
  void RefreshStatus() override;
  std::optional<std::string> AskAccessCode(std::string_view kind_label) override;
  std::optional<PukAnswer> AskPuk(std::string_view puk_label, std::string_view new_label) override;
  void Yield(int fd, int timeout_ms) override;
  bool EscPressed() override;

  // Stands for an Esc press: the wait in course (if any) ends, and the engine's next look at
  // EscPressed stops its work (a close of the window during phone work).
  void RequestStop();

  // The engine waits in Yield right now: user input is being swallowed.
  bool Waiting() const { return yield_depth_ > 0; }
  // The busy box `box` is shown (for the tests).
  QDialog* BusyBoxWidget(BusyBox box) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QDialog* MakeBusyBox(BusyBox box);

  QWidget* owner_ = nullptr;
  std::function<void(const QString&)> progress_;
  std::function<void()> refresh_;
  std::function<void(int, int)> port_wait_;
  std::array<QDialog*, 2> busy_{};  // 205, 206; owned by the owner window or by us
  int yield_depth_ = 0;
  bool esc_ = false;                 // noted for EscPressed
  bool esc_wake_ = false;            // an Esc came during the current wait, which ends it
  QObject* current_loop_ = nullptr;  // the QEventLoop of the innermost wait
};

}  // namespace tavoli
