#include "dialogs/item_validators.h"

#include <QLineEdit>

#include "app/qt_text.h"
#include "data/calendar/calendar_form.h"
#include "texts/cp1250.h"

namespace tavoli {

namespace {

// The characters of `text` that the core's cp1250 texts cannot hold ("Ω", "中", an emoji's
// halves): they would reach the phone and the files as "?".
int ForeignCharacters(const QString& text) {
  int n = 0;
  for (const QChar c : text) n += (c.isSurrogate() || CodePointToCp1250(c.unicode()) < 0) ? 1 : 0;
  return n;
}

}  // namespace

FieldValidator::FieldValidator(QLineEdit* edit, int limit, std::function<bool(QChar)> allowed)
    : QValidator(edit), limit_(limit), allowed_(std::move(allowed)) {
  const auto shown = [this](const QString& text) {
    shown_size_ = static_cast<int>(text.size());
    shown_foreign_ = ForeignCharacters(text);
  };
  shown(edit->text());
  connect(edit, &QLineEdit::textChanged, this, shown);
}

QValidator::State FieldValidator::validate(QString& input, int&) const {
  // A text longer than the limit that came from the program may be shortened, never
  // lengthened.
  if (limit_ > 0 && input.size() > limit_ && input.size() > shown_size_) {
    return Invalid;
  }
  // A character the program could not keep is refused as it is typed or pasted, not turned
  // into "?" without a word at OK. (A stored text's own U+FFFD may stay.)
  if (ForeignCharacters(input) > shown_foreign_) return Invalid;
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
