// The item commands as the main window runs them: the delete command of every view, the
// calendar dialog through its command (the phone's organiser range, then the form's rules
// once the dialog has closed), and stored texts the typing rules would refuse.
#include "dialogs/item_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/qt_text.h"
#include "data/contacts/contact_edit.h"
#include "dialogs/calendar_dialog.h"
#include "dialogs/contact_dialog.h"
#include "dialogs/edit_entry_dialog.h"
#include "services/sms/sms_reading.h"
#include "session/phonebook_operations.h"
#include "sim/phone_contents.h"
#include "sim/phone_state.h"
#include "support/simulated_phone_rig.h"
#include "support/temp_dir.h"
#include "test_window_services.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using Button = UserInterface::Button;
using testing::TestWindowServices;

// Runs `command`; once its dialog is up, `act` works it. A dialog `act` left open is
// cancelled. Returns whether the dialog was seen.
template <typename Dialog>
bool WithDialog(WindowServices& services, Command command, std::function<void(Dialog&)> act) {
  // The command does not return until its dialog has closed, so the work on the dialog has to be
  // queued beforehand. The zero timer fires once the dialog's own event loop runs.
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    // With no dialog, or one of another type, `seen` stays false and the caller's check on the
    // result fails, instead of `act` running on a null pointer.
    if (!dialog) return;
    seen = true;
    act(*dialog);
    // A dialog that refused OK would keep the command waiting for ever. Because this closes it,
    // `act` must read isVisible() itself if the test wants to know whether OK was accepted.
    if (dialog->isVisible()) dialog->reject();
  });
  testing::RunBinding(ItemCommands(), command, services);
  return seen;
}

// Relies on OK being the first button that the box lists.
void ClickOk(QDialog& dialog) {
  QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->buttons()[0], Qt::LeftButton);
}

// Looks into the simulated phone's own memory and not into the session's lists, so a test can tell
// whether a change really reached the phone. An unknown storage code gives false, just as a
// missing entry does.
bool PhoneHas(testing::SimulatedPhoneRig& rig, const char* code, int index) {
  phonesim::PhonebookStorage* storage = phonesim::FindStorage(rig.phone.state().data, code);
  return storage && phonesim::FindEntry(*storage, index) != nullptr;
}

