#include "dialogs/item_validators.h"

#include <QLineEdit>

#include "app/qt_text.h"
#include "data/calendar_form.h"

namespace tavoli {

FieldValidator::FieldValidator(QLineEdit* edit, int limit, std::function<bool(QChar)> allowed)
    : QValidator(edit), limit_(limit), allowed_(std::move(allowed)) {
  shown_size_ = static_cast<int>(edit->text().size());
  connect(edit, &QLineEdit::textChanged, this,
          [this](const QString& text) { shown_size_ = static_cast<int>(text.size()); });
}

QValidator::State FieldValidator::validate(QString& input, int&) const {
  // A text longer than the limit that came from the program may be shortened, never
  // lengthened.
  if (limit_ > 0 && input.size() > limit_ && input.size() > shown_size_) {
    return Invalid;
  }
  if (allowed_) {
    for (QChar c : input) {
      if (!allowed_(c)) return Invalid;
    }
  }
  return WholeTextValid(input) ? Acceptable : Intermediate;
}

FieldValidator* IndexValidator(QLineEdit* edit, int limit) {
  return new FieldValidator(edit, limit, [](QChar c) { return c >= '0' && c <= '9'; });
}

FieldValidator* PhoneCharsValidator(QLineEdit* edit, int limit) {
  return new FieldValidator(edit, limit, [](QChar c) {
    return (c >= '0' && c <= '9') || QStringLiteral(" #*+-?").contains(c);
  });
}

FieldValidator* TextValidator(QLineEdit* edit, int limit) {
  return new FieldValidator(edit, limit);
}

bool DateValidator::WholeTextValid(const QString& text) const {
  return ValidFormDate(ToCp1250(text));
}

bool TimeValidator::WholeTextValid(const QString& text) const {
  return ValidFormTime(ToCp1250(text));
}

CalendarIndexValidator::CalendarIndexValidator(QLineEdit* edit, int limit, CalendarSlotRange range)
    : FieldValidator(edit, limit, [](QChar c) { return c >= '0' && c <= '9'; }), range_(range) {}

bool CalendarIndexValidator::WholeTextValid(const QString& text) const {
  return CalendarIndexAllowed(ToCp1250(text), range_);
}

}  // namespace tavoli
