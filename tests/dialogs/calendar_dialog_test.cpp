// DL_CALENDAR and its month picker, driven as a user would.
#include "dialogs/calendar_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/qt_text.h"
#include "data/settings.h"
#include "gui_support/screenshot.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

// Day buttons carry the day number as their id, so Find(picker, 31) is the 31st. The result points
// into the picker's own list and is nullptr when the shown month has no such button.
const MonthPicker::Button* Find(const MonthPicker& picker, int id) {
  for (const auto& b : picker.buttons()) {
    if (b.id == id) return &b;
  }
  return nullptr;
}

// The button is looked up at each call because its place depends on the month shown. A failed
// ASSERT leaves this helper alone; the calling test runs on with its own checks.
void Click(MonthPicker& picker, int id) {
  const MonthPicker::Button* b = Find(picker, id);
  ASSERT_NE(b, nullptr) << id;
  QTest::mouseClick(&picker, Qt::LeftButton, {}, b->rect.center());
}

// August 2004 begins on a Sunday, and with 31 days it needs six day rows.
TEST(MonthPicker, AMonthStartingOnSundayTakesSixDayRows) {
  Settings settings;
  settings.month_picker_left = 40;
  settings.month_picker_top = 30;
  MonthPicker picker(nullptr, settings, QDate(2004, 8, 17));
  picker.show();
  // Columns count from Monday as 0, which makes Sunday 6.
  EXPECT_EQ(picker.first_column(), 6);
  const MonthPicker::Button* first = Find(picker, 1);
  ASSERT_NE(first, nullptr);
  // A cell is 32 wide and 28 high inside a margin of 5. The weekday headings take row 0, so day 1
  // stands in row 1 at (197, 33).
  EXPECT_EQ(first->rect.topLeft(), QPoint(32 * 6 + 5, 28 + 5));
  const MonthPicker::Button* last = Find(picker, 31);
  // Day 31 lies 6 + 30 = 36 cells after the first Monday cell: 36 / 7 is 5 full rows with 1 left
  // over, hence column 1 of the sixth day row.
  EXPECT_EQ(last->rect.topLeft(), QPoint(32 * 1 + 5, 28 * 6 + 5)) << "sixth day row";
  const MonthPicker::Button* previous = Find(picker, MonthPicker::kPreviousId);
  // The navigation buttons follow the last day row, so they move down when a month needs more
  // rows. Their left edges are columns 2, 3 and 4: 69, 101 and 133.
  EXPECT_EQ(previous->rect.topLeft(), QPoint(69, 28 * 7 + 5));
  EXPECT_EQ(Find(picker, MonthPicker::kTodayId)->rect.left(), 101);
  EXPECT_EQ(Find(picker, MonthPicker::kNextId)->rect.left(), 133);
  EXPECT_EQ(picker.row_count(), 9);
  EXPECT_EQ(picker.size(), QSize(234, 28 * 9 + 10));
  EXPECT_EQ(Find(picker, 17)->color, QColor(0, 128, 0)) << "today";
  EXPECT_EQ(Find(picker, 17)->state, MonthPicker::ButtonState::kSelected);
  EXPECT_EQ(Find(picker, 7)->color, QColor(128, 0, 0)) << "a Saturday";
  EXPECT_EQ(Find(picker, 106)->text, "So");
  EXPECT_EQ(picker.windowTitle(), ToQString("August 2004"));
  tavoli::testing::SaveScreenshot(picker, "item_month_picker");
}

TEST(MonthPicker, NextMonthAfterDecemberIsJanuaryWithDayOneSelected) {
  Settings settings;
  MonthPicker picker(nullptr, settings, QDate(2004, 12, 20));
  picker.show();
  Click(picker, MonthPicker::kNextId);
  EXPECT_EQ(picker.shown_month(), 1);
  EXPECT_EQ(picker.shown_year(), 2005);
  EXPECT_EQ(picker.selected_day(), 1);
  EXPECT_EQ(picker.first_column(), 5) << "1 January 2005 is a Saturday";
  EXPECT_EQ(picker.windowTitle(), "Januar") << "the month alone, plain letters";
  // Two steps back from January 2005 cross the year boundary the other way, through December to
  // November 2004.
  Click(picker, MonthPicker::kPreviousId);
  Click(picker, MonthPicker::kPreviousId);
  EXPECT_EQ(picker.shown_month(), 11);
  EXPECT_EQ(picker.first_column(), 0) << "1 November 2004 is a Monday";
  // Today goes back to the date given to the constructor, day included, where the month buttons
  // select day 1.
  Click(picker, MonthPicker::kTodayId);
  EXPECT_EQ(picker.shown_month(), 12);
  EXPECT_EQ(picker.selected_day(), 20);
}