// Command 1133 in each view, answered OK or Cancel: OK removes the item and repaints the
// view once, Cancel changes nothing and repaints nothing.
TEST(ItemCommands, DeleteAsksAndRemovesTheSelectedItemOfEveryView) {
  enum class View { kLocalContact, kPhone, kCalls, kSms, kCalendar, kNetworks };
  struct Case {
    const char* name;
    View view;
    std::string_view question;
  };
  // Only the message view words its question differently; the other five share one text.
  const Case cases[] = {
      {"local list, a contact", View::kLocalContact, "Chcete vymazať vybranú položku?"_cp},
      {"phone list", View::kPhone, "Chcete vymazať vybranú položku?"_cp},
      {"calls", View::kCalls, "Chcete vymazať vybranú položku?"_cp},
      {"messages", View::kSms, "Chcete vymazať vybranú správu?"_cp},
      {"organiser", View::kCalendar, "Chcete vymazať vybranú položku?"_cp},
      {"preferred networks", View::kNetworks, "Chcete vymazať vybranú položku?"_cp},
  };
  for (const Case& c : cases) {
    // Each answer gets a new phone, session and directory, which makes 6 x 2 = 12 independent
    // runs. An item removed under OK therefore cannot influence the Cancel run.
    for (const Button answer : {Button::kCancel, Button::kOk}) {
      const bool ok = answer == Button::kOk;
      SCOPED_TRACE(std::string(c.name) + (ok ? ", OK" : ", Cancel"));
      // Declared before the rig so that it is destroyed after it: the settings in the rig's
      // context hold a path inside this directory.
      testing::TempDir dir;
      testing::SimulatedPhoneRig rig;
      AppContext& context = rig.context;
      context.settings.local_dbf_path = dir.File("TAVOLI.DBF");
      ASSERT_TRUE(rig.Connect());
      ViewSelection& s = context.view.selection;
      // What must be gone after OK, and still there after Cancel.
      std::function<bool()> still_there;
      // Each branch fills the list its view shows, selects one item of it, and leaves in
      // `still_there` a check to be called after the command. The phone list, calls and messages
      // are read from the simulated phone; the other views get their item put straight into the
      // session.
      switch (c.view) {
        case View::kLocalContact: {
          context.view.current_view = ViewKind::kLocalList;
          // The call with kMake has to come first, because the result of the plain EditLocalList()
          // is dereferenced right after it.
          context.session.EditLocalList(Session::Missing::kMake);
          PhoneBookList& local = context.session.EditLocalList()->entries;
          // Anna is the one to be deleted. Boris stands in another storage, so a position in the
          // list and an index within a storage are different things here.
          local.Insert({.index = 2, .number = "0905", .name = "Anna", .storage = kStorageAD});
          local.Insert({.index = 1, .number = "0906", .name = "Boris", .storage = kStorageSM});
          ContactList& contacts =
              context.session.EditContacts()->For(context.settings.local_dbf_path);
          ContactEditValues anna;
          anna.display_name = "Anna";
          anna.tel_cell = "0905";
          // The record is saved under index 2, the same as Anna's list entry, so the delete has
          // two places to clear: the list and the contacts.
          ASSERT_TRUE(SaveContactEdit(contacts, 0, 2, anna, "20240101T000000"));
          // Counted after both inserts, so kStorageAD starts at 1. The check below can then tell a
          // recount (0 after OK) from a stale number.
          context.session.EditLocalList()->counts = CountStorages(local);
          // Find turns storage and index into the row's position. The selection carries both: a
          // copy of the entry and its position.
          const std::size_t at = local.Find(kStorageAD, 2);
          s.entry = local[at];
          s.list_index = static_cast<int>(at);
          // Runs long after this block has ended. `contacts` refers to the session's own list, so
          // capturing it by reference stays valid.
          still_there = [&context, &contacts] {
            const bool listed = context.session.local_list()->entries.Find(kStorageAD, 2) !=
                                PhoneBookList::kNotFound;
            // Anna is the only kStorageAD entry, so the count must be 1 while she is listed and 0
            // once she is gone. Comparing with `listed` lets the same check serve both answers.
            EXPECT_EQ(context.session.local_list()->counts[kStorageAD], listed ? 1 : 0)
                << "recounted";
            EXPECT_EQ(FindContactRecord(contacts, 2) > 0, listed) << "the record's INDEX";
            return listed;
          };
          break;
        }
        case View::kPhone: {
          context.view.current_view = ViewKind::kPhoneList;
          ASSERT_TRUE(ReadPhoneListView(context));
          const std::size_t at = context.session.phone_list()->Find(kStorageSM, 7);
          s.entry = (*context.session.phone_list())[at];
          s.list_index = static_cast<int>(at);
          // The list and the phone are checked against each other, so a delete that changed only
          // one of them fails whichever answer was given.
          still_there = [&] {
            const bool listed =
                context.session.phone_list()->Find(kStorageSM, 7) != PhoneBookList::kNotFound;
            EXPECT_EQ(PhoneHas(rig, "SM", 7), listed) << "the phone agrees";
            return listed;
          };
          break;
        }
        case View::kCalls: {
          context.view.current_view = ViewKind::kCalls;
          ASSERT_TRUE(ReadCallsView(context));
          ASSERT_FALSE(context.session.calls_list()->empty());
          // A copy, because after OK the row itself is gone while the check still needs its
          // storage and index.
          const PhoneBookEntry entry = (*context.session.calls_list())[0];
          s.entry = entry;
          s.list_index = 0;
          still_there = [&context, &rig, entry] {
            const bool listed = context.session.calls_list()->Find(entry.storage, entry.index) !=
                                PhoneBookList::kNotFound;
            // PhoneHas takes a C string, so the code is first copied into a std::string that owns
            // its terminator.
            const std::string code(StorageCode(entry.storage));
            EXPECT_EQ(PhoneHas(rig, code.c_str(), entry.index), listed) << "the phone agrees";
            return listed;
          };
          break;
        }
        case View::kSms: {
          context.view.current_view = ViewKind::kSms;
          context.session.EditMessages(Session::Missing::kMake);
          ReadSmsList(context.link, *context.session.EditMessages());
          ASSERT_FALSE(context.session.messages()->empty());
          // The message is not looked up again; its removal shows as a list that no longer has the
          // size it had before the command.
          const std::size_t before = context.session.messages()->size();
          s.sms = (*context.session.messages())[0];
          s.list_index = 0;
          still_there = [&context, before] {
            // The messages are read from the phone a second time into a separate list, so the
            // session's list is compared with what the phone holds now.
            SmsList again;
            ReadSmsList(context.link, again);
            EXPECT_EQ(again.size(), context.session.messages()->size()) << "the phone agrees";
            return context.session.messages()->size() == before;
          };
          break;
        }
        case View::kCalendar: {
          context.view.current_view = ViewKind::kCalendar;
          context.session.EditCalendar(Session::Missing::kMake);
          CalendarEntry entry;
          entry.index = 4;
          entry.start = "20040310T090000";
          context.session.EditCalendar()->Insert(entry);
          s.calendar_entry = entry;
          // This entry was never on the phone. Deleting it must still leave slot 4 marked as
          // vacated, and Cancel must leave it unmarked, so the mark has to be the opposite of
          // `listed`.
          still_there = [&context] {
            const bool listed = FindCalendarIndex(*context.session.calendar(), 4) >= 0;
            EXPECT_EQ(context.session.calendar()->SlotVacated(4), !listed)
                << "erased at the next send";
            return listed;
          };
          break;
        }
        case View::kNetworks: {
          context.view.current_view = ViewKind::kNetworks;
          // The preferred list is optional and has to be created before anything can be inserted.
          // The entry's position is its `status`, which is why Find(3) below finds the row with
          // status 3.
          context.session.EditNetworks()->preferred.emplace(OperatorList::Order::kByPosition);
          context.session.EditNetworks()->preferred->Insert(
              {.status = 3, .name = "Orange SK", .code = 23101});
          s.preferred_operator = (*context.session.networks().preferred)[0];
          still_there = [&context] { return context.session.networks().preferred->Find(3) >= 0; };
          break;
        }
      }
      rig.Forget();
      // Set before the command, since the question is answered while the command is still running.
      rig.ui.box_answer = answer;
      TestWindowServices services(context);
      ASSERT_TRUE(testing::RunBinding(ItemCommands(), Command::kDeleteItem, services));
      ASSERT_FALSE(rig.ui.boxes.empty());
      EXPECT_EQ(rig.ui.boxes[0].caption, "Dotaz");
      EXPECT_EQ(rig.ui.boxes[0].text, c.question);
      // The call also runs the expectations inside the branch's check, so counts, records and
      // phone contents are verified here too.
      EXPECT_EQ(still_there(), !ok);
      EXPECT_EQ(services.refreshes, ok ? 1 : 0);
    }
  }
}

