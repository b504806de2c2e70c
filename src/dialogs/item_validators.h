// The typing and whole-text rules of the item dialogs' edit fields, as QValidators.
//
// A typing rule refuses a character that would break it (Invalid). A whole-text rule that
// fails leaves the text as typed (Intermediate): the dialog's OK then keeps the dialog open
// and puts the focus back in that field (ItemDialog::accept).
//
// Every field refuses a typed character that cp1250, the program's character set, lacks.
//
// Length limits hold for typing only: a longer text the program put into the field (a stored
// name, a long organiser text) stays whole, and the user may shorten it, but not lengthen it.
#pragma once

#include <QValidator>
#include <functional>

#include "data/calendar/calendar_list.h"

class QLineEdit;

namespace tavoli {

class FieldValidator : public QValidator {
  Q_OBJECT
 public:
  // `edit` is the field the validator guards (and its parent); `limit` the characters the
  // user may type, 0 for no limit; `allowed`, when given, tells a character the field takes.
  FieldValidator(QLineEdit* edit, int limit, std::function<bool(QChar)> allowed = {});
  State validate(QString& input, int& pos) const override;
  // Whether OK may close with `text` in the field. Only the whole-text rule counts: a stored
  // text with characters the typing rule refuses ("0905/123 456" imported from a file) is
  // confirmed as it stands.
  bool Confirmable(const QString& text) const {
    return WholeTextValid(text) && (longest_ == 0 || text.size() <= longest_);
  }
  // The characters the user may type from now on (0: no limit), and the longest text OK takes
  // (0: any; a text the program put in then stays only when it fits).
  void SetLimits(int typed, int longest) {
    limit_ = typed;
    longest_ = longest;
  }

 protected:
  // The whole-text rule; none by default.
  virtual bool WholeTextValid(const QString&) const { return true; }

 private:
  int limit_;
  int longest_ = 0;
  int shown_size_ = 0;     // the field's length before the change being validated
  int shown_foreign_ = 0;  // the characters cp1250 lacks in it then
  std::function<bool(QChar)> allowed_;
};

// An index: digits only ("reads as a whole number of at least 0"), or empty for automatic.
FieldValidator* IndexValidator(QLineEdit* edit, int limit);
// A phone number: blank, "#", "*", "+", "-", "0"-"9" and "?".
FieldValidator* PhoneCharsValidator(QLineEdit* edit, int limit);
// Any text up to `limit` typed characters.
FieldValidator* TextValidator(QLineEdit* edit, int limit);

// day.month.year of a real day in 2000-2050, or blank.
class DateValidator final : public FieldValidator {
  Q_OBJECT
 public:
  DateValidator(QLineEdit* edit, int limit) : FieldValidator(edit, limit) {}

 protected:
  bool WholeTextValid(const QString& text) const override;
};

// hour 0-23, minute and second 0-59; missing parts are 0.
class TimeValidator final : public FieldValidator {
  Q_OBJECT
 public:
  TimeValidator(QLineEdit* edit, int limit) : FieldValidator(edit, limit) {}

 protected:
  bool WholeTextValid(const QString& text) const override;
};

// An organiser slot: digits, and a typed slot must be one the phone has.
class CalendarIndexValidator final : public FieldValidator {
  Q_OBJECT
 public:
  CalendarIndexValidator(QLineEdit* edit, int limit, CalendarSlotRange range);

 protected:
  bool WholeTextValid(const QString& text) const override;

 private:
  CalendarSlotRange range_;
};

}  // namespace tavoli
