// Stand-ins for the painted bars while they are being built: the same outline (constructors,
// signals, setters) so that the main window, its tests and the program compile and run
// against it; they draw plain strips of the bars' heights. window_bars.h picks the real bars
// as soon as they are in the tree; then this file and its .cpp go.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <optional>

namespace tavoli {

struct PlaceholderBarTables {};
std::optional<PlaceholderBarTables> LoadPlaceholderBarTables(QString* error);

class PlaceholderToolBar : public QWidget {
  Q_OBJECT
 public:
  PlaceholderToolBar(const PlaceholderBarTables&, QWidget* parent);
  QSize sizeHint() const override { return {640, 32}; }
  void SetHelpMode(bool on) { help_mode_ = on; }
 signals:
  void CommandRequested(int command);
  void HelpRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool help_mode_ = false;
};

class PlaceholderStatusBar : public QWidget {
  Q_OBJECT
 public:
  PlaceholderStatusBar(const PlaceholderBarTables&, QWidget* parent);
  QSize sizeHint() const override { return {640, 23}; }
  void SetFieldText(int field, const QString& text);
  QString FieldText(int field) const;
  void SetHelpMode(bool on) { help_mode_ = on; }
 signals:
  void HelpRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::array<QString, 6> texts_;
  bool help_mode_ = false;
};

class PlaceholderColumnHeader : public QWidget {
  Q_OBJECT
 public:
  explicit PlaceholderColumnHeader(QWidget* parent);
  QSize sizeHint() const override { return {640, 16}; }
  void SetPositions(const std::array<int, 6>& positions) { positions_ = positions; }
  std::array<int, 6> Positions() const { return positions_; }
  void SetSortColumn(int column) { sort_column_ = column; }
  int SortColumn() const { return sort_column_; }
  void SetSortButtonsActive(bool active) { active_ = active; }
  void SetHelpMode(bool on) { help_mode_ = on; }
 signals:
  void CommandRequested(int command);
  void HelpRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::array<int, 6> positions_{};
  int sort_column_ = 2;
  bool active_ = true;
  bool help_mode_ = false;
};

}  // namespace tavoli
