// DL_LOGSTART "Logovanie BTS": polls the phone every LogBtsUpdate seconds for
// its operator, signal and serving cell, logs each change to Tavoli.log, and keeps the
// user's description of a cell. A small plot shows the signal over the opening, so a walk
// between cells shows at a glance.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <optional>
#include <vector>

#include "session/bts_log.h"

namespace tavoli {

struct AppContext;

// The signal strength of each poll, -113 to -51 dBm; a gap where it was unknown.
class SignalPlot : public QWidget {
 public:
  explicit SignalPlot(QWidget* parent);
  void Add(std::optional<int> dbm);
  const std::vector<std::optional<int>>& samples() const { return samples_; }
  QSize sizeHint() const override { return {300, 90}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<std::optional<int>> samples_;
};

class BtsLogDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kOperatorId = 180;
  static constexpr int kSignalId = 161;
  static constexpr int kCellId = 179;
  static constexpr int kDescriptionId = 109;
  static constexpr int kStoreId = 503;

  // Starts the timer and polls once at once.
  BtsLogDialog(AppContext& context, QWidget* parent);

  // One tick of the timer (also for a test).
  void Tick();
  // Button 503.
  void StoreDescription();

  QLabel* operator_text() const { return operator_; }
  QLabel* signal_text() const { return signal_; }
  QLabel* cell_text() const { return cell_; }
  QLabel* state_text() const { return state_; }
  QLabel* interval_text() const { return interval_; }
  QLineEdit* description() const { return description_; }
  // Why the last character typed into the description was refused; empty once typing goes on.
  QLabel* refusal_text() const { return refusal_; }
  QPushButton* store_button() const { return store_; }
  const QTimer& timer() const { return timer_; }
  const SignalPlot& plot() const { return *plot_; }
  BtsLog& log() { return log_; }

 private:
  void Show(BtsLog::PollResult result);

  AppContext& context_;
  BtsLog log_;
  QTimer timer_;
  QLabel* operator_;
  QLabel* signal_;
  QLabel* cell_;
  QLabel* state_;
  QLabel* interval_;
  QLineEdit* description_;
  QLabel* refusal_;
  QPushButton* store_;
  SignalPlot* plot_;
};

}  // namespace tavoli
