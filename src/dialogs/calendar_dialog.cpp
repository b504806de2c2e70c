#include "dialogs/calendar_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/field_keys.h"
#include "app/qt_text.h"
#include "dialogs/item_validators.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr int kErrorCaption = 37;  // "Chyba"
// Typed characters: one fewer than the field's width.
constexpr int kFieldChars = 29;
constexpr int kIndexChars = 4;

struct Choice {
  int text;
  CalendarCode code;
};
constexpr Choice kClasses[] = {{217, CalendarCode::kVEvent}, {218, CalendarCode::kVTodo}};
constexpr Choice kTypes[] = {{110, CalendarCode::kMeeting},
                             {108, CalendarCode::kPhoneCall},
                             {107, CalendarCode::kMiscellaneous},
                             {109, CalendarCode::kAnniversary}};
const char* const kRepetitions[] = {"&Jednoráz.", "D&enne", "&Týždenne", "&Mesačne", "&Ročne"};
// No keys of their own: "Út" and "Št" have no plain letter but the same "t", and the day
// names would take the letters of the fields. The frame's key leads into the row.
const char* const kWeekdays[] = {"Po", "Út", "St", "Št", "Pi", "So", "Ne"};

template <std::size_t N>
void Fill(QComboBox* combo, const Choice (&choices)[N], CalendarCode current) {
  combo->setCurrentIndex(-1);
  for (std::size_t i = 0; i < N; ++i) {
    combo->addItem(ToQString(MessageText(choices[i].text)));
    if (choices[i].code == current) combo->setCurrentIndex(static_cast<int>(i));
  }
}

template <std::size_t N>
CalendarCode Chosen(const QComboBox* combo, const Choice (&choices)[N], CalendarCode kept) {
  const int i = combo->currentIndex();
  return i >= 0 && i < static_cast<int>(N) ? choices[i].code : kept;
}

}  // namespace

CalendarDialog::CalendarDialog(QWidget* parent, const CalendarForm& form, CalendarSlotRange range,
                               Settings& settings, QDate today)
    : ItemDialog(parent, QStringLiteral("Termíny")), form_(form) {
  auto* picture = AddPicture(QStringLiteral("calendar"));
  start_date_ = AddEdit(12);
  start_date_->setValidator(new DateValidator(start_date_, kFieldChars));
  start_time_ = AddEdit(10);
  start_time_->setValidator(new TimeValidator(start_time_, kFieldChars));
  end_date_ = AddEdit(12);
  end_date_->setValidator(new DateValidator(end_date_, kFieldChars));
  end_time_ = AddEdit(10);
  end_time_->setValidator(new TimeValidator(end_time_, kFieldChars));
  text_ = AddEdit(kFieldChars + 2);
  text_->setValidator(TextValidator(text_, kFieldChars));
  index_ = AddEdit(kIndexChars + 2);
  index_->setValidator(new CalendarIndexValidator(index_, kIndexChars, range));
  repetition_group_ = new QButtonGroup(this);
  for (int i = 0; i < 5; ++i) {
    repetitions_[i] = new QRadioButton(QString::fromUtf8(kRepetitions[i]), this);
    repetition_group_->addButton(repetitions_[i], i);
  }
  alarm_ = new QCheckBox(QStringLiteral("&Alarm"), this);
  for (int d = 0; d < 7; ++d) weekdays_[d] = new QCheckBox(QString::fromUtf8(kWeekdays[d]), this);
  class_ = new QComboBox(this);
  type_ = new QComboBox(this);
  QDialogButtonBox* buttons = AddButtons();

  // The class list stands at the top, as the kind of entry is chosen first.
  auto* top = new QHBoxLayout;
  top->addWidget(class_);
  top->addWidget(type_);
  top->addStretch(1);
  top->addWidget(picture);

  const auto when = [this](const QString& title, QLineEdit* date, QLineEdit* time) {
    auto* box = new QGroupBox(title, this);
    auto* row = new QHBoxLayout(box);
    row->addWidget(date);
    row->addWidget(time);
    return box;
  };
  auto* dates = new QHBoxLayout;
  dates->addWidget(when(QStringLiteral("&Od"), start_date_, start_time_));
  dates->addWidget(when(QStringLiteral("&Do"), end_date_, end_time_));

  auto* fields = new QGridLayout;
  fields->addWidget(FieldLabel(QStringLiteral("&Popis, telefónne číslo"), text_, this), 0, 0);
  fields->addWidget(text_, 0, 1, 1, 2);
  fields->addWidget(FieldLabel(QStringLiteral("&Index"), index_, this), 1, 0);
  fields->addWidget(index_, 1, 1, Qt::AlignLeft);
  fields->addWidget(alarm_, 1, 2, Qt::AlignRight);
  fields->setColumnStretch(2, 1);

  auto* repeat_box = new QGroupBox(QStringLiteral("Opakovanie"), this);
  auto* repeat_row = new QHBoxLayout(repeat_box);
  for (QRadioButton* radio : repetitions_) repeat_row->addWidget(radio);
  auto* days_box = new QGroupBox(QStringLiteral("D&ni"), this);
  auto* days_row = new QHBoxLayout(days_box);
  for (QCheckBox* day : weekdays_) days_row->addWidget(day);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(dates);
  layout->addLayout(fields);
  layout->addWidget(repeat_box);
  layout->addWidget(days_box);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The tab order is the order of the fields above, the lists last.
  QWidget* chain[] = {start_date_, start_time_, end_date_, end_time_, text_, index_};
  QWidget* previous = chain[0];
  const auto next = [&](QWidget* w) {
    setTabOrder(previous, w);
    previous = w;
  };
  for (QWidget* w : chain) {
    if (w != previous) next(w);
  }
  for (QRadioButton* radio : repetitions_) next(radio);
  next(alarm_);
  for (QCheckBox* day : weekdays_) next(day);
  next(class_);
  next(type_);
  next(buttons);

  SetFieldText(start_date_, ToQString(form.start_date));
  SetFieldText(start_time_, ToQString(form.start_time));
  SetFieldText(end_date_, ToQString(form.end_date));
  SetFieldText(end_time_, ToQString(form.end_time));
  SetFieldText(text_, ToQString(form.description));
  SetFieldText(index_, ToQString(form.index));
  if (form.repetition != RepetitionChoice::kNone) {
    repetitions_[static_cast<int>(form.repetition)]->setChecked(true);
  }
  alarm_->setChecked(form.alarm);
  for (int d = 1; d <= 7; ++d) weekdays_[d - 1]->setChecked(form.weekdays.Has(d));
  Fill(class_, kClasses, form.entry_class);
  Fill(type_, kTypes, form.type);

  picker_ = new MonthPicker(this, settings, today);
  connect(picker_, &MonthPicker::Command, this, &CalendarDialog::OnPickerCommand);
}