// The entry repeats every seven days but names no weekday, so the form has to derive one from the
// start date: 10 March 2004 is a Wednesday, weekday 3.
CalendarForm Existing() {
  CalendarEntry e;
  e.start = "20040310T090000";
  e.end = "20040310T100000";
  e.description = "Porada";
  e.index = 3;
  e.repetition = CalendarCode::kEvery7Days;
  return CalendarFormOf(e);
}

TEST(CalendarDialog, ShowsTheEntryAndAClickedDayFillsBothDates) {
  Settings settings;
  // The pair is the range of slots the index may take. The date sets the month the picker opens
  // on, so clicking 15 below means 15 March 2004.
  CalendarDialog dialog(nullptr, Existing(), {1, 50}, settings, QDate(2004, 3, 1));
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), ToQString("Termíny"_cp));
  EXPECT_EQ(dialog.start_date()->text(), "  10.3.2004");
  EXPECT_EQ(dialog.start_time()->text(), "  9:00:00");
  EXPECT_TRUE(dialog.repetition(2)->isChecked()) << "code 9 shows Týždenne";
  EXPECT_TRUE(dialog.weekday_box(3)->isChecked()) << "a Wednesday without weekdays";
  EXPECT_EQ(dialog.type_combo()->currentText(), ToQString("Poznámka"_cp));
  EXPECT_EQ(dialog.class_combo()->currentText(), ToQString("Termín"_cp));
  ASSERT_NE(dialog.picker(), nullptr);
  EXPECT_TRUE(dialog.picker()->isVisible());
  Click(*dialog.picker(), 15);
  QTest::qWait(0);  // the command is posted
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog.start_date()->text(), "  15.3.2004");
  EXPECT_EQ(dialog.end_date()->text(), "  15.3.2004");
  tavoli::testing::SaveScreenshot(dialog, "item_calendar");
  // The new date, 15 March, is a Monday, yet weekday 3 must still be set: a clicked day changes
  // the two dates and leaves the weekday boxes alone.
  const CalendarForm form = dialog.Form();
  EXPECT_EQ(form.repetition, RepetitionChoice::kWeekly);
  EXPECT_TRUE(form.weekdays.Has(3));
}

TEST(CalendarDialog, OkStaysOpenWhileADateTimeOrIndexFails) {
  struct Case {
    const char* name;
    // A pointer to the getter lets one loop work on any of the dialog's fields.
    QLineEdit* (CalendarDialog::*field)() const;
    const char* text;
    bool closes;
  };
  const Case cases[] = {
      {"leap day", &CalendarDialog::start_date, "29.2.2024", true},
      {"no leap day", &CalendarDialog::start_date, "29.2.2023", false},
      {"before 2000", &CalendarDialog::end_date, "1.1.1999", false},
      {"blank date", &CalendarDialog::end_date, "   ", true},
      {"hour 24", &CalendarDialog::start_time, "24:00", false},
      {"slot in range", &CalendarDialog::index_edit, "50", true},
      {"slot past the phone's", &CalendarDialog::index_edit, "51", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    CalendarDialog dialog(nullptr, Existing(), {1, 50}, settings, QDate(2004, 3, 1));
    dialog.show();
    QLineEdit* edit = (dialog.*c.field)();
    // The old text is removed and the new one typed by key events, so each case passes through the
    // field's own input handling, which setText would bypass.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, c.text);
    // The focus leaves the tested field first; otherwise the last check would hold even if the
    // dialog never gave it back.
    dialog.text_edit()->setFocus();
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    // Button 0 is OK and button 1 is Cancel in this box.
    QTest::mouseClick(buttons->buttons()[0], Qt::LeftButton);
    EXPECT_EQ(dialog.isVisible(), !c.closes);
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.closes);
    if (!c.closes) EXPECT_EQ(dialog.focusWidget(), edit) << "the field gets the focus back";
  }
}

TEST(CalendarDialog, CancelAlwaysClosesAndThePickerKeepsItsPlace) {
  Settings settings;
  settings.month_picker_left = 300;
  settings.month_picker_top = 200;
  CalendarDialog dialog(nullptr, NewCalendarForm({2004, 3, 1, 23, 45, 0}), {1, 50}, settings,
                        QDate(2004, 3, 1));
  dialog.show();
  // Thirty minutes after 23:45 is 0:15, past midnight, but the end date does not roll over and
  // stays equal to the start date.
  EXPECT_EQ(dialog.end_time()->text(), "  0:15:00");
  EXPECT_EQ(dialog.end_date()->text(), dialog.start_date()->text());
  dialog.start_date()->setText("31.2.2004");  // invalid: Cancel closes all the same
  // The new place differs from the one in the settings, so the checks below can pass only if
  // closing the dialog wrote the picker's position back.
  dialog.picker()->move(320, 210);
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  QTest::mouseClick(buttons->buttons()[1], Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(settings.month_picker_left, 320);
  EXPECT_EQ(settings.month_picker_top, 210);
}

}  // namespace
}  // namespace tavoli
