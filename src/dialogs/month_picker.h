// The month calendar that stands beside the calendar entry dialog: a click on a day puts that
// date into the dialog's date fields (command 4099 to the dialog).
//
// Its layout is in pixels of the client area: the weekday header at y = 5, the days in rows
// of 28 pixels from y = 33, columns of 32 pixels from x = 5, Monday first; the previous,
// today and next buttons in the row after the last day. The window is 234 pixels wide and
// 28 · (rows + 2) + 10 high, where rows counts the header, the day rows and the navigation
// row, and its position is kept in the settings (OrgCX, OrgCY).
#pragma once

#include <QColor>
#include <QDate>
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

namespace tavoli {

struct Settings;

// What the dialog receives when a day is picked.
inline constexpr int kPickerDateCommand = 4099;

class MonthPicker final : public QWidget {
  Q_OBJECT
 public:
  // A picker button's look: a plain day or weekday name, the selected day, and the three
  // navigation buttons.
  enum class ButtonState { kPlain = 0, kSelected = 1, kPrevious = 2, kNext = 3, kToday = 4 };
  struct Button {
    int id = 0;  // 1-31 a day, 101-107 a weekday name, 200 previous, 201 next, 202 today
    ButtonState state = ButtonState::kPlain;
    QRect rect;
    QColor color;
    QString text;
  };
  static constexpr int kPreviousId = 200;
  static constexpr int kNextId = 201;
  static constexpr int kTodayId = 202;
  static constexpr int kWidth = 234;

  // `settings` keeps the window's position and must outlive the picker; `today` is the date
  // the picker opens on (and that "today" returns to while `today_source` is not set).
  MonthPicker(QWidget* dialog, Settings& settings, QDate today);
  ~MonthPicker() override;

  int shown_month() const { return month_; }
  int shown_year() const { return year_; }
  int selected_day() const { return selected_; }
  int first_column() const { return first_column_; }
  int row_count() const { return rows_; }
  const std::vector<Button>& buttons() const { return buttons_; }
  // The date the last picked day stands for.
  QDate SelectedDate() const { return QDate(year_, month_, selected_); }
  // Tells the picker the date "today" shows from now on (tests, and a run past midnight).
  void SetToday(QDate today) { today_ = today; }

  void ShowPreviousMonth();
  void ShowNextMonth();
  void ShowToday();

 signals:
  // Posted to the dialog when a day was picked: kPickerDateCommand.
  void Command(int command);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Rebuild();
  // The month's name and the year, "Február 2027".
  void ShowCaption();
  void Place();
  void RememberPosition();
  void Pick(Button& button);

  Settings& settings_;
  QDate today_;
  int month_ = 1;
  int year_ = 2000;
  int selected_ = 1;
  int first_column_ = 0;
  int rows_ = 0;
  std::vector<Button> buttons_;
};

}  // namespace tavoli
