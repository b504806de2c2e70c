#include "dialogs/sms_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>

#include "app/field_keys.h"
#include "app/qt_text.h"
#include "dialogs/dialog_pictures.h"
#include "dialogs/item_validators.h"
#include "services/sms/sms_composition.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

constexpr int kNumberFieldLength = 39;
constexpr int kValidityFieldLength = 4;

QString Q(std::string_view cp1250) { return ToQString(cp1250); }

// The characters of the text without its line breaks: what the counter counts and what the
// edit holds at most 760 of.
int CountedLength(const QString& text) {
  int n = 0;
  for (const QChar c : text) n += (c == '\n' || c == '\r') ? 0 : 1;
  return n;
}

}  // namespace

SmsDialog::SmsDialog(AppContext& context, QWidget* parent, std::string* draft)
    : QDialog(parent), context_(context), draft_(draft) {
  setWindowTitle(Q("Správa SMS"_cp));

  recipient_ = new QComboBox;
  recipient_->setEditable(true);
  recipient_->setInsertPolicy(QComboBox::NoInsert);
  // The limit holds for typing: a list line longer than the field is shown whole, so that
  // choosing it still sends to that entry's number.
  recipient_->lineEdit()->setValidator(TextValidator(recipient_->lineEdit(), kNumberFieldLength));
  recipient_->setMinimumContentsLength(28);

  text_ = new QPlainTextEdit;
  text_->setTabChangesFocus(true);
  text_->setMinimumSize(360, 120);
  counter_ = new QLabel("0/760/1");
  counter_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* text_frame = new QGroupBox(Q("&Text správy"_cp));
  auto* text_layout = new QVBoxLayout(text_frame);
  text_layout->addWidget(text_);
  text_layout->addWidget(counter_);

  flash_ = new QCheckBox(Q("Len na &displej telefónu"_cp));
  report_ = new QCheckBox(Q("Pot&vrdenie o doručení"_cp));
  diacritics_ = new QCheckBox(Q("Zrušiť d&iakritiku"_cp));
  unicode_ = new QCheckBox(Q("Uni&code (UCS-2)"));
  unicode_->setToolTip(
      Q("Písmená, ktoré abeceda GSM nemá (č, ť, ľ, ž, ô ...), prídu nezmenené; "
        "do jednej správy sa zmestí 70 znakov"_cp));

  service_centre_ = new QLineEdit;
  service_centre_->setMaxLength(kNumberFieldLength);
  minutes_ = new QRadioButton(Q("&Minút"_cp));
  hours_ = new QRadioButton(Q("&Hodín"_cp));
  days_ = new QRadioButton(Q("D&ní"_cp));
  auto* units = new QButtonGroup(this);
  for (QRadioButton* b : {minutes_, hours_, days_}) units->addButton(b);
  validity_ = new QLineEdit;
  validity_->setMaxLength(kValidityFieldLength);
  validity_->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), validity_));
  validity_->setMaximumWidth(60);

  // A message costs money and cannot be called back: no button is the default, so Return
  // never stores or sends; the buttons take a click or their Alt key.
  store_ = new QPushButton(Q("&Uložiť"_cp));
  send_ = new QPushButton(Q("&Odoslať"_cp));
  for (QPushButton* b : {store_, send_}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  auto* picture = new QLabel;
  picture->setPixmap(EnvelopePicture());

  auto* options = new QGridLayout;
  options->addWidget(FieldLabel(Q("&Stredisko služieb"_cp), service_centre_), 0, 0);
  options->addWidget(service_centre_, 0, 1, 1, 3);
  options->addWidget(FieldLabel(Q("P&latnosť"_cp), validity_), 1, 0);
  options->addWidget(validity_, 1, 1);
  auto* unit_row = new QHBoxLayout;
  for (QRadioButton* b : {minutes_, hours_, days_}) unit_row->addWidget(b);
  options->addLayout(unit_row, 1, 2, 1, 2);

  auto* boxes = new QVBoxLayout;
  for (QCheckBox* b : {flash_, report_, diacritics_, unicode_}) boxes->addWidget(b);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(picture, 0, Qt::AlignHCenter);
  buttons->addStretch();
  buttons->addWidget(store_);
  buttons->addWidget(send_);

  auto* left = new QVBoxLayout;
  auto* recipient_row = new QHBoxLayout;
  recipient_row->addWidget(FieldLabel(Q("&Príjemca"_cp), recipient_));
  recipient_row->addWidget(recipient_, 1);
  left->addLayout(recipient_row);
  left->addWidget(text_frame, 1);
  left->addLayout(boxes);
  left->addLayout(options);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);

  SmsForm form = OpenSmsForm(context_);
  message_text_ = form.text;
  if (draft_ && form.text.empty()) form.text = *draft_;
  Fill(form);
  // Return in a one-line field goes on to the next control, as Tab does.
  for (QWidget* field :
       {static_cast<QWidget*>(recipient_), static_cast<QWidget*>(recipient_->lineEdit()),
        static_cast<QWidget*>(service_centre_), static_cast<QWidget*>(validity_)}) {
    field->installEventFilter(this);
  }

  connect(text_, &QPlainTextEdit::textChanged, this, &SmsDialog::TextChanged);
  // The counter counts the way the message will go.
  connect(unicode_, &QCheckBox::clicked, this, &SmsDialog::UpdateCounter);
  connect(diacritics_, &QCheckBox::clicked, this, &SmsDialog::UpdateCounter);
  connect(store_, &QPushButton::clicked, this, [this] { StoreOrSend(SmsSendMode::kStore); });
  connect(send_, &QPushButton::clicked, this, [this] { StoreOrSend(SmsSendMode::kSend); });
}

