#include "dialogs/bts_log_dialog.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>
#include <functional>

#include "app/field_keys.h"
#include "app/qt_text.h"
#include "dialogs/picture_window.h"
#include "session/app_context.h"
#include "texts/cp1250.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr int kDisconnected = 97;  // "Odpojené"
constexpr int kDbmLow = -113;
constexpr int kDbmHigh = -51;

QLabel* Field(QWidget* parent, int id) {
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("control%1").arg(id));
  label->setMinimumWidth(260);
  label->setFrameShape(QFrame::StyledPanel);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// Refuses a ";" in the description and calls `refused` when it did.
class RefusingValidator final : public QValidator {
 public:
  RefusingValidator(QObject* parent, std::function<void()> refused)
      : QValidator(parent), refused_(std::move(refused)) {}
  State validate(QString& input, int&) const override {
    if (!input.contains(QLatin1Char(';'))) return Acceptable;
    refused_();
    return Invalid;
  }

 private:
  std::function<void()> refused_;
};

QString Cut(const std::string& text) {
  return ToQString(std::string_view(text).substr(0, kBtsTextMax));
}

}  // namespace

SignalPlot::SignalPlot(QWidget* parent) : QWidget(parent) { setMinimumSize(300, 90); }

void SignalPlot::Add(std::optional<int> dbm) {
  samples_.push_back(dbm);
  update();
}

void SignalPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(QColor(160, 160, 160));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  QFont font = painter.font();
  font.setPixelSize(10);
  painter.setFont(font);
  const int left = 34;
  const QRect area = rect().adjusted(left, 6, -6, -6);
  painter.setPen(QColor(90, 90, 90));
  painter.drawText(QRect(2, area.top() - 6, left - 4, 12), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(kDbmHigh));
  painter.drawText(QRect(2, area.bottom() - 6, left - 4, 12), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(kDbmLow));
  painter.setPen(QColor(225, 225, 225));
  for (int dbm = -100; dbm <= -60; dbm += 20) {
    const int y = area.bottom() - (dbm - kDbmLow) * area.height() / (kDbmHigh - kDbmLow);
    painter.drawLine(area.left(), y, area.right(), y);
  }
  if (samples_.empty()) return;
  // The latest samples that fit, three pixels apart.
  const std::size_t fit = static_cast<std::size_t>(std::max(2, area.width() / 3));
  const std::size_t first = samples_.size() > fit ? samples_.size() - fit : 0;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(29, 111, 209), 2));
  QPainterPath path;
  bool drawing = false;
  for (std::size_t i = first; i < samples_.size(); ++i) {
    const int x = area.left() + static_cast<int>(i - first) * 3;
    if (!samples_[i]) {
      drawing = false;
      continue;
    }
    const int dbm = std::clamp(*samples_[i], kDbmLow, kDbmHigh);
    const int y = area.bottom() - (dbm - kDbmLow) * area.height() / (kDbmHigh - kDbmLow);
    if (drawing) {
      path.lineTo(x, y);
    } else {
      path.moveTo(x, y);
      path.lineTo(x + 0.5, y);
    }
    drawing = true;
  }
  painter.drawPath(path);
}

BtsLogDialog::BtsLogDialog(AppContext& context, QWidget* parent)
    : QDialog(parent),
      context_(context),
      log_(context),
      operator_(Field(this, kOperatorId)),
      signal_(Field(this, kSignalId)),
      cell_(Field(this, kCellId)),
      state_(new QLabel(this)),
      interval_(new QLabel(this)),
      description_(new QLineEdit(this)),
      refusal_(new QLabel(this)),
      store_(new QPushButton(this)),
      plot_(new SignalPlot(this)) {
  setObjectName("DL_LOGSTART");
  setWindowTitle(ToQString("Logovanie BTS"_cp));
  setModal(true);
  description_->setObjectName(QStringLiteral("control%1").arg(kDescriptionId));
  description_->setMaxLength(static_cast<int>(kBtsTextMax));
  // The settings file would read ";" as the start of a comment. The refusal is told beside
  // the field: a key that does nothing looks like a broken keyboard.
  description_->setValidator(new RefusingValidator(description_, [this] {
    refusal_->setText(ToQString("Znak „;“ popis obsahovať nemôže."_cp));
    refusal_->show();
  }));
  refusal_->setObjectName(QStringLiteral("refusal"));
  refusal_->setStyleSheet(QStringLiteral("color: #a00000"));
  refusal_->hide();
  connect(description_, &QLineEdit::textEdited, refusal_, [this] {
    refusal_->clear();
    refusal_->hide();
  });
  store_->setObjectName(QStringLiteral("control%1").arg(kStoreId));
  store_->setIcon(QIcon(PictureWindow::Picture("dlLogStore")));
  store_->setIconSize(QSize(24, 22));
  store_->setToolTip(ToQString("Uložiť popis"_cp));
  connect(store_, &QPushButton::clicked, this, &BtsLogDialog::StoreDescription);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(ToQString("Operátor"_cp), this), 0, 0);
  grid->addWidget(operator_, 0, 1, 1, 2);
  grid->addWidget(new QLabel(ToQString("Int. sig."_cp), this), 1, 0);
  grid->addWidget(signal_, 1, 1, 1, 2);
  grid->addWidget(new QLabel(ToQString("BTS"_cp), this), 2, 0);
  grid->addWidget(cell_, 2, 1, 1, 2);
  grid->addWidget(FieldLabel(ToQString("&Popis"_cp), description_, this), 3, 0);
  grid->addWidget(description_, 3, 1);
  grid->addWidget(store_, 3, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(refusal_);
  layout->addWidget(plot_);
  layout->addWidget(state_);
  layout->addWidget(interval_);

  const int seconds = BtsIntervalSeconds(context_.settings.log_bts_update);
  QString interval = ToQString("Interval merania: %1 s"_cp).arg(seconds);
  if (seconds != context_.settings.log_bts_update) {
    interval += ToQString(" (nastavených %1 s, povolené je 1 až 65 s)"_cp)
                    .arg(context_.settings.log_bts_update);
  }
  interval_->setText(interval);
  timer_.setInterval(seconds * 1000);
  connect(&timer_, &QTimer::timeout, this, &BtsLogDialog::Tick);
  timer_.start();
  Tick();
}

void BtsLogDialog::Tick() { Show(log_.Poll(LocalClockTime())); }

void BtsLogDialog::StoreDescription() {
  const std::string text = ToCp1250(description_->text());
  if (log_.StoreDescription(text, LocalClockTime())) Show(BtsLog::PollResult::kLogged);
}

void BtsLogDialog::Show(BtsLog::PollResult result) {
  switch (result) {
    case BtsLog::PollResult::kBusy:
      return;
    case BtsLog::PollResult::kDisconnected:
      state_->setText(ToQString(MessageText(kDisconnected)));
      return;
    case BtsLog::PollResult::kUnchanged:
      state_->clear();
      plot_->Add(SignalDbm(log_.last().signal));
      return;
    case BtsLog::PollResult::kLogged:
      state_->clear();
      operator_->setText(Cut(log_.last().operator_name));
      signal_->setText(Cut(log_.last().signal));
      cell_->setText(Cut(log_.last().cell));
      description_->setText(Cut(log_.description()));
      plot_->Add(SignalDbm(log_.last().signal));
      return;
  }
}

}  // namespace tavoli
