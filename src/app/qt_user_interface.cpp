/*
 * Serves the engine's requests for boxes, code prompts and waits with Qt widgets. Message boxes
 * and prompts run modally and return the answer, while busy boxes are built once and then shown
 * and hidden. During a wait, Yield runs events and the filter on the application object swallows
 * input for as long as yield_depth_ is above zero. Esc sets two flags there: esc_wake_ ends the
 * wait in course, and esc_ stays set until EscPressed takes it.
 */
#include "app/qt_user_interface.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include "app/access_code_dialogs.h"
#include "app/button_texts.h"
#include "app/qt_text.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr int kErrorCaption = 37;   // "Chyba"
constexpr int kNoticeCaption = 98;  // "Upozornenie"
// How long a busy box may take to appear before the work goes on without it.
constexpr int kBusyBoxExposeMs = 200;

// The filter swallows these types during a wait. Types that fall to the default, such as paint,
// timer and close events, still reach their receiver, so an input type left out here could start a
// command inside the waiting one.
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::DragEnter:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// The picture of the busy boxes: a handset beside a computer screen, drawn here.
QPixmap BusyPicture() {
  QPixmap picture(32, 32);
  picture.fill(QColor(192, 192, 192));
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(0, 0, 128));
  p.drawRect(2, 6, 17, 13);  // screen
  p.setBrush(QColor(0, 160, 160));
  p.drawRect(4, 8, 13, 9);
  p.setBrush(QColor(128, 128, 128));
  p.drawRect(6, 22, 9, 3);  // stand
  p.setBrush(QColor(40, 40, 40));
  p.drawRoundedRect(21, 4, 9, 24, 2, 2);  // phone
  p.setBrush(QColor(150, 200, 150));
  p.drawRect(23, 8, 5, 6);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // The keypad: steps of 3 put the 2 × 2 keys at x 23 and 26 and y 17, 20 and 23, one pixel apart.
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 2; ++col) p.drawRect(23 + col * 3, 17 + row * 3, 2, 2);
  }
  return picture;
}

class BusyBoxDialog : public QDialog {
 public:
  using QDialog::QDialog;

 protected:
  // The box has no input of its own: the window manager's close button does nothing.
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
  // QDialog's own handler would dismiss the box on Esc; it has to stay up until HideBusy.
  void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
};

}  // namespace

QtUserInterface::QtUserInterface(QObject* parent) : QObject(parent) {
  // A filter on the application object sees the events of every window, so no widget has to
  // cooperate.
  if (qApp) qApp->installEventFilter(this);
}

QtUserInterface::~QtUserInterface() {
  if (qApp) qApp->removeEventFilter(this);
  // A box with a parent is left to that widget, which deletes its children; one made while owner_
  // was null has no parent and is deleted here.
  for (QDialog*& box : busy_) {
    if (box && !box->parent()) delete box;
    box = nullptr;
  }
}

