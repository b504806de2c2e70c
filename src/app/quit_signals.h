// The ways out that come from outside the window: SIGTERM (a logout, a shutdown, `kill`) and
// SIGHUP (the terminal went away). Their handlers only write a byte into a socket pair; the
// window's loop reads it and quits as the session manager's quit does, saving without asking.
//
//   QuitSignals signals;
//   QObject::connect(&signals, &QuitSignals::QuitRequested, &window,
//                    &MainWindow::QuitWithoutAsking);
#pragma once

#include <QObject>
#include <csignal>
#include <memory>

class QSocketNotifier;

namespace tavoli {

class QuitSignals : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers of SIGTERM and SIGHUP; one instance at a time.
  explicit QuitSignals(QObject* parent = nullptr);
  // Puts the handlers that were there before back.
  ~QuitSignals() override;

  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // False when the socket pair could not be made: the signals then keep their old handling.
  bool installed() const { return installed_; }

 signals:
  void QuitRequested();

 private:
  void Drain();

  int fds_[2] = {-1, -1};
  bool installed_ = false;
  struct sigaction old_term_ {};
  struct sigaction old_hup_ {};
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tavoli
