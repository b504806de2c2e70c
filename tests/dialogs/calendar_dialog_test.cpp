// DL_CALENDAR and its month picker, driven as a user would.
#include "dialogs/calendar_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "app/qt_text.h"
#include "data/settings.h"
#include "gui_support/screenshot.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

// Tests the calendar entry dialog and its month picker with simulated clicks and keys. The picker
// draws its own buttons, which are not widgets, so Find looks one up by id and Click presses the
// middle of its rectangle. Days use their own number as id, and paging and today have named ids.
// The date handed to the constructor is what the picker takes for today, which keeps the tests
// independent of the real date. Settings carry the picker's position in and, once the dialog
// closes, back out.
const MonthPicker::Button* Find(const MonthPicker& picker, int id) {
  for (const auto& b : picker.buttons()) {
    if (b.id == id) return &b;
  }
  return nullptr;
}

void Click(MonthPicker& picker, int id) {
  const MonthPicker::Button* b = Find(picker, id);
  // A failed ASSERT leaves only this helper; the calling test goes on.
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
  // Columns count from Monday as 0, so Sunday is 6.
  EXPECT_EQ(picker.first_column(), 6);
  const MonthPicker::Button* first = Find(picker, 1);
  ASSERT_NE(first, nullptr);
  // A cell is 32 wide and 28 high inside a margin of 5. Row 0 holds the weekday names, so the
  // first day row is row 1.
  EXPECT_EQ(first->rect.topLeft(), QPoint(32 * 6 + 5, 28 + 5));
  const MonthPicker::Button* last = Find(picker, 31);
  // Day 31 stands 6 + 30 = 36 cells after the first Monday cell: 36 / 7 gives the sixth day row
  // and the remainder 1 gives Tuesday.
  EXPECT_EQ(last->rect.topLeft(), QPoint(32 * 1 + 5, 28 * 6 + 5)) << "sixth day row";
  const MonthPicker::Button* previous = Find(picker, MonthPicker::kPreviousId);
  // The paging buttons follow the last day row, so with six day rows they sit in row 7.
  EXPECT_EQ(previous->rect.topLeft(), QPoint(69, 28 * 7 + 5));
  EXPECT_EQ(Find(picker, MonthPicker::kTodayId)->rect.left(), 101);
  EXPECT_EQ(Find(picker, MonthPicker::kNextId)->rect.left(), 133);
  EXPECT_EQ(picker.row_count(), 9);
  // The width is seven columns and both margins, 7 * 32 + 10 = 234; the height grows with the row
  // count.
  EXPECT_EQ(picker.size(), QSize(234, 28 * 9 + 10));
  EXPECT_EQ(Find(picker, 17)->color, QColor(0, 128, 0)) << "today";
  EXPECT_EQ(Find(picker, 17)->state, MonthPicker::ButtonState::kSelected);
  EXPECT_EQ(Find(picker, 7)->color, QColor(128, 0, 0)) << "a Saturday";
  // The weekday names have ids above 100, clear of the day numbers; 106 is Saturday.
  EXPECT_EQ(Find(picker, 106)->text, "So");
  EXPECT_EQ(picker.windowTitle(), ToQString("August 2004"));
  tavoli::testing::SaveScreenshot(picker, "item_month_picker");
}

TEST(MonthPicker, NextMonthAfterDecemberIsJanuaryWithDayOneSelected) {
  Settings settings;
  MonthPicker picker(nullptr, settings, QDate(2004, 12, 20));
  picker.show();
  // Paging selects day 1 and does not carry the 20th over.
  Click(picker, MonthPicker::kNextId);
  EXPECT_EQ(picker.shown_month(), 1);
  EXPECT_EQ(picker.shown_year(), 2005);
  EXPECT_EQ(picker.selected_day(), 1);
  EXPECT_EQ(picker.first_column(), 5) << "1 January 2005 is a Saturday";
  EXPECT_EQ(picker.windowTitle(), QString::fromUtf8("Január 2005"));
  // Two steps back from January 2005 cross the year again, through December to November 2004.
  Click(picker, MonthPicker::kPreviousId);
  Click(picker, MonthPicker::kPreviousId);
  EXPECT_EQ(picker.shown_month(), 11);
  EXPECT_EQ(picker.first_column(), 0) << "1 November 2004 is a Monday";
  // Today restores the day as well as the month: the 20th, not the 1st that paging selects.
  Click(picker, MonthPicker::kTodayId);
  EXPECT_EQ(picker.shown_month(), 12);
  EXPECT_EQ(picker.selected_day(), 20);
}

// Paging through the months keeps the Slovak name with its accents and the year: after the
// first step the caption lost both, so a user could not tell which year was shown.
TEST(MonthPicker, TheCaptionIsAlwaysTheMonthsNameAndTheYear) {
  Settings settings;
  MonthPicker picker(nullptr, settings, QDate(2027, 1, 4));
  picker.show();
  EXPECT_EQ(picker.windowTitle(), QString::fromUtf8("Január 2027"));
  Click(picker, MonthPicker::kNextId);
  EXPECT_EQ(picker.windowTitle(), QString::fromUtf8("Február 2027"));
  // With the step to February already made, eleven more make twelve and cross into the next year.
  for (int step = 0; step < 11; ++step) Click(picker, MonthPicker::kNextId);
  EXPECT_EQ(picker.windowTitle(), QString::fromUtf8("Január 2028")) << "twelve steps on";
  Click(picker, MonthPicker::kPreviousId);
  EXPECT_EQ(picker.windowTitle(), QString::fromUtf8("December 2027"));
  Click(picker, MonthPicker::kTodayId);
  EXPECT_EQ(picker.windowTitle(), QString::fromUtf8("Január 2027"));
  tavoli::testing::SaveScreenshot(picker, "item_month_picker_paged");
}