// 73 plain ASCII characters, so any cut to the typing limit would show in the comparison.
constexpr const char* kLongText =
    "Porada s dodavatelom o zmluve na buduci rok, zasadacka na druhom poschodi";

// The calendar view's new-item and edit-item commands: the dialog gets the phone's organiser
// range, and what the user confirmed goes through the form's rules after it closed.
TEST(ItemCommands, TheCalendarDialogSavesWithinThePhonesOrganiser) {
  struct Case {
    const char* name;
    bool connected;
    bool existing;      // edit the entry in slot 3 (else a new entry)
    const char* index;  // typed into the index field (nullptr: left as shown)
    bool saved;
    int slot;  // where the entry stands afterwards
  };
  // The rows with 50 and 51 stand on both sides of the range's upper end. A new entry with the
  // index left alone gets slot 1, since nothing is stored yet. The slot 0 of the refused row is
  // never looked up.
  const Case cases[] = {
      {"new, automatic slot", true, false, nullptr, true, 1},
      {"new, typed slot in range", true, false, "50", true, 50},
      {"new, typed slot past the phone's", true, false, "51", false, 0},
      {"edit, moved to another slot", true, true, "7", true, 7},
      {"edit, no phone to ask", false, true, "7", true, 7},
      {"new, no phone to ask: not a full organiser", false, false, nullptr, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    phonesim::Scenario scenario = phonesim::DefaultScenario();
    if (!c.connected) scenario.faults.silent_after = 0;  // a phone that never answers
    testing::SimulatedPhoneRig rig(scenario);
    AppContext& context = rig.context;
    if (c.connected) ASSERT_TRUE(rig.Connect());
    context.view.current_view = ViewKind::kCalendar;
    // Only an edit case starts with a calendar in the session. For a new entry it stays unset,
    // which the has_value() check after the dialog depends on.
    if (c.existing) {
      context.session.EditCalendar(Session::Missing::kMake);
      CalendarEntry entry;
      entry.index = 3;
      entry.start = "20040310";       // a date alone: it must come back as it was
      entry.description = kLongText;  // more than the 29 characters the field lets one type
      context.session.EditCalendar()->Insert(entry);
      context.view.selection.calendar_entry = entry;
    }
    TestWindowServices services(context);
    bool closed = false;
    const bool seen = WithDialog<CalendarDialog>(
        services, c.existing ? Command::kEditItem : Command::kNewItem, [&](CalendarDialog& d) {
          // The shown index is cleared first; otherwise typing 7 over a stored 3 could give 37
          // instead of 7.
          if (c.index) {
            d.index_edit()->selectAll();
            QTest::keyClick(d.index_edit(), Qt::Key_Backspace);
            QTest::keyClicks(d.index_edit(), c.index);
          }
          ClickOk(d);
          // Read here because WithDialog cancels a dialog that is still open, after which it would
          // look closed in every case.
          closed = !d.isVisible();
          if (!closed) {
            EXPECT_EQ(d.focusWidget(), d.index_edit()) << "the index keeps the focus";
          }
        });
    // If no dialog came up, `closed` would be false as well and look like a refused save.
    ASSERT_TRUE(seen);
    EXPECT_EQ(closed, c.saved);
    // An unread organiser gets a list only when an entry is saved into it: an empty one would
    // stand for a read organiser.
    ASSERT_EQ(context.session.calendar().has_value(), c.saved || c.existing);
    EXPECT_EQ(services.refreshes, c.saved ? 1 : 0);
    // Having no phone to give a range must not be reported as a full organiser. Other boxes are
    // allowed, so each text is compared instead of counting the boxes.
    for (const auto& box : rig.ui.boxes) {
      EXPECT_NE(box.text, std::string(kOrganiserFullText));
    }
    // After a refused new entry the calendar is still unset, so the lookup below must not be
    // reached.
    if (!c.saved) {
      if (c.existing) EXPECT_EQ(context.session.calendar()->size(), 1u);
      continue;
    }
    const int at = FindCalendarIndex(*context.session.calendar(), c.slot);
    ASSERT_GE(at, 0);
    const CalendarEntry& entry = (*context.session.calendar())[static_cast<std::size_t>(at)];
    EXPECT_TRUE(entry.modified);
    if (c.existing) {
      EXPECT_EQ(entry.start, "20040310") << "an untouched start stays as stored";
      EXPECT_EQ(entry.description, kLongText) << "an untouched text stays whole";
      EXPECT_TRUE(context.session.calendar()->SlotVacated(3))
          << "the old slot is erased at the next send";
    } else {
      // Today's date, read when the command ran (a run left past midnight offers today).
      const std::string today = QDate::currentDate().toString("yyyyMMdd").toStdString();
      const std::string earlier =
          QDate::currentDate().addDays(-1).toString("yyyyMMdd").toStdString();
      EXPECT_TRUE(entry.start.starts_with(today) || entry.start.starts_with(earlier))
          << entry.start;
      // A full start such as 20040310T090000 has 8 + 1 + 6 = 15 characters; a date alone would
      // have 8 and fail here.
      EXPECT_EQ(entry.start.size(), 15u) << entry.start;
    }
  }
}

// A stored text whose characters the typing rule would refuse (a number imported from a
// file) does not keep OK from closing: only whole-text rules do, and these fields have none.
TEST(ItemCommands, AStoredTextTheTypingRuleWouldRefuseIsConfirmedAsItStands) {
  testing::TempDir dir;
  testing::SimulatedPhoneRig rig;
  AppContext& context = rig.context;
  context.settings.local_dbf_path = dir.File("TAVOLI.DBF");
  context.session.EditLocalList(Session::Missing::kMake);
  PhoneBookList& local = context.session.EditLocalList()->entries;
  // The slash is the character that typing would refuse. This entry is in kStorageME and the next
  // one in kStorageAD, so the same edit command opens a different dialog for each.
  local.Insert({.index = 4, .number = "0905/123 456", .name = "Cyril", .storage = kStorageME});
  local.Insert({.index = 5, .number = "0906", .name = "Dana", .storage = kStorageAD});
  ContactList& contacts = context.session.EditContacts()->For(context.settings.local_dbf_path);
  ContactEditValues dana;
  dana.display_name = "Dana";
  dana.tel_cell = "0906";
  dana.tel_work = "+421 2 1234 5678 ext 901";
  // Saved under index 5, the index of Dana's list entry, which ties the record to the row selected
  // later.
  ASSERT_TRUE(SaveContactEdit(contacts, 0, 5, dana, "20240101T000000"));
  context.view.current_view = ViewKind::kLocalList;
  TestWindowServices services(context);

  const std::size_t cyril = local.Find(kStorageME, 4);
  context.view.selection.entry = local[cyril];
  context.view.selection.list_index = static_cast<int>(cyril);
  bool closed = false;
  EXPECT_TRUE(WithDialog<EditEntryDialog>(services, Command::kEditItem, [&](EditEntryDialog& d) {
    // Shows that filling the field keeps the slash, so the OK that follows really confirms a text
    // the typing rule would refuse.
    EXPECT_EQ(d.number_edit()->text(), "0905/123 456");
    ClickOk(d);
    closed = !d.isVisible();
  }));
  EXPECT_TRUE(closed) << "DL_EDIT";
  // The row is looked up again by storage and index, so the check does not depend on where saving
  // leaves it in the list.
  EXPECT_EQ(local[local.Find(kStorageME, 4)].number, "0905/123 456");

  const std::size_t at = local.Find(kStorageAD, 5);
  context.view.selection.entry = local[at];
  context.view.selection.list_index = static_cast<int>(at);
  // Reset, or the true left by the first dialog would hide a second one that stayed open.
  closed = false;
  EXPECT_TRUE(WithDialog<ContactDialog>(services, Command::kEditItem, [&](ContactDialog& d) {
    ClickOk(d);
    closed = !d.isVisible();
  }));
  EXPECT_TRUE(closed) << "DL_EDITCONTACT";
  // FindByIndex returns a pointer, so a missing record has to stop the test before the next line
  // reads through it.
  ASSERT_NE(contacts.FindByIndex(5), nullptr);
  EXPECT_EQ(contacts.FindByIndex(5)->tel_work, "+421 2 1234 5678 ext 901");
}

}  // namespace
}  // namespace tavoli