void SmsDialog::Fill(const SmsForm& form) {
  recipients_ = form.recipients;
  for (const SmsRecipientItem& item : form.recipients) recipient_->addItem(Q(item.line));
  const int item = RecipientItemFor(form.recipients, form.recipient);
  if (item >= 0) {
    recipient_->setCurrentIndex(item);
  } else {
    recipient_->setCurrentIndex(-1);
    recipient_->setEditText(Q(form.recipient));
  }
  text_->setPlainText(Q(form.text));
  flash_->setChecked(form.flash);
  report_->setChecked(form.status_report);
  diacritics_->setChecked(form.remove_diacritics);
  unicode_->setChecked(form.unicode);
  minutes_->setChecked(form.unit == SmsValidityUnit::kMinutes);
  hours_->setChecked(form.unit == SmsValidityUnit::kHours);
  days_->setChecked(form.unit == SmsValidityUnit::kDays);
  validity_->setText(Q(form.validity));
  service_centre_->setText(Q(form.service_centre));
  UpdateCounter();
}

SmsForm SmsDialog::Form() const {
  SmsForm form;
  form.recipients = recipients_;
  form.recipient = ToCp1250(recipient_->currentText());
  form.text = ToCp1250(text_->toPlainText());
  form.flash = flash_->isChecked();
  form.status_report = report_->isChecked();
  form.remove_diacritics = diacritics_->isChecked();
  form.unicode = unicode_->isChecked();
  form.unit = hours_->isChecked()     ? SmsValidityUnit::kHours
              : minutes_->isChecked() ? SmsValidityUnit::kMinutes
                                      : SmsValidityUnit::kDays;
  form.validity = ToCp1250(validity_->text());
  form.service_centre = ToCp1250(service_centre_->text());
  return form;
}

void SmsDialog::TextChanged() {
  const QString text = text_->toPlainText();
  // What the message can carry: a character cp1250 lacks (a Cyrillic letter, an emoji) goes
  // as "?", so the edit shows it so and counts it as the one character it becomes.
  QString kept = ToQString(ToCp1250(text));
  bool rewrite = kept != text;
  if (CountedLength(kept) > static_cast<int>(kMaxSmsDialogCharacters)) {
    // Whatever was typed or pasted past the 760th character is not taken.
    QString cut;
    int n = 0;
    for (const QChar c : kept) {
      const bool counted = c != '\n' && c != '\r';
      if (counted && n == static_cast<int>(kMaxSmsDialogCharacters)) break;
      cut += c;
      n += counted ? 1 : 0;
    }
    kept = cut;
    rewrite = true;
  }
  if (rewrite) {
    const int cursor = text_->textCursor().position();
    const int at = std::min(static_cast<int>(ToCp1250(text.left(cursor)).size()),
                            static_cast<int>(kept.size()));
    const QSignalBlocker blocker(text_);
    text_->setPlainText(kept);
    QTextCursor moved = text_->textCursor();
    moved.setPosition(at);
    text_->setTextCursor(moved);
  }
  UpdateCounter();
}

void SmsDialog::UpdateCounter() {
  const SmsCount count =
      CountSms(ToCp1250(text_->toPlainText()), unicode_->isChecked(), diacritics_->isChecked());
  counter_->setText(Q(SmsCounterText(count)));
}

void SmsDialog::StoreOrSend(SmsSendMode mode) {
  // A phone that dropped since the dialog opened is looked for again first (with the
  // probe's progress), rather than failing at once on a closed line. A press of the button
  // asks for it, so an earlier failed attempt does not stand in the way.
  Connection& connection = context_.connection;
  if (!connection.Connected()) connection.ToggleConnection();
  const SmsForm form = Form();
  if (StoreOrSendSms(context_, mode, form)) delivered_text_ = form.text;
}

bool SmsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void SmsDialog::done(int result) {
  if (draft_) {
    // A message's own text opened untouched is no draft: the one kept before stays.
    const std::string text = ToCp1250(text_->toPlainText());
    if (text == delivered_text_) {
      draft_->clear();
    } else if (message_text_.empty() || text != message_text_) {
      *draft_ = text;
    }
  }
  QDialog::done(result);
}

}  // namespace tavoli
