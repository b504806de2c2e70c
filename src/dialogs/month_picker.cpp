#include "dialogs/month_picker.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

#include "app/qt_text.h"
#include "data/calendar/calendar_date.h"
#include "data/settings.h"
#include "texts/name_tables.h"

namespace tavoli {
namespace {

constexpr int kColumn = 32;
constexpr int kRow = 28;
constexpr int kMargin = 5;
constexpr QSize kButtonSize(30, 26);  // the day pictures, within 32 × 28
constexpr int kHeaderId = 100;
const QColor kFace(192, 192, 192);
const QColor kDarkRed(128, 0, 0);
const QColor kGreen(0, 128, 0);

const char* const kWeekdayHeads[7] = {"Po", "Út", "St", "Čt", "Pá", "So", "Ne"};

// Zero days for the years the date rules do not cover (up to 1900, from 2100).
int MonthLength(int year, int month) { return DaysInMonth(year, month); }

// The pictures of the buttons, drawn: a raised key, the same key pressed, and the raised key
// with the navigation marks.
void DrawKey(QPainter& p, const QRect& r, bool pressed) {
  p.fillRect(r, kFace);
  const QColor light = pressed ? QColor(64, 64, 64) : Qt::white;
  const QColor dark = pressed ? Qt::white : QColor(64, 64, 64);
  p.setPen(light);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(dark);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
  p.setPen(pressed ? kFace : QColor(128, 128, 128));
  p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
  p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
}

void DrawPicture(QPainter& p, const MonthPicker::Button& b) {
  using State = MonthPicker::ButtonState;
  DrawKey(p, b.rect, b.state == State::kSelected);
  const QPoint c = b.rect.center();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  if (b.state == State::kPrevious) {
    p.drawPolygon(QPolygon(
        {QPoint(c.x() + 4, c.y() - 6), QPoint(c.x() + 4, c.y() + 6), QPoint(c.x() - 5, c.y())}));
  } else if (b.state == State::kNext) {
    p.drawPolygon(QPolygon(
        {QPoint(c.x() - 4, c.y() - 6), QPoint(c.x() - 4, c.y() + 6), QPoint(c.x() + 5, c.y())}));
  } else if (b.state == State::kToday) {
    p.setBrush(kGreen);
    p.drawEllipse(c, 5, 5);
  }
  p.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace

MonthPicker::MonthPicker(QWidget* dialog, Settings& settings, QDate today)
    : QWidget(dialog, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      settings_(settings),
      today_(today) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowIcon(QIcon(QStringLiteral(":/items/calendar.svg")));
  month_ = today.month();
  year_ = today.year();
  selected_ = today.day();
  // The weekday of the day before the 1st, counted from Sunday, is the 1st's column from Monday.
  first_column_ = (today.dayOfWeek() % 7 - today.day() + 70) % 7;
  ShowCaption();
  Rebuild();
  Place();
}

MonthPicker::~MonthPicker() { RememberPosition(); }

void MonthPicker::Rebuild() {
  buttons_.clear();
  for (int j = 1; j <= 7; ++j) {
    buttons_.push_back(
        {kHeaderId + j, ButtonState::kPlain, QRect(QPoint(kColumn * j - 27, kMargin), kButtonSize),
         j >= 6 ? kDarkRed : QColor(Qt::black), QString::fromUtf8(kWeekdayHeads[j - 1])});
  }
  int column = first_column_;
  int row = 1;
  const int length = MonthLength(year_, month_);
  for (int d = 1; d <= length; ++d) {
    QColor color = column >= 5 ? kDarkRed : QColor(Qt::black);
    if (QDate(year_, month_, d) == today_) color = kGreen;
    buttons_.push_back(
        {d, d == selected_ ? ButtonState::kSelected : ButtonState::kPlain,
         QRect(QPoint(kColumn * column + kMargin, kRow * row + kMargin), kButtonSize), color,
         QString::number(d)});
    if (++column > 6 && d < length) {
      column = 0;
      ++row;
    }
  }
  ++row;  // the navigation row
  const int y = kRow * row + kMargin;
  buttons_.push_back(
      {kPreviousId, ButtonState::kPrevious, QRect(QPoint(69, y), kButtonSize), {}, {}});
  buttons_.push_back({kTodayId, ButtonState::kToday, QRect(QPoint(101, y), kButtonSize), {}, {}});
  buttons_.push_back({kNextId, ButtonState::kNext, QRect(QPoint(133, y), kButtonSize), {}, {}});
  rows_ = row + 2;
  setFixedSize(kWidth, kRow * rows_ + 10);
}

void MonthPicker::ShowCaption() {
  // The year stays in the caption after every step: without it a user paging through the
  // months cannot tell which year the days belong to.
  setWindowTitle(ToQString(MonthName(month_)) + QLatin1Char(' ') + QString::number(year_));
}

void MonthPicker::Place() { move(settings_.month_picker_left, settings_.month_picker_top); }

void MonthPicker::RememberPosition() {
  settings_.month_picker_left = static_cast<std::int16_t>(pos().x());
  settings_.month_picker_top = static_cast<std::int16_t>(pos().y());
}

void MonthPicker::ShowPreviousMonth() {
  if (--month_ < 1) {
    month_ = 12;
    --year_;
  }
  first_column_ = ((first_column_ - MonthLength(year_, month_)) % 7 + 7) % 7;
  selected_ = 1;
  ShowCaption();
  Rebuild();
  Place();
  update();
}

void MonthPicker::ShowNextMonth() {
  first_column_ = (first_column_ + MonthLength(year_, month_)) % 7;
  if (++month_ > 12) {
    month_ = 1;
    ++year_;
  }
  selected_ = 1;
  ShowCaption();
  Rebuild();
  Place();
  update();
}

void MonthPicker::ShowToday() {
  month_ = today_.month();
  year_ = today_.year();
  selected_ = today_.day();
  first_column_ = (today_.dayOfWeek() % 7 - today_.day() + 70) % 7;
  ShowCaption();
  Rebuild();
  Place();
  update();
}

void MonthPicker::Pick(Button& button) {
  for (Button& b : buttons_) {
    if (b.state == ButtonState::kSelected) {
      b.state = ButtonState::kPlain;
      update(b.rect);
    }
  }
  button.state = ButtonState::kSelected;
  selected_ = button.id;
  update(button.rect);
  // Posted, as the dialog reads the date once the click is over.
  QMetaObject::invokeMethod(
      this, [this] { emit Command(kPickerDateCommand); }, Qt::QueuedConnection);
}

void MonthPicker::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const bool left = event->button() == Qt::LeftButton;
  if (!left && event->button() != Qt::RightButton) return;
  for (Button& b : buttons_) {
    if (!b.rect.contains(at)) continue;
    const int id = b.id;
    if (id >= 1 && id <= 31) {
      Pick(b);
    } else if (left && id == kPreviousId) {
      ShowPreviousMonth();
    } else if (left && id == kNextId) {
      ShowNextMonth();
    } else if (left && id == kTodayId) {
      ShowToday();
    }
    return;
  }
}

void MonthPicker::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.fillRect(event->rect(), palette().window());
  for (const Button& b : buttons_) {
    if (!event->rect().intersects(b.rect)) continue;
    DrawPicture(p, b);
    if (b.text.isEmpty()) continue;
    QRect text_rect = b.rect;
    if (b.state == ButtonState::kSelected) text_rect.translate(1, 1);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(kFace);
    p.setPen(b.color);
    p.drawText(text_rect, Qt::AlignCenter, b.text);
  }
}

void MonthPicker::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  RememberPosition();
}

void MonthPicker::closeEvent(QCloseEvent* event) {
  RememberPosition();
  QWidget::closeEvent(event);
}

}  // namespace tavoli
