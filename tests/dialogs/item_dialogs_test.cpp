// The item dialogs driven as a user would, through the item commands, against the session
// over the simulated phone: fill, type, confirm, cancel, the conflict question.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/qt_text.h"
#include "data/settings.h"
#include "dialogs/calendar_dialog.h"
#include "dialogs/contact_dialog.h"
#include "dialogs/edit_entry_dialog.h"
#include "dialogs/item_commands.h"
#include "dialogs/preferred_operator_dialog.h"
#include "gui_support/screenshot.h"
#include "session/phonebook_operations.h"
#include "sim/phone_contents.h"
#include "sim/phone_state.h"
#include "support/simulated_phone_rig.h"
#include "support/temp_dir.h"
#include "test_window_services.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using TestServices = testing::TestWindowServices;

// Void because FAIL() returns from the function it stands in. It ends only this helper; the
// calling test goes on with a failure recorded.
void RunItemCommand(WindowServices& services, Command command) {
  if (!testing::RunBinding(ItemCommands(), command, services))
    FAIL() << "no binding for " << CommandNumber(command);
}

// Runs `command`; once its dialog is up, `act` works it (and must close it).
template <typename Dialog>
void WithDialog(WindowServices& services, Command command, std::function<void(Dialog&)> act) {
  bool seen = false;
  // Queued before the command, which blocks until its dialog closes. The ASSERT inside leaves only
  // this lambda, so the outer check on `seen` still runs afterwards.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen = true;
    act(*dialog);
    // Closes a dialog whose OK was refused, so that the command can return. A test that expects a
    // refusal has to check for it inside `act`.
    if (dialog->isVisible()) dialog->reject();
  });
  RunItemCommand(services, command);
  EXPECT_TRUE(seen);
}

void ClickOk(QDialog& dialog) {
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  QTest::mouseClick(buttons->buttons()[0], Qt::LeftButton);
}
// Takes Cancel as the second button of the box, as ClickOk takes OK as the first.
void ClickCancel(QDialog& dialog) {
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  QTest::mouseClick(buttons->buttons()[1], Qt::LeftButton);
}