// A weekly entry on Wednesday 10 March 2004 that names no weekday itself, so the dialog has to
// work the weekday out from the start date.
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
  // The pair {1, 50} is the range of slots the index field accepts.
  CalendarDialog dialog(nullptr, Existing(), {1, 50}, settings, QDate(2004, 3, 1));
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), ToQString("Termíny"_cp));
  // Dates are padded on the left to 11 characters and times to 9, so the expected texts begin with
  // spaces.
  EXPECT_EQ(dialog.start_date()->text(), "  10.3.2004");
  EXPECT_EQ(dialog.start_time()->text(), "  9:00:00");
  EXPECT_TRUE(dialog.repetition(2)->isChecked()) << "code 9 shows Týždenne";
  EXPECT_TRUE(dialog.weekday_box(3)->isChecked()) << "a Wednesday without weekdays";
  EXPECT_EQ(dialog.type_combo()->currentText(), ToQString("Poznámka"_cp));
  EXPECT_EQ(dialog.class_combo()->currentText(), ToQString("Termín"_cp));
  ASSERT_NE(dialog.picker(), nullptr);
  EXPECT_TRUE(dialog.picker()->isVisible());
  // The entry starts and ends on the 10th; one click has to move both dates.
  Click(*dialog.picker(), 15);
  QTest::qWait(0);  // the command is posted
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog.start_date()->text(), "  15.3.2004");
  EXPECT_EQ(dialog.end_date()->text(), "  15.3.2004");
  tavoli::testing::SaveScreenshot(dialog, "item_calendar");
  const CalendarForm form = dialog.Form();
  EXPECT_EQ(form.repetition, RepetitionChoice::kWeekly);
  // The 15th is a Monday, yet Wednesday stays ticked: a clicked day changes the dates and leaves
  // the weekdays alone.
  EXPECT_TRUE(form.weekdays.Has(3));
}

TEST(CalendarDialog, OkStaysOpenWhileADateTimeOrIndexFails) {
  // One field, the text typed into it, and whether OK should then close the dialog.
  struct Case {
    const char* name;
    // A pointer to the accessor, so that one loop can serve date, time and index fields alike.
    QLineEdit* (CalendarDialog::*field)() const;
    const char* text;
    bool closes;
  };
  // Each row alters a single field of a valid entry, so a refusal can come only from that field.
  // The accepted leap day also lies before the entry's end on 10 March, and slots 50 and 51 stand
  // on either side of the limit.
  const Case cases[] = {
      {"leap day", &CalendarDialog::start_date, "29.2.2004", true},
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
    edit->selectAll();
    // With everything selected, one Backspace empties the field, padding included.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, c.text);
    // The focus is moved away first; otherwise the check below would pass even if OK never gave it
    // back.
    dialog.text_edit()->setFocus();
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    // Button 0 is OK and button 1 is Cancel.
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
  // A new entry lasts 30 minutes: 23:45 on 1 March ends at 0:15 on 2 March.
  CalendarDialog dialog(nullptr, NewCalendarForm({2004, 3, 1, 23, 45, 0}), {1, 50}, settings,
                        QDate(2004, 3, 1));
  dialog.show();
  EXPECT_EQ(dialog.end_time()->text(), "  0:15:00");
  EXPECT_EQ(dialog.end_date()->text(), "   2.3.2004") << "past midnight: the next day";
  dialog.start_date()->setText("31.2.2004");  // invalid: Cancel closes all the same
  // The position is changed while the dialog is open, so the values read below can come only from
  // saving it at closing.
  dialog.picker()->move(320, 210);
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  QTest::mouseClick(buttons->buttons()[1], Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(settings.month_picker_left, 320);
  EXPECT_EQ(settings.month_picker_top, 210);
}

// An end typed before the start: OK keeps the dialog open, says why in a box and puts the
// focus in the end date; corrected, OK closes. Before, the entry went to the phone so.
TEST(CalendarDialog, AnEndTypedBeforeTheStartIsRefusedWithItsReason) {
  Settings settings;
  CalendarDialog dialog(nullptr, NewCalendarForm({2027, 1, 4, 23, 45, 24}), {1, 50}, settings,
                        QDate(2027, 1, 4));
  dialog.show();
  EXPECT_EQ(dialog.end_date()->text(), "   5.1.2027");
  dialog.end_date()->selectAll();
  // Only the date is retyped. The end becomes 0:15:24 on the 4th, before the start at 23:45:24
  // that same day.
  QTest::keyClicks(dialog.end_date(), "4.1.2027");
  QString told;
  // Must be queued before the click: the message box is modal, and the click does not return until
  // the box is closed.
  QTimer::singleShot(0, [&told] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Without a box the text stays empty and the comparison below fails.
    if (!box) return;
    told = box->windowTitle() + " | " + box->text();
    tavoli::testing::SaveScreenshot(*box, "item_calendar_end_before_start");
    box->accept();
  });
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  QTest::mouseClick(buttons->buttons()[0], Qt::LeftButton);
  EXPECT_EQ(told, QString::fromUtf8("Chyba | Koniec termínu je skôr ako jeho začiatok!"));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.focusWidget(), dialog.end_date());

  dialog.end_date()->selectAll();
  QTest::keyClicks(dialog.end_date(), "5.1.2027");
  QTest::mouseClick(buttons->buttons()[0], Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const CalendarForm form = dialog.Form();
  // The end time was never touched, so the 24 seconds of the start are still in it.
  EXPECT_EQ(FormDateTime(form.end_date, form.end_time), "20270105T001524");
}

}  // namespace
}  // namespace tavoli