void CalendarDialog::showEvent(QShowEvent* event) {
  ItemDialog::showEvent(event);
  if (picker_ && !picker_->isVisible()) picker_->show();
}

void CalendarDialog::done(int result) {
  // The picker ends with the dialog, and keeps its place for the next one.
  if (picker_) picker_->close();
  ItemDialog::done(result);
}

bool CalendarDialog::FieldsAgree() {
  if (!EndsBeforeItStarts(Form())) return true;
  // The phone would take such an entry and never ring for it; the user learns why here.
  QMessageBox box(QMessageBox::Critical, ToQString(MessageText(kErrorCaption)),
                  QString::fromUtf8("Koniec termínu je skôr ako jeho začiatok!"),
                  QMessageBox::NoButton, this);
  box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.exec();
  end_date_->setFocus(Qt::OtherFocusReason);
  end_date_->selectAll();
  return false;
}

void CalendarDialog::OnPickerCommand(int command) {
  if (command != kPickerDateCommand || !picker_) return;
  const QDate date = picker_->SelectedDate();
  const QString text =
      QLatin1Char(' ') + ToQString(FormatFormDate(date.year(), date.month(), date.day()));
  SetFieldText(start_date_, text);
  SetFieldText(end_date_, text);
}

CalendarForm CalendarDialog::Form() const {
  CalendarForm form = form_;
  form.start_date = ToCp1250(start_date_->text());
  form.start_time = ToCp1250(start_time_->text());
  form.end_date = ToCp1250(end_date_->text());
  form.end_time = ToCp1250(end_time_->text());
  form.description = ToCp1250(text_->text());
  form.index = ToCp1250(index_->text());
  form.repetition = RepetitionChoice::kNone;
  for (int i = 0; i < 5; ++i) {
    if (repetitions_[i]->isChecked()) {
      form.repetition = static_cast<RepetitionChoice>(i);
      break;
    }
  }
  form.alarm = alarm_->isChecked();
  form.weekdays = WeekdaySet{};
  for (int d = 1; d <= 7; ++d) {
    if (weekdays_[d - 1]->isChecked()) form.weekdays.Add(d);
  }
  form.entry_class = Chosen(class_, kClasses, form_.entry_class);
  form.type = Chosen(type_, kTypes, form_.type);
  return form;
}

}  // namespace tavoli