// Types key by key, so the field's validator and length limit judge each character as they would
// for a user. Selecting all and pressing Backspace empties the field first.
void Retype(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

// The members are built in the order they are declared: `services` takes the rig's context, so it
// must stay below `rig`. The constructor's body runs after all of them and makes the local list,
// which local() then dereferences without a check.
struct Fixture {
  Fixture() {
    rig.context.settings.local_dbf_path = dir.File("TAVOLI.DBF");
    rig.context.session.EditLocalList(Session::Missing::kMake);
  }
  PhoneBookList& local() { return rig.context.session.EditLocalList()->entries; }
  testing::TempDir dir;
  testing::SimulatedPhoneRig rig;
  TestServices services{rig.context};
};

TEST(EditEntryDialog, TypingIsRefusedWhereTheValidatorsSaySo) {
  EditEntryDialog dialog(nullptr, NewEntryForm("", ""));
  dialog.show();
  // The letters a and x are dropped and the rest is kept, the space included: "+42a1 9#*?-x"
  // leaves "+421 9#*?-".
  QTest::keyClicks(dialog.number_edit(), "+42a1 9#*?-x");
  EXPECT_EQ(dialog.number_edit()->text(), "+421 9#*?-");
  // The x and the dash are refused, 1 2 3 4 fill the field, and 5 6 7 no longer fit.
  QTest::keyClicks(dialog.index_edit(), "1x2-34567");
  EXPECT_EQ(dialog.index_edit()->text(), "1234") << "four digits at most";
  // The text has 21 characters, of which the first 18 get in.
  QTest::keyClicks(dialog.name_edit(), "Dvadsatjeden znakov!!");
  EXPECT_EQ(dialog.name_edit()->text().size(), 18);
  EXPECT_EQ(dialog.storage_combo()->currentText(), ToQString("SIM adresár"_cp));
  EXPECT_EQ(dialog.storage_combo()->count(), 5);
  tavoli::testing::SaveScreenshot(dialog, "item_edit_entry");
}

// A name longer than the typing limit stays whole when the dialog is only confirmed.
TEST(EditEntryDialog, AStoredLongNameStaysWhole) {
  Fixture f;
  // 29 characters, and as many bytes in cp1250, so the byte-wise substr() below takes off exactly
  // one letter.
  const std::string long_name(std::string_view("Ing. Jozef Mrkvička-Petrovský"_cp));
  f.local().Insert({.index = 2, .number = "0905", .name = long_name, .storage = kStorageME});
  f.rig.context.view.current_view = ViewKind::kLocalList;
  f.rig.context.view.selection.entry = f.local()[0];
  f.rig.context.view.selection.list_index = 0;
  WithDialog<EditEntryDialog>(f.services, Command::kEditItem, [](EditEntryDialog& d) {
    EXPECT_EQ(d.storage_combo()->currentText(), ToQString("MT adresár"_cp));
    EXPECT_EQ(d.index_edit()->text(), "2");
    // The name is already over the limit, so the x is refused and Backspace removes the last
    // stored letter: 29 becomes 28. Had the field cut the name to 18 when it was filled, far less
    // would be left.
    QTest::keyClick(d.name_edit(), Qt::Key_End);
    QTest::keyClick(d.name_edit(), 'x');
    QTest::keyClick(d.name_edit(), Qt::Key_Backspace);
    ClickOk(d);
  });
  ASSERT_EQ(f.local().size(), 1u);
  EXPECT_EQ(f.local()[0].name, long_name.substr(0, long_name.size() - 1));
  EXPECT_TRUE(f.local()[0].changed);
  // The test never counts the storages itself, so this 1 can only come from the command's own
  // recount.
  EXPECT_EQ(f.rig.context.session.local_list()->counts[kStorageME], 1);
  EXPECT_EQ(f.services.refreshes, 1);
}

TEST(EditEntryDialog, NewEntryConflictAndCancel) {
  struct Case {
    const char* name;
    bool ok_button;
    UserInterface::Button answer;
    const char* at3;
  };
  // `at3` is the name expected in slot 3 afterwards. In the first row the answer plays no part,
  // because Cancel closes the dialog before any question is asked.
  const Case cases[] = {
      {"Cancel changes nothing", false, UserInterface::Button::kOk, "Tri"},
      {"conflict kept", true, UserInterface::Button::kCancel, "Tri"},
      {"conflict overwritten", true, UserInterface::Button::kOk, "Novy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.local().Insert({.index = 3, .number = "3", .name = "Tri", .storage = kStorageSM});
    f.rig.ui.box_answer = c.answer;
    f.rig.context.view.current_view = ViewKind::kLocalList;
    WithDialog<EditEntryDialog>(f.services, Command::kNewItem, [&](EditEntryDialog& d) {
      QTest::keyClicks(d.name_edit(), "Novy");
      QTest::keyClicks(d.number_edit(), "0905123");
      // The storage stays at the SIM it opens with, so index 3 collides with the entry inserted
      // above.
      QTest::keyClicks(d.index_edit(), "3");
      c.ok_button ? ClickOk(d) : ClickCancel(d);
    });
    EXPECT_EQ(f.rig.ui.boxes.size(), c.ok_button ? 1u : 0u);
    // One entry in every case: overwriting replaces the old entry and does not put a second one
    // beside it.
    EXPECT_EQ(f.local().size(), 1u);
    EXPECT_EQ(f.local()[f.local().Find(kStorageSM, 3)].name, c.at3);
  }
}

// The phone list view writes at once: the simulated phone holds the new entry.
TEST(EditEntryDialog, ThePhoneListViewSendsTheEntry) {
  Fixture f;
  ASSERT_TRUE(f.rig.Connect());
  // The session's phone list is filled from the phone before the command runs, so the taken slots
  // are known when a free one is chosen.
  ASSERT_TRUE(ReadPhoneListView(f.rig.context));
  f.rig.context.view.current_view = ViewKind::kPhoneList;
  WithDialog<EditEntryDialog>(f.services, Command::kNewItem, [](EditEntryDialog& d) {
    QTest::keyClicks(d.name_edit(), "Novy");
    QTest::keyClicks(d.number_edit(), "0905123");
    ClickOk(d);
  });
  // The index field was left alone, so the entry should land in the lowest free slot. The
  // simulated phone's own memory is examined, which shows that the entry was sent and not just
  // listed.
  phonesim::PhonebookStorage* sm = phonesim::FindStorage(f.rig.phone.state().data, "SM");
  ASSERT_NE(sm, nullptr);
  const phonesim::PhonebookEntry* e = phonesim::FindEntry(*sm, 2);  // 1, 7, 9 were taken
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->name, "Novy");
  EXPECT_EQ(e->number, "0905123");
}

// A call without a name shows the name the lists hold for its number; Ctrl+E on it opened
// the new entry with Meno empty. The call's record keeps its empty name.
TEST(EditEntryDialog, ACallShowsItsLookedUpNameInTheNewEntry) {
  Fixture f;
  // The number is the same as the call's, and that is the only link between the two: the call has
  // another storage and index and no name of its own.
  f.local().Insert({.index = 4, .number = "0903555666", .name = "@Praca", .storage = kStorageME});
  PhoneBookEntry call;
  call.number = "0903555666";
  call.index = 1;
  call.storage = kStorageDC;
  f.rig.context.session.EditCallsList(Session::Missing::kMake);
  f.rig.context.session.EditCallsList()->Insert(call);
  f.rig.context.view.current_view = ViewKind::kCalls;
  f.rig.context.view.selection.entry = call;
  WithDialog<EditEntryDialog>(f.services, Command::kEditItem, [](EditEntryDialog& d) {
    EXPECT_EQ(d.name_edit()->text(), "@Praca");
    EXPECT_EQ(d.number_edit()->text(), "0903555666");
    ClickCancel(d);
  });
  EXPECT_TRUE((*f.rig.context.session.calls_list())[0].name.empty())
      << "the record stays unchanged";
  // The selection holds a separate copy of the call, so the looked-up name must not have leaked
  // into that one either.
  EXPECT_TRUE(f.rig.context.view.selection.entry->name.empty());

  // A call whose number no list holds opens with Meno empty, not with its number.
  f.rig.context.view.selection.entry->number = "0911000111";
  // Only the selected copy got the new number; the calls list still has the old one. The dialog
  // must therefore look up the number of the selection.
  WithDialog<EditEntryDialog>(f.services, Command::kEditItem, [](EditEntryDialog& d) {
    EXPECT_TRUE(d.name_edit()->text().isEmpty());
    ClickCancel(d);
  });
}

// The name field holds what the chosen storage takes (AT+CPBW=?: 14 on the SIM, 20 in the
// phone, one less with the VIP mark): it took 18 for the SIM, and the phone refused the entry
// after OK ("Nie je možné zapísať položku…"), leaving it marked as changed.
TEST(EditEntryDialog, TheNameTakesWhatThePhonesStorageTakes) {
  Fixture f;
  ASSERT_TRUE(f.rig.Connect());
  ASSERT_TRUE(ReadPhoneListView(f.rig.context));
  f.rig.context.view.current_view = ViewKind::kPhoneList;
  WithDialog<EditEntryDialog>(f.services, Command::kNewItem, [](EditEntryDialog& d) {
    d.name_edit()->setFocus();
    // 20 letters are typed and 14 stay, the limit of the SIM storage chosen at the start.
    QTest::keyClicks(d.name_edit(), QString(20, 'a'));
    EXPECT_EQ(d.name_edit()->text().size(), 14) << "the SIM's names";
    d.storage_combo()->setCurrentIndex(2);  // "MT adresár"
    // The new storage raises the limit at once: 14 letters are there, so 4 of the 10 fit before
    // the field is full at 18.
    QTest::keyClicks(d.name_edit(), QString(10, 'b'));
    EXPECT_EQ(d.name_edit()->text().size(), 18) << "the phone takes 20; the field 18";
    // Switching back does not shorten the text. It stays at 18 characters, which is why OK has to
    // check the length again.
    d.storage_combo()->setCurrentIndex(1);  // back to "SIM adresár"
    QTest::keyClicks(d.number_edit(), "0905123");
    ClickOk(d);
    EXPECT_TRUE(d.isVisible()) << "18 characters do not go to the SIM";
    EXPECT_EQ(d.focusWidget(), d.name_edit());
    Retype(d.name_edit(), QString(14, 'c'));
    // Clicks near the left edge at half height, where the box's indicator is, since the middle of
    // a wide widget may miss the part that reacts. The ASSERT that follows confirms that the click
    // landed.
    QTest::mouseClick(d.vip_box(), Qt::LeftButton, {}, QPoint(6, d.vip_box()->height() / 2));
    ASSERT_TRUE(d.vip_box()->isChecked());
    // 14 letters plus one place for the VIP mark make 15, one more than the SIM takes. Ticking the
    // box after typing must not get round the limit.
    ClickOk(d);
    EXPECT_TRUE(d.isVisible()) << "with the VIP mark the SIM takes 13";
    // Takes one letter off, leaving 13, which together with the mark is exactly 14.
    QTest::keyClick(d.name_edit(), Qt::Key_End);
    QTest::keyClick(d.name_edit(), Qt::Key_Backspace);
    tavoli::testing::SaveScreenshot(d, "item_edit_entry_sim_name");
    ClickOk(d);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_TRUE(f.rig.ui.ErrorTexts().empty());
  phonesim::PhonebookStorage* sm = phonesim::FindStorage(f.rig.phone.state().data, "SM");
  ASSERT_NE(sm, nullptr);
  const phonesim::PhonebookEntry* e = phonesim::FindEntry(*sm, 2);
  ASSERT_NE(e, nullptr);
  // The mark is stored as an exclamation mark at the end of the name, so 13 + 1 fills the SIM's 14
  // places.
  EXPECT_EQ(e->name, std::string(13, 'c') + "!");

  // Without a phone nothing is known: the field's own 18.
  EditEntryDialog offline(nullptr, NewEntryForm("", ""));
  offline.show();
  QTest::keyClicks(offline.name_edit(), QString(20, 'a'));
  EXPECT_EQ(offline.name_edit()->text().size(), 18);
}

// A character cp1250 cannot hold is refused as it is typed in the name and text fields, as the
// validators refuse theirs; it became "?" without a word at OK.
TEST(EditEntryDialog, ACharacterOutsideTheProgramsLettersIsRefusedAsTyped) {
  EditEntryDialog dialog(nullptr, NewEntryForm("", ""));
  dialog.show();
  dialog.name_edit()->setFocus();
  for (const char* typed : {"Ω", "中", "\U0001F600"}) {
    SCOPED_TRACE(typed);
    // The event carries the text itself, so a character without a key of its own can be entered.
    // The last of the three is a surrogate pair and arrives as one event, not as two halves.
    QTest::sendKeyEvent(QTest::Click, dialog.name_edit(), Qt::Key_unknown, QString::fromUtf8(typed),
                        Qt::NoModifier);
  }
  // The insertion is refused as a whole: "mega" would be acceptable alone, yet the field stays
  // empty.
  dialog.name_edit()->insert(QString::fromUtf8("Ωmega"));  // a paste
  EXPECT_TRUE(dialog.name_edit()->text().isEmpty());
  // The counterpart of the refusals: without it, a field that refused everything beyond ASCII
  // would pass too.
  for (const char* typed : {"Ď", "ô", "€", "§"}) {
    QTest::sendKeyEvent(QTest::Click, dialog.name_edit(), Qt::Key_unknown, QString::fromUtf8(typed),
                        Qt::NoModifier);
  }
  EXPECT_EQ(dialog.name_edit()->text(), QString::fromUtf8("Ďô€§")) << "cp1250 holds these";

  // The organiser's text field too.
  Settings settings;
  CalendarDialog calendar(nullptr, NewCalendarForm({2027, 1, 4, 10, 0, 0}), {1, 50}, settings,
                          QDate(2027, 1, 4));
  calendar.show();
  calendar.text_edit()->setFocus();
  QTest::keyClicks(calendar.text_edit(), "Porada ");
  // The refused paste leaves the text and the cursor as they were, so the typing that follows
  // continues right after "Porada ".
  calendar.text_edit()->insert(QString::fromUtf8("中文"));
  QTest::keyClicks(calendar.text_edit(), "o 10");
  EXPECT_EQ(calendar.text_edit()->text(), "Porada o 10");
}

TEST(ContactDialog, FillsEditsAndStoresTheContact) {
  Fixture f;
  f.rig.context.view.current_view = ViewKind::kLocalList;
  // Anna has a list entry but no contact record. Her index 1 must count as taken all the same, so
  // the new contact gets 2.
  f.local().Insert({.index = 1, .number = "0905", .name = "Anna", .storage = kStorageAD});
  f.rig.context.view.selection.entry = f.local()[0];
  f.rig.context.view.selection.list_index = 0;
  // With a kStorageAD entry selected, the new-item command of the local list opens the contact
  // dialog. Without a selection it opens the plain entry dialog, as the conflict test relies on.
  WithDialog<ContactDialog>(f.services, Command::kNewItem, [](ContactDialog& d) {
    EXPECT_EQ(d.windowTitle(), ToQString("Úprava kontaktu"_cp));
    d.edit(ContactDialog::kDisplay)->insert(ToQString("Ján Novák"_cp));
    d.edit(ContactDialog::kFirst)->insert(ToQString("Ján"_cp));
    d.edit(ContactDialog::kLast)->insert(ToQString("Novák"_cp));
    // The x is refused while typing, so "02123" is what gets stored and what later serves as the
    // list entry's number.
    QTest::keyClicks(d.edit(ContactDialog::kHome), "02x123");
    EXPECT_EQ(d.edit(ContactDialog::kHome)->text(), "02123");
    d.edit(ContactDialog::kStreet)->insert(ToQString("Hlavná 1"_cp));
    QTest::keyClicks(d.edit(ContactDialog::kEmail), "jan@example.sk");
    d.vip_box()->setChecked(true);
    tavoli::testing::SaveScreenshot(d, "item_contact");
    ClickOk(d);
  });
  ContactList& contacts =
      f.rig.context.session.EditContacts()->For(f.rig.context.settings.local_dbf_path);
  const ContactRecord* jan = contacts.FindByIndex(2);
  ASSERT_NE(jan, nullptr) << "index 1 is Anna's row";
  EXPECT_EQ(jan->tel_home, "02123");
  EXPECT_EQ(jan->category, "VIP");
  const std::size_t at = f.local().Find(kStorageAD, 2);
  // Saving a contact also has to add its row to the local list, under the same index as the
  // record.
  ASSERT_NE(at, PhoneBookList::kNotFound);
  EXPECT_EQ(f.local()[at].number, "02123") << "no mobile: the home number";
  // The row's name is built from the last and first name, not from the display name, which was
  // entered as "Ján Novák".
  EXPECT_EQ(f.local()[at].name, "Novák Ján"_cp);
}

TEST(PreferredOperatorDialog, PicksAKnownNetworkAndRefusesATextWithoutACode) {
  Fixture f;
  f.rig.context.view.current_view = ViewKind::kNetworks;
  // Both lists are optional and are created here, the preferred one empty, since the checks below
  // dereference them.
  f.rig.context.session.EditNetworks()->known.emplace(OperatorList::Order::kByCountry);
  f.rig.context.session.EditNetworks()->known->Insert({.name = "Orange SK", .code = 23101});
  f.rig.context.session.EditNetworks()->known->Insert({.name = "EuroTel SK", .code = 23102});
  f.rig.context.session.EditNetworks()->preferred.emplace(OperatorList::Order::kByPosition);
  WithDialog<PreferredOperatorDialog>(
      f.services, Command::kNewItem, [](PreferredOperatorDialog& d) {
        EXPECT_EQ(d.operator_combo()->count(), 2);
        // A free text without a network code in it. OK must answer with the message box and store
        // nothing, after which WithDialog closes the dialog if it is still open.
        QTest::keyClicks(d.operator_combo()->lineEdit(), "bez kodu");
        ClickOk(d);
      });
  ASSERT_EQ(f.rig.ui.boxes.size(), 1u);
  EXPECT_EQ(f.rig.ui.boxes[0].text, "Názov musí obsahovať päťmiestné číslo siete!"_cp);
  EXPECT_TRUE(f.rig.context.session.networks().preferred->empty());

  WithDialog<PreferredOperatorDialog>(
      f.services, Command::kNewItem, [](PreferredOperatorDialog& d) {
        // Picks the second row offered. The name is later compared with the second entry of the
        // known list, so the test holds whichever way that list sorts its two networks.
        d.operator_combo()->setCurrentIndex(1);
        QTest::keyClicks(d.index_edit(), "4");
        tavoli::testing::SaveScreenshot(d, "item_preferred_operator");
        ClickOk(d);
      });
  ASSERT_EQ(f.rig.context.session.networks().preferred->size(), 1u);
  const OperatorEntry& row = (*f.rig.context.session.networks().preferred)[0];
  // The typed index becomes the entry's `status`, its position among the preferred networks.
  EXPECT_EQ(row.status, 4);
  EXPECT_EQ(row.name, f.rig.context.session.networks().known->entries()[1].name);
}

// The fields a Tab walks through from the first one, up to the OK / Cancel row; a combo
// box's own line edit counts as the combo.
std::vector<QWidget*> TabFields(QDialog& dialog, QWidget* first) {
  std::vector<QWidget*> fields;
  QWidget* w = first;
  // Starts with `w` equal to `first`, so the end condition can only be tested after a step. The
  // focus chain is a ring, and coming back to `first` ends the walk even if no push button is met.
  do {
    if (qobject_cast<QPushButton*>(w)) break;
    QWidget* field = qobject_cast<QComboBox*>(w->parentWidget()) ? w->parentWidget() : w;
    // Leaves out what Tab does not stop at and what lies outside the dialog. A combo and its line
    // edit both map to the combo, so when they follow each other the second is dropped.
    if ((w->focusPolicy() & Qt::TabFocus) && dialog.isAncestorOf(w) &&
        (fields.empty() || fields.back() != field)) {
      fields.push_back(field);
    }
    w = w->nextInFocusChain();
  } while (w != first);
  return fields;
}

// Tab goes through the fields in the order they were created in, whatever the layout.
TEST(ItemDialogs, TabGoesThroughTheFieldsInTheirOrder) {
  {
    SCOPED_TRACE("DL_EDIT");
    EditEntryDialog d(nullptr, NewEntryForm("", ""));
    // The dialogs in this test are never shown; the focus chain can be read as soon as the
    // constructor has run.
    EXPECT_EQ(TabFields(d, d.name_edit()),
              (std::vector<QWidget*>{d.name_edit(), d.number_edit(), d.index_edit(), d.vip_box(),
                                     d.storage_combo()}));
  }
  {
    SCOPED_TRACE("DL_EDITCONTACT");
    ContactDialog d(nullptr, ContactEditValues{});
    std::vector<QWidget*> expected;
    for (int f = 0; f < ContactDialog::kFieldCount; ++f) {
      expected.push_back(d.edit(static_cast<ContactDialog::Field>(f)));
      // The VIP box is not one of the numbered fields, so it has to be slipped in after the
      // company field.
      if (f == ContactDialog::kCompany) expected.push_back(d.vip_box());
    }
    EXPECT_EQ(TabFields(d, d.edit(ContactDialog::kDisplay)), expected);
  }
  {
    SCOPED_TRACE("DL_PREFOPER");
    PreferredOperatorDialog d(nullptr, "", "", {"Slovensko <Orange SK> 23101"});
    // The combo can be typed into and has a line edit of its own, yet it must appear once in the
    // result.
    EXPECT_EQ(TabFields(d, d.index_edit()),
              (std::vector<QWidget*>{d.index_edit(), d.operator_combo()}));
  }
  {
    SCOPED_TRACE("DL_CALENDAR");
    Settings settings;
    CalendarDialog d(nullptr, NewCalendarForm({2004, 3, 1, 9, 0, 0}), {1, 50}, settings,
                     QDate(2004, 3, 1));
    std::vector<QWidget*> expected = {d.start_date(), d.start_time(), d.end_date(),
                                      d.end_time(),   d.text_edit(),  d.index_edit()};
    // The repetition choices are numbered from 0, while the weekday boxes below are numbered from
    // 1 to 7.
    for (int i = 0; i < 5; ++i) expected.push_back(d.repetition(i));
    expected.push_back(d.alarm_box());
    for (int day = 1; day <= 7; ++day) expected.push_back(d.weekday_box(day));
    expected.push_back(d.class_combo());
    expected.push_back(d.type_combo());
    EXPECT_EQ(TabFields(d, d.start_date()), expected);
  }
}

TEST(ItemCommands, TheSmsViewOpensTheSmsDialog) {
  Fixture f;
  f.rig.context.view.current_view = ViewKind::kSms;
  // Run directly and not through WithDialog: the test's services only record the follow-up
  // command, so no dialog opens.
  RunItemCommand(f.services, Command::kEditItem);
  EXPECT_TRUE(f.services.commands.empty()) << "no message selected: nothing to edit";
  // An empty message is enough, since the edit command is only expected to look at whether one is
  // selected.
  f.rig.context.view.selection.sms.emplace();
  RunItemCommand(f.services, Command::kEditItem);
  EXPECT_TRUE(f.rig.context.view.selection.sms.has_value()) << "edit keeps the message";
  RunItemCommand(f.services, Command::kNewItem);
  EXPECT_FALSE(f.rig.context.view.selection.sms.has_value()) << "new starts empty";
  // One entry from the second edit and one from the new-item command; the edit without a selection
  // added none. Both pass on the same command, and only the selection tells them apart.
  EXPECT_EQ(f.services.commands, (std::vector<Command>{Command::kSendSms, Command::kSendSms}));
}

}  // namespace
}  // namespace tavoli
