// DL_CALENDAR, "Termíny": one organiser entry, with the month picker beside it. It fills and
// reads a CalendarForm; SaveCalendarForm does the rest.
#pragma once

#include <QPointer>
#include <array>

#include "data/calendar/calendar_form.h"
#include "dialogs/item_dialog.h"
#include "dialogs/month_picker.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;

namespace tavoli {

struct Settings;

class CalendarDialog final : public ItemDialog {
  Q_OBJECT
 public:
  // `range`: the phone's organiser slots, which a typed index must lie in; `today` the date
  // the picker opens on.
  CalendarDialog(QWidget* parent, const CalendarForm& form, CalendarSlotRange range,
                 Settings& settings, QDate today);

  CalendarForm Form() const;

  QLineEdit* start_date() const { return start_date_; }
  QLineEdit* start_time() const { return start_time_; }
  QLineEdit* end_date() const { return end_date_; }
  QLineEdit* end_time() const { return end_time_; }
  QLineEdit* text_edit() const { return text_; }
  QLineEdit* index_edit() const { return index_; }
  QRadioButton* repetition(int i) const { return repetitions_[i]; }
  QCheckBox* alarm_box() const { return alarm_; }
  QCheckBox* weekday_box(int weekday) const { return weekdays_[weekday - 1]; }
  QComboBox* class_combo() const { return class_; }
  QComboBox* type_combo() const { return type_; }
  // Null once the user closed it.
  MonthPicker* picker() const { return picker_; }

  // Command 4099 from the picker: its date into both date fields.
  void OnPickerCommand(int command);

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  // An end typed before the start is refused, with the reason.
  bool FieldsAgree() override;

 private:
  CalendarForm form_;
  QLineEdit* start_date_;
  QLineEdit* start_time_;
  QLineEdit* end_date_;
  QLineEdit* end_time_;
  QLineEdit* text_;
  QLineEdit* index_;
  std::array<QRadioButton*, 5> repetitions_{};
  QButtonGroup* repetition_group_;
  QCheckBox* alarm_;
  std::array<QCheckBox*, 7> weekdays_{};
  QComboBox* class_;
  QComboBox* type_;
  QPointer<MonthPicker> picker_;
};

}  // namespace tavoli