UserInterface::Button QtUserInterface::Box(BoxKind kind, std::string_view caption,
                                           std::string_view text) {
  QMessageBox::Icon icon = QMessageBox::Information;
  QString title = ToQString(caption);
  // Only questions, stops and infos show the caller's caption; the other kinds replace it with a
  // fixed message text.
  switch (kind) {
    case BoxKind::kError:
      icon = QMessageBox::Critical;
      title = ToQString(MessageText(kErrorCaption));
      break;
    case BoxKind::kNotice:
      icon = QMessageBox::Information;
      title = ToQString(MessageText(kNoticeCaption));
      break;
    case BoxKind::kQuestion:
      icon = QMessageBox::Question;
      break;
    case BoxKind::kStop:
      icon = QMessageBox::Critical;
      break;
    case BoxKind::kInfo:
      icon = QMessageBox::Information;
      break;
    case BoxKind::kConfirm:
      icon = QMessageBox::Question;
      title = ToQString(MessageText(kNoticeCaption));
      break;
  }
  QMessageBox box(icon, title, ToQString(text), QMessageBox::NoButton, owner_);
  box.setObjectName(QStringLiteral("MessageBox"));
  if (kind == BoxKind::kConfirm) {
    QPushButton* yes = box.addButton(YesButtonText(), QMessageBox::YesRole);
    yes->setObjectName(QStringLiteral("yes"));
    QPushButton* no = box.addButton(NoButtonText(), QMessageBox::NoRole);
    no->setObjectName(QStringLiteral("no"));
    // No is both the Esc and the default button, so a hasty Enter or a closed box declines.
    box.setEscapeButton(no);
    box.setDefaultButton(no);
    box.exec();
    return box.clickedButton() == yes ? Button::kOk : Button::kCancel;
  }
  QPushButton* ok = box.addButton(OkButtonText(), QMessageBox::AcceptRole);
  ok->setObjectName(QStringLiteral("ok"));
  QPushButton* cancel = nullptr;
  if (kind == BoxKind::kQuestion) {
    cancel = box.addButton(CancelButtonText(), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    box.setEscapeButton(cancel);
  } else {
    // With a single button, Esc counts as OK too, so these kinds return kOk however the box is
    // dismissed.
    box.setEscapeButton(ok);
  }
  box.setDefaultButton(ok);
  box.exec();
  return box.clickedButton() == ok ? Button::kOk : Button::kCancel;
}

QDialog* QtUserInterface::MakeBusyBox(BusyBox box) {
  const bool opening = box == BusyBox::kOpeningPort;
  // CustomizeWindowHint drops the default title bar controls, leaving just the title.
  auto* dialog =
      new BusyBoxDialog(owner_, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  dialog->setObjectName(opening ? QStringLiteral("BusyBox206") : QStringLiteral("BusyBox205"));
  dialog->setModal(false);
  dialog->setWindowTitle(opening ? QString::fromUtf8("Čítanie dát z telefónu")
                                 : QString::fromUtf8("Komunikácia s telefónom"));
  auto* frame = new QFrame(dialog);
  frame->setFrameShape(QFrame::Panel);
  frame->setFrameShadow(QFrame::Sunken);
  auto* layout = new QHBoxLayout(frame);
  auto* picture = new QLabel(frame);
  picture->setObjectName(QStringLiteral("picture201"));
  picture->setPixmap(BusyPicture());
  layout->addWidget(picture);
  auto* text =
      new QLabel(opening ? QString::fromUtf8("Otváram port a kontrolujem pripojenie telefónu")
                         : QString::fromUtf8("Prebieha komunikácia s mobilným telefónom, "
                                             "prosím, čakajte ..."),
                 frame);
  text->setWordWrap(true);
  text->setMinimumWidth(220);
  layout->addWidget(text, 1);
  auto* outer = new QHBoxLayout(dialog);
  outer->addWidget(frame);
  dialog->setFocusPolicy(Qt::NoFocus);
  // Showing the box must not take the focus away from the window the user works in.
  dialog->setAttribute(Qt::WA_ShowWithoutActivating);
  return dialog;
}

QDialog* QtUserInterface::BusyBoxWidget(BusyBox box) const {
  // Slot 1 holds the box for opening the port, slot 0 the other; ShowBusy and HideBusy use the
  // same mapping.
  QDialog* dialog = busy_[box == BusyBox::kOpeningPort ? 1 : 0];
  return dialog && dialog->isVisible() ? dialog : nullptr;
}

void QtUserInterface::ShowBusy(BusyBox box) {
  // A reference, so that a newly made box is stored in its slot and used again next time.
  QDialog*& dialog = busy_[box == BusyBox::kOpeningPort ? 1 : 0];
  if (dialog && dialog->isVisible()) return;
  if (!dialog) dialog = MakeBusyBox(box);
  // The size has to be settled before the centring below uses it: a 300 × 100 box over a frame
  // centred at (500, 400) goes to (350, 350).
  dialog->adjustSize();
  if (owner_) {
    const QRect frame = owner_->frameGeometry();
    dialog->move(frame.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
  }
  dialog->show();
  // Painted at once: the work that follows blocks the window. The window system is given a
  // moment to map the box; user input stays queued meanwhile.
  QElapsedTimer waited;
  waited.start();
  while (dialog->windowHandle() && !dialog->windowHandle()->isExposed() &&
         waited.elapsed() < kBusyBoxExposeMs) {
    // Socket notifiers are held back so that no descriptor's handler runs while the box is only
    // being shown.
    QCoreApplication::processEvents(
        QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers, 10);
  }
  // repaint draws immediately, where update would only queue a paint for an event loop that may
  // not run soon.
  dialog->repaint();
}

void QtUserInterface::HideBusy(BusyBox box) {
  QDialog* dialog = busy_[box == BusyBox::kOpeningPort ? 1 : 0];
  if (dialog && dialog->isVisible()) dialog->hide();
}

void QtUserInterface::ShowProgress(std::string_view text) {
  if (progress_) progress_(ToQString(text));
}

void QtUserInterface::RefreshStatus() {
  if (refresh_) refresh_();
}

std::optional<std::string> QtUserInterface::AskAccessCode(std::string_view kind_label) {
  AccessCodeDialog dialog(ToQString(kind_label), QString(), owner_);
  auto answer = dialog.Ask();
  if (!answer) return std::nullopt;
  // nullopt above means no answer was given; in an answer, a character that cp1250 lacks becomes
  // '?'.
  return ToCp1250(answer->first);
}

std::optional<UserInterface::PukAnswer> QtUserInterface::AskPuk(std::string_view puk_label,
                                                                std::string_view new_label) {
  AccessCodeDialog dialog(ToQString(puk_label), ToQString(new_label), owner_);
  auto answer = dialog.Ask();
  if (!answer) return std::nullopt;
  return PukAnswer{ToCp1250(answer->first), ToCp1250(answer->second)};
}

void QtUserInterface::Yield(int fd, int timeout_ms) {
  // A counter and not a flag, because an event handled during the wait may enter Yield again;
  // input stays blocked until the outermost call returns.
  ++yield_depth_;
  // Esc ends the one wait it interrupts, so the engine can look at it; the waits after it
  // block as usual even though the press stays noted until EscPressed takes it. (Returning at
  // once while it is noted would spin through the rest of the reply's time-out.)
  esc_wake_ = false;
  // Pending events run first, so an Esc already in the queue skips the port wait altogether.
  if (fd < 0 && port_wait_) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!esc_wake_) port_wait_(fd, timeout_ms);
  } else {
    QEventLoop loop;
    // Saved and put back below, so that after a nested wait Esc again ends the outer one.
    QObject* outer = current_loop_;
    current_loop_ = &loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A negative time-out becomes 0, which still lets the loop handle pending events once before
    // it quits.
    timer.start(std::max(0, timeout_ms));
    std::unique_ptr<QSocketNotifier> notifier;
    // With neither a descriptor nor port_wait_, the wait is a plain pause that the timer or Esc
    // ends.
    if (fd >= 0) {
      // Readable or hung up: either way the engine has something to look at.
      notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
      QObject::connect(notifier.get(), &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    }
    // Data, time-out and Esc all end the loop alike and Yield does not report which, so the caller
    // has to check the port and EscPressed itself.
    loop.exec();
    current_loop_ = outer;
  }
  --yield_depth_;
}

void QtUserInterface::RequestStop() {
  esc_ = true;
  esc_wake_ = true;
  // Outside a loop there is nothing to quit. The next Yield clears esc_wake_ and waits in full,
  // but esc_ still reaches the next EscPressed.
  if (current_loop_) static_cast<QEventLoop*>(current_loop_)->quit();
}

// Reading clears the note, so several presses before one look count as a single stop.
bool QtUserInterface::EscPressed() {
  const bool pressed = esc_;
  esc_ = false;
  return pressed;
}

bool QtUserInterface::eventFilter(QObject* watched, QEvent* event) {
  // Outside a wait all events pass, which keeps message boxes and code prompts usable between
  // commands.
  if (yield_depth_ == 0 || !IsUserInput(event->type())) {
    return QObject::eventFilter(watched, event);
  }
  // Only the press is noted; the release and the shortcut events of the same key are just
  // swallowed.
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    esc_ = true;
    esc_wake_ = true;
    if (current_loop_) static_cast<QEventLoop*>(current_loop_)->quit();
  }
  // True ends the delivery, for Esc as well, so the key cannot also close a dialog that has the
  // focus.
  return true;
}

}  // namespace tavoli
