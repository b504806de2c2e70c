// The list view over the simulated phone: each view's rows, reading before painting, the
// selection, the sort orders, the right-click menu, the letter search and the exposed band.
#include "app/list/list_view.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/list/list_model.h"
#include "app/list/list_painter.h"
#include "app/qt_text.h"
#include "gui_support/screenshot.h"
#include "session/phonebook_operations.h"
#include "support/recording_user_interface.h"
#include "texts/context_menu.h"
#include "texts/name_tables.h"
#include "view_fixture.h"
namespace tavoli {
namespace {

using testing::RecordingCanvas;
using testing::ViewFixture;

// Expected texts are kept as cp1250 bytes, like the names in the lists, while the layout and the
// canvas hold QString; comparing them needs this conversion.
QString Q(std::string_view cp1250) { return ToQString(cp1250); }

// Every row of the current layout through the painter, on a recording canvas.
RecordingCanvas PaintAll(ViewFixture& f) {
  RecordingCanvas canvas;
  PaintBand band;
  // One past the last index is harmless: the painter draws no record for a row beyond the layout,
  // just one more ruled line.
  band.last_row = static_cast<int>(f.view->Layout().rows.size());
  std::array<int, 6> positions{};
  for (int i = 0; i < 6; ++i) positions[i] = f.context.settings.column_positions[i];
  // Going to the painter directly, instead of through the widget, also brings in the rows below
  // the window's lower edge.
  PaintListRows(canvas, f.view->Layout(), positions, ViewColors::From(f.context.settings), band,
                {});
  return canvas;
}

// Blank rows give empty strings and are kept, so a place in the result is also the row's index in
// the layout.
QStringList Column3Texts(const ViewLayout& layout) {
  QStringList out;
  for (const ViewRow& row : layout.rows) out << row.col3;
  return out;
}

TEST(ListView, EachViewShowsItsRows) {
  ViewFixture f;
  // The views other than the local list take their data from the phone, so the connection comes
  // first.
  ASSERT_TRUE(f.rig.Connect());
  struct Case {
    ViewKind view;
    const char* screenshot;
    std::vector<std::string_view> texts;  // cp1250, each drawn somewhere in the view
  };
  // A case with no texts still checks that the view has rows and takes its screenshot.
  const Case cases[] = {
      {ViewKind::kLocalList,
       "view_local_list",
       {"Lokálny zoznam (5)"_cp, "SIM adresár  (2)"_cp, "Kováčová Žofia"_cp, "+421905111222",
        "(2)"}},
      {ViewKind::kPhoneList, "view_phone_list", {"Zoznam z telefónu ("_cp}},
      {ViewKind::kCalls, "view_calls", {}},
      {ViewKind::kSms, "view_sms", {}},
      {ViewKind::kInfo,
       "view_info",
       {"Výrobca"_cp, "SIEMENS", "Model", "C35i", "Registrácia"_cp, "Registrovaný"_cp,
        "Voľba siete"_cp, "Automatická"_cp, "Číslo SIM karty"_cp, "LAC=0A1B, CI=3C4D"}},
      {ViewKind::kNetworks, "view_networks", {"Dostupné siete"_cp, "Známe siete"_cp, "Slovensko"}},
      {ViewKind::kCalendar, "view_calendar", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenshot);
    f.Show(c.view);
    EXPECT_FALSE(f.view->Layout().rows.empty());
    const RecordingCanvas canvas = PaintAll(f);
    for (std::string_view text : c.texts) {
      bool found = false;
      // A prefix is enough, so "Zoznam z telefónu (" matches whatever count follows the bracket.
      for (const auto& drawn : canvas.texts) found = found || drawn.text.startsWith(Q(text));
      EXPECT_TRUE(found) << "missing: " << Cp1250ToUtf8(text);
    }
    testing::SaveScreenshot(f.window, c.screenshot);
  }
}

// The search for the networks around (AT+COPS=?) is slow and often fails; the preferred
// operators and the known networks, read by other commands, still show under their titles.
// Without a phone the view shows its first title alone.
TEST(ListView, TheNetworksViewShowsEachSectionItHas) {
  {
    SCOPED_TRACE("the search fails");
    phonesim::Scenario scenario = phonesim::DefaultScenario();
    // Makes the phone answer +COPS with an error, while the commands behind the other two sections
    // still work.
    scenario.faults.errors.push_back({.command = "+COPS"});
    ViewFixture f(std::move(scenario));
    ASSERT_TRUE(f.rig.Connect());
    f.Show(ViewKind::kNetworks);
    ASSERT_TRUE(f.context.session.networks().available);
    // Set but empty means the search was made and brought nothing; in the second block the value
    // is not set at all, as no search was made.
    EXPECT_EQ(f.context.session.networks().available->size(), 0u);
    ASSERT_TRUE(f.context.session.networks().preferred);
    ASSERT_TRUE(f.context.session.networks().known);
    const ViewLayout& layout = f.view->Layout();
    ASSERT_GE(layout.rows.size(), 4u);
    EXPECT_EQ(layout.rows[0].col3, Q("Dostupné siete"_cp));
    EXPECT_EQ(layout.rows[1].kind, RowKind::kBlank);
    EXPECT_EQ(layout.rows[2].col3, Q("Preferovaní operátori"_cp));
    EXPECT_TRUE(Column3Texts(layout).contains(Q("Známe siete"_cp)));
    // First title and blank row (2), second title (1), the preferred rows, a blank row (1), third
    // title (1), the known rows. With 3 preferred and 10 known that makes 18.
    EXPECT_EQ(layout.rows.size(), 2 + 1 + f.context.session.networks().preferred->size() + 1 + 1 +
                                      f.context.session.networks().known->size());
    // Only the preferred rows select a record.
    std::size_t selectable = 0;
    // A row selects something when its record is 0 or more; titles, blank rows and the known
    // networks hold a negative value.
    for (const ViewRow& row : layout.rows) selectable += row.record >= 0 ? 1 : 0;
    EXPECT_EQ(selectable, f.context.session.networks().preferred->size());
  }
  {
    SCOPED_TRACE("nothing read");
    ViewFixture f;
    ASSERT_FALSE(f.context.session.networks().available);
    ASSERT_FALSE(f.context.session.networks().known);
    LayoutMetrics metrics;
    for (int i = 0; i < 6; ++i) metrics.positions[i] = f.context.settings.column_positions[i];
    // Seven pixels for each character keeps the layout independent of the fonts installed on the
    // machine.
    metrics.text_width = [](const QString& text) { return 7 * static_cast<int>(text.size()); };
    // Building the layout directly goes round the view and its queued read, so the session stays
    // without data.
    const ViewLayout layout = BuildViewLayout(f.context, ViewKind::kNetworks, 2, metrics);
    ASSERT_EQ(layout.rows.size(), 2u);
    EXPECT_EQ(layout.rows[0].col3, Q("Dostupné siete"_cp));
    EXPECT_EQ(layout.rows[1].kind, RowKind::kBlank);
  }
}

}  // namespace
}  // namespace tavoli

namespace tavoli {
namespace {

// A failed read used to be asked again by the very repaint its error box caused: a phone
// that refuses AT+CPMS kept the user in a loop of boxes.
TEST(ListViewReading, AFailedReadIsNotRetriedByTheRepaintOfItsErrorBox) {
  phonesim::Scenario scenario = phonesim::DefaultScenario();
  // With +CPMS refused the message storage cannot be chosen, so the read of the SMS list fails.
  scenario.faults.errors.push_back({.command = "+CPMS"});
  ViewFixture f(std::move(scenario));
  ASSERT_TRUE(f.rig.Connect());
  // The view is set by hand and shown without settling, so the state between queueing the read and
  // running it can be checked.
  f.context.view.current_view = ViewKind::kSms;
  f.view->ShowView();
  EXPECT_TRUE(f.view->ReadQueued()) << "the read waits for the event loop";
  EXPECT_EQ(f.rig.Count("AT+CPMS"), 0) << "nothing is read inside ShowView or a paint";
  f.Settle();
  // The number of attempts within one read is not fixed here; it serves as the mark that later
  // counts are compared with.
  const int asked = f.rig.Count("AT+CPMS");
  EXPECT_GT(asked, 0);
  EXPECT_FALSE(f.context.session.messages()) << "a list the phone refused stays missing";
  EXPECT_FALSE(f.rig.ui.ErrorTexts().empty()) << "the refusal was shown";
  for (int i = 0; i < 5; ++i) {  // the box closes over the view: repaints, notices
    // repaint() paints before it returns, unlike update(), so a read started by painting would be
    // caught in this round.
    f.view->viewport()->repaint();
    f.view->ShowView();
    f.Settle();
  }
  EXPECT_EQ(f.rig.Count("AT+CPMS"), asked) << "no second read until a switch, reload or connect";

  // The SMS view has to be left first: showing it again without a switch does not retry, as the
  // loop above proved.
  f.Show(ViewKind::kInfo);
  f.Show(ViewKind::kSms);
  EXPECT_GT(f.rig.Count("AT+CPMS"), asked) << "a view switch tries again";
}

TEST(ListViewReading, AReloadOrAConnectTriesAFailedReadAgain) {
  ViewFixture f;  // not connected: ConnectFailed holds after the first attempt
  // With the port closed the first read cannot reach the phone, which gives the failure this test
  // starts from.
  f.rig.port.Close();
  f.Show(ViewKind::kInfo);
  // The mark for the check below: a mere ShowView must not send another AT while the failure
  // stands.
  const int asked = f.rig.Count("AT");
  f.view->ShowView();
  f.Settle();
  EXPECT_EQ(f.rig.Count("AT"), asked);
  ASSERT_TRUE(f.rig.Connect());  // the user connects
  f.view->ShowView();            // the connection notice
  f.Settle();
  EXPECT_TRUE(f.context.session.phone_info().info_read) << "read once the phone is there";
}

TEST(ListViewReading, PaintingReadsNothingAndWritesNoRecord) {
  ViewFixture f;
  ASSERT_TRUE(f.rig.Connect());
  // Both lists are read beforehand, so nothing is missing when the repaint comes and a line sent
  // then could come only from painting.
  f.Show(ViewKind::kPhoneList);
  f.Show(ViewKind::kCalls);
  // Drops the lines recorded so far; otherwise those of the connection and the two reads would
  // still be in the list checked below.
  f.rig.Forget();
  // A copy, not a reference: comparing the list with itself would hide a change made by painting.
  const PhoneBookList before = *f.context.session.calls_list();
  f.view->viewport()->repaint();
  EXPECT_TRUE(f.rig.Lines().empty());
  ASSERT_EQ(before.size(), f.context.session.calls_list()->size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i], (*f.context.session.calls_list())[i]) << "row " << i;
  }
}

// NameForNumber's name for an entry without one is shown, not stored into the entry (it would
// go into the file and to the phone, "Žiadne číslo" for an empty number included).
TEST(ListViewRows, ANameFoundForANumberIsShownNotStored) {
  ViewFixture f;
  f.Show(ViewKind::kLocalList);
  // The session has no calls list without a phone, so it is made here; the later calls then have a
  // list to insert into.
  f.context.session.EditCallsList(Session::Missing::kMake);
  f.context.session.EditCallsList()->Insert(
      {.index = 1, .number = "905333444", .storage = kStorageMC});
  f.context.session.EditCallsList()->Insert({.index = 2, .number = "", .storage = kStorageMC});
  f.context.session.EditCallsList()->Insert(
      {.index = 3, .number = "0999000111", .storage = kStorageMC});
  f.context.phonebooks.set_supported_storages(kCallsListStorages);
  // Marking the storages filled stands for a finished read, as no phone is connected to fill them.
  for (int s : CallsViewStorages()) f.context.phonebooks.MarkFilled(s);
  f.Show(ViewKind::kCalls);
  RecordingCanvas canvas;
  f.view->PaintExposed(canvas, QRect(0, 0, 700, 400));
  QStringList shown;
  for (const auto& t : canvas.texts) {
    // The third column starts at positions[2], so filtering by x leaves out the numbers and the
    // other columns.
    if (t.x == f.context.settings.column_positions[2]) shown << t.text;
  }
  // The header's 3 counts the rows shown; the 0 is the storage's total, which no phone has
  // reported here.
  EXPECT_EQ(shown.join(u'|'), Q("MT zmeškané volania  (3/0)|Ďurčo Ľubomír|Žiadne číslo"_cp))
      << "the third number matches no entry and shows no name";
  // The names seen on the canvas must not have reached the entries: all three were inserted
  // without one.
  for (const PhoneBookEntry& e : *f.context.session.calls_list()) {
    EXPECT_TRUE(e.name.empty()) << "entry " << e.index << " got " << e.name;
  }
}

TEST(ListViewSelection, AClickSelectsAndASecondClickOnTheSameRowClears) {
  ViewFixture f;
  f.Show(ViewKind::kLocalList);
  const int h = f.view->RowHeight();
  // Rows: title, blank, ON header, Moje číslo, ...
  QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, QPoint(100, 3 * h + h / 2));
  ASSERT_TRUE(f.context.view.selection.entry);
  EXPECT_EQ(f.context.view.selection.entry->name, "Moje číslo"_cp);
  EXPECT_EQ(f.context.view.selection.number, "+421905000000");
  EXPECT_EQ(f.context.view.selection.contact_record, -1);
  // Another point of the same row: with rows 16 pixels high the clicks fall at y 56 and 50, and
  // both divide down to row 3. It is the row that counts, not the exact spot.
  QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, QPoint(100, 3 * h + 2));
  EXPECT_FALSE(f.context.view.selection.entry);
  EXPECT_FALSE(f.context.view.selection.HasRow());
  // Half a row down is row 0, the title, whose click has no record to offer.
  QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, QPoint(100, h / 2));
  EXPECT_FALSE(f.context.view.selection.entry) << "a title row selects no record";
}

// The selection belonged to the row under the mouse whatever the view: Delete after Alt+M
// could remove the phone entry that happened to lie on the row picked in the local list.
TEST(ListViewSelection, AViewSwitchOrANewSortForgetsTheSelection) {
  ViewFixture f;
  ASSERT_TRUE(f.rig.Connect());
  // The phone list is read first, so on the switch back its rows are there and a stale selection
  // would have an entry to fall on.
  f.Show(ViewKind::kPhoneList);
  f.Show(ViewKind::kLocalList);
  const int h = f.view->RowHeight();
  QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, QPoint(100, 3 * h + 2));
  ASSERT_TRUE(f.context.view.selection.entry);
  f.Show(ViewKind::kPhoneList);
  EXPECT_FALSE(f.context.view.selection.entry);
  EXPECT_FALSE(f.context.view.selection.HasRow());

  // The switch cleared the selection, so a new one is made for the sort to forget.
  QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, QPoint(100, 3 * h + 2));
  ASSERT_TRUE(f.context.view.selection.entry);
  // The column is changed directly in the context; ShowView has to notice the new order by itself.
  f.context.view.sort_column = 3;
  f.view->ShowView();
  EXPECT_FALSE(f.context.view.selection.entry) << "a new sort order";
}

TEST(ListViewSort, ColumnButtonsOrderThePhonebookViews) {
  ViewFixture f;
  f.Show(ViewKind::kLocalList);
  struct Case {
    int column;
    std::vector<std::string_view> col3;  // below the title
  };
  // Column 2 keeps the entries grouped by storage, with a blank row and a header before each
  // group. The other columns give one flat list without headers, so their cases hold just the five
  // names.
  const Case cases[] = {
      {2,
       {"", "SIM/MT vlastné čísla  (1)"_cp, "Moje číslo"_cp, "", "MT adresár  (2)"_cp,
        "Zuzana Malá"_cp, "Šťastný Ján"_cp, "", "SIM adresár  (2)"_cp, "Kováčová Žofia"_cp,
        "Ďurčo Ľubomír"_cp}},
      // Names and numbers compare as bytes: cp1250 "Š" is 0x8A, "Ď" 0xCF; "+" before "0".
      {3,
       {"Kováčová Žofia"_cp, "Moje číslo"_cp, "Zuzana Malá"_cp, "Šťastný Ján"_cp,
        "Ďurčo Ľubomír"_cp}},
      {4,
       {"Šťastný Ján"_cp, "Moje číslo"_cp, "Kováčová Žofia"_cp, "Ďurčo Ľubomír"_cp,
        "Zuzana Malá"_cp}},
      {6,
       {"Moje číslo"_cp, "Šťastný Ján"_cp, "Zuzana Malá"_cp, "Kováčová Žofia"_cp,
        "Ďurčo Ľubomír"_cp}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    f.context.view.sort_column = c.column;
    f.view->ShowView();
    // The title stays on top in every order, so it is added here and not repeated in the cases.
    QStringList expected{Q("Lokálny zoznam (5)"_cp)};
    for (std::string_view t : c.col3) expected << Q(t);
    // Joined into one string, a failure shows the whole order at once, and blank rows stay visible
    // as "||".
    EXPECT_EQ(Column3Texts(f.view->Layout()).join(u'|').toStdString(),
              expected.join(u'|').toStdString());
  }
}

TEST(ListViewMenu, TheRightButtonSelectsFirstThenOffersTheViewsMenu) {
  ViewFixture f;
  f.Show(ViewKind::kLocalList);
  const int h = f.view->RowHeight();
  QList<Command> offered;
  bool call_enabled = false;
  // Queued before the click, because the menu runs its own event loop inside mouseClick: this
  // callback runs in that loop, and the test would otherwise wait there for a choice.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      // Each action carries its command's number in its data, which is how the menu is compared
      // without its texts.
      offered << static_cast<Command>(a->data().toInt());
      if (a->data().toInt() == CommandNumber(Command::kCall)) call_enabled = a->isEnabled();
    }
    for (QAction* a : menu->actions()) {
      // Makes the edit item current so that Return below chooses it as a user would; that also
      // closes the menu and lets mouseClick return.
      if (a->data().toInt() == CommandNumber(Command::kEditItem)) menu->setActiveAction(a);
    }
    QTest::keyClick(menu, Qt::Key_Return);
  });
  QSignalSpy chosen(f.view, &ListView::CommandRequested);
  QTest::mouseClick(f.view->viewport(), Qt::RightButton, {}, QPoint(100, 3 * h + 2));
  EXPECT_TRUE(f.context.view.selection.entry) << "the row under the mouse was selected first";
  EXPECT_TRUE(call_enabled);
  // Separators were skipped, so this is the order of the commands alone.
  EXPECT_EQ(offered, (QList<Command>{Command::kCall, Command::kNewItem, Command::kEditItem,
                                     Command::kDeleteItem, Command::kCopyLocalToPhone,
                                     Command::kCopyPhoneToLocal, Command::kSendPhoneList,
                                     Command::kSendSms, Command::kExport}));
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.at(0).at(0).value<Command>(), Command::kEditItem);

  f.Show(ViewKind::kInfo);
  EXPECT_EQ(f.view->BuildContextMenu(), nullptr) << "the Info view has no menu";
}

// Every view's menu is the table's, item for item, with the items that act on a record
// grayed until one is selected.
TEST(ListViewMenu, EachViewOffersItsTableWithAndWithoutARecord) {
  ViewFixture f;
  ASSERT_TRUE(f.rig.Connect());
  const struct {
    ViewKind view;
    const char* name;
  } views[] = {{ViewKind::kLocalList, "local list"}, {ViewKind::kPhoneList, "phone list"},
               {ViewKind::kCalls, "calls"},          {ViewKind::kSms, "SMS"},
               {ViewKind::kNetworks, "networks"},    {ViewKind::kCalendar, "calendar"}};
  for (const auto& [view, name] : views) {
    f.Show(view);
    const ViewLayout& layout = f.view->Layout();
    int record_row = -1;
    // Finds the first row with a record, because titles and headers above it differ in number from
    // view to view.
    for (std::size_t r = 0; r < layout.rows.size() && record_row < 0; ++r) {
      if (layout.rows[r].record >= 0) record_row = static_cast<int>(r);
    }
    ASSERT_GE(record_row, 0) << name;
    for (bool selected : {false, true}) {
      SCOPED_TRACE(std::string(name) + (selected ? ", a record selected" : ", none"));
      // A click on a row already selected clears it, so a selection left over would turn the click
      // below into the opposite.
      f.context.view.selection.Forget();
      if (selected) {
        const int y = record_row * f.view->RowHeight() + 2;
        // The y above is counted from the first row of the layout, so it is right only with the
        // list scrolled to the top.
        f.view->verticalScrollBar()->setValue(0);
        QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, QPoint(100, y));
        // Each kind of view fills a different member of the selection: an entry, a message, a
        // preferred operator or a calendar entry.
        ASSERT_TRUE(f.context.view.selection.entry || f.context.view.selection.sms ||
                    f.context.view.selection.preferred_operator ||
                    f.context.view.selection.calendar_entry);
      }
      const std::vector<MenuItem> items = ContextMenuItems(view, selected);
      // Builds the menu without opening it, so no nested loop runs and the actions can be read
      // directly.
      const std::unique_ptr<QMenu> menu = f.view->BuildContextMenu();
      ASSERT_NE(menu, nullptr);
      const QList<QAction*> actions = menu->actions();
      // Checked before the loop, which indexes both lists with the same i.
      ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size()));
      for (std::size_t i = 0; i < items.size(); ++i) {
        const QAction* action = actions[static_cast<qsizetype>(i)];
        EXPECT_EQ(action->isSeparator(), items[i].IsSeparator()) << "item " << i;
        // A separator has no text or command to compare.
        if (items[i].IsSeparator()) continue;
        EXPECT_EQ(action->text(), Q(items[i].text)) << "item " << i;
        EXPECT_EQ(action->data().toInt(), CommandNumber(items[i].command)) << "item " << i;
        EXPECT_EQ(action->isEnabled(), !items[i].grayed) << "item " << i;
      }
    }
  }
}

// In help mode a click, either button, asks for the help once, selects nothing and shows no
// menu; the mode ends with it.
TEST(ListViewMouse, AClickInHelpModeAsksForHelpAndSelectsNothing) {
  ViewFixture f;
  f.Show(ViewKind::kLocalList);
  const QPoint on_entry(100, 3 * f.view->RowHeight() + 2);
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    SCOPED_TRACE(button == Qt::LeftButton ? "left" : "right");
    // Starts each button from nothing selected, so an entry found afterwards can come only from
    // this click.
    f.context.view.selection.Forget();
    f.view->SetHelpMode(true);
    // Made anew for each button, so the count starts from zero.
    QSignalSpy help(f.view, &ListView::HelpRequested);
    bool menu_shown = false;
    QTimer::singleShot(0, [&] {
      // A menu that did open would hold the test in its own loop, so it is noted and closed at
      // once.
      if (QWidget* popup = QApplication::activePopupWidget()) {
        menu_shown = true;
        popup->close();
      }
    });
    QTest::mouseClick(f.view->viewport(), button, {}, on_entry);
    // Without a menu no nested loop has run the timer, so it fires here, while the variable it
    // refers to still exists.
    QApplication::processEvents();
    EXPECT_EQ(help.count(), 1);
    EXPECT_FALSE(f.view->HelpMode());
    EXPECT_FALSE(f.context.view.selection.entry);
    // A negative y stands for no row; the entry alone would not show that a row had been marked.
    EXPECT_LT(f.context.view.selection.selection_y, 0);
    EXPECT_FALSE(menu_shown);
  }
  // Out of help mode the same click selects.
  QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, on_entry);
  EXPECT_TRUE(f.context.view.selection.entry);
}

TEST(ListViewKeys, TheLetterSearchScrollsTheFirstMatchingEntryToTheTop) {
  ViewFixture f;
  // A window this low shows few rows, so the entries further down start out of view.
  f.window.resize(760, 90);
  f.Show(ViewKind::kLocalList);
  struct Case {
    QChar letter;
    int row;  // -1: nothing found, the view stays
  };
  // The rows follow the grouped layout: title 0, blank 1, header 2, Moje číslo 3, blank 4, header
  // 5, Zuzana 6, Šťastný 7, blank 8, header 9, Kováčová 10, Ďurčo 11.
  const Case cases[] = {
      {u'k', 10}, {u'K', 10}, {u's', 7},               // "Šťastný" by its base letter
      {u'd', 11}, {u'z', 6},  {u'q', -1}, {u'l', -1},  // "Lokálny zoznam" is a title
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString(c.letter).toStdString());
    // No search in the table leads to row 1, so a view that stayed can be told from one that
    // moved.
    f.view->verticalScrollBar()->setValue(1);
    EXPECT_EQ(f.view->SearchLetter(c.letter), c.row >= 0);
    EXPECT_EQ(f.view->verticalScrollBar()->value(), c.row >= 0 ? c.row : 1);
  }
  // The same search through a real key press, which also shows that the view passes letters on to
  // it.
  QTest::keyClick(f.view, Qt::Key_M);
  EXPECT_EQ(f.view->verticalScrollBar()->value(), 3);
  EXPECT_EQ(f.context.view.selection.selected_row_index, 3) << "the found entry is selected";
  EXPECT_TRUE(f.context.view.selection.entry);
}

// Up and Down move the selection from record to record and scroll only to keep it in view;
// the pages, the top and the bottom scroll as they always did and take the selection along;
// Left and Right scroll sideways.
TEST(ListViewScrolling, CommandsMoveTheSelectionByRecordsAndScrollByPages) {
  ViewFixture f;
  ASSERT_TRUE(f.rig.Connect());
  // Small enough that both scroll bars have a range to move through.
  f.window.resize(500, 160);
  f.Show(ViewKind::kNetworks);
  QScrollBar* v = f.view->verticalScrollBar();
  QScrollBar* h = f.view->horizontalScrollBar();
  const int page = v->pageStep();
  ASSERT_GT(page, 1);
  const ViewLayout& layout = f.view->Layout();
  EXPECT_EQ(v->maximum(), static_cast<int>(layout.rows.size()) - 1)
      << "the last row can be scrolled to the top";
  EXPECT_EQ(h->maximum(), 150);
  // The rows that can hold the selection; titles and blank rows between them are stepped over by
  // Up and Down.
  std::vector<int> records;
  for (std::size_t r = 0; r < layout.rows.size(); ++r) {
    if (layout.rows[r].record >= 0) records.push_back(static_cast<int>(r));
  }
  ASSERT_GE(records.size(), 4u);
  // The first record row at or after `row`.
  const auto record_from = [&](int row) {
    for (int r : records) {
      if (r >= row) return r;
    }
    // Beyond the last record the last one is taken, so a page past the end still has a selection
    // to expect.
    return records.back();
  };
  // Whole rows only: the integer division drops a row cut off by the lower edge.
  const int shown = f.view->viewport()->height() / f.view->RowHeight();
  struct Step {
    const char* name;
    Command command;
    int v, h, selected;
  };
  // The steps build on each other: each starts from the scroll position and selection the one
  // before it left, so their order matters.
  const Step steps[] = {
      {"Down from none selects the top record", Command::kLineDown, 0, 0, records[0]},
      {"Down", Command::kLineDown, 0, 0, records[1]},
      {"Up", Command::kLineUp, 0, 0, records[0]},
      {"PageDown", Command::kPageDown, page, 0, record_from(records[0] + page)},
      {"Right", Command::kColumnRight, page, 5, record_from(records[0] + page)},
      {"Left", Command::kColumnLeft, page, 0, record_from(records[0] + page)},
      {"Ctrl+Right", Command::kFarRight, page, h->pageStep(), record_from(records[0] + page)},
      {"Ctrl+Left", Command::kFarLeft, page, 0, record_from(records[0] + page)},
      {"End", Command::kListBottom, v->maximum(), 0, records.back()},
      {"Home", Command::kListTop, 0, 0, records[0]},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    f.view->ScrollCommand(s.command);
    EXPECT_EQ(v->value(), s.v);
    EXPECT_EQ(h->value(), s.h);
    EXPECT_EQ(f.context.view.selection.selected_row_index, s.selected);
    EXPECT_TRUE(f.context.view.selection.preferred_operator || s.selected < 0);
  }
  // Down past the last row in view scrolls by as much as keeps the selection in view.
  while (f.context.view.selection.selected_row_index < shown) {
    // Starts from the top record, where Home left it. The loop ends once a record at row `shown`
    // or below is reached, so the list must have one.
    f.view->ScrollCommand(Command::kLineDown);
  }
  const int row = f.context.view.selection.selected_row_index;
  // The selected row becomes the last whole row in view: with 6 rows shown and row 7 selected the
  // list scrolls to 2, showing rows 2 to 7.
  EXPECT_EQ(v->value(), row - shown + 1);
  EXPECT_EQ(f.view->Model().rowCount(), static_cast<int>(layout.rows.size()));
  const QModelIndexList selected = f.view->selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0].row(), row) << "the selection model holds the context's selection";
}

TEST(ListViewPainting, OnlyTheExposedBandIsDrawn) {
  ViewFixture f;
  ASSERT_TRUE(f.rig.Connect());
  f.Show(ViewKind::kNetworks);
  const int h = f.view->RowHeight();
  f.view->verticalScrollBar()->setValue(14);
  RecordingCanvas canvas(h);
  // The rectangle covers the second row on the screen. With the list scrolled to 14 that is row 15
  // of the layout, and the result 1 is the number of rows painted.
  EXPECT_EQ(f.view->PaintExposed(canvas, QRect(0, h, 400, h)), 1);
  const ViewRow& row = f.view->Layout().rows[15];
  ASSERT_EQ(row.kind, RowKind::kRecord);
  for (const auto& t : canvas.texts) EXPECT_EQ(t.top, h) << t.text.toStdString();
  EXPECT_EQ(canvas.rules.size(), 1u);
  // The number is padded to four places, so 7 is drawn as "   7"; the remaining texts follow in
  // column order.
  EXPECT_EQ(canvas.TextsAt(h).join(u'|'), QString::number(row.number).rightJustified(4) + u'|' +
                                              row.col3 + u'|' + row.col4 + u'|' + row.col5);
  ASSERT_EQ(canvas.bitmaps.size(), 1u);
  EXPECT_EQ(canvas.bitmaps[0].name, "tbOPER_LIST");
  EXPECT_EQ(canvas.bitmaps[0].top, h + 3) << "a bitmap sits 3 pixels below its row's top";
}

TEST(ListViewPainting, TheSelectedRowIsHighlightedFromColumn3) {
  ViewFixture f;
  f.Show(ViewKind::kLocalList);
  const int h = f.view->RowHeight();
  QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, QPoint(100, 3 * h + 2));
  RecordingCanvas canvas(h);
  f.view->PaintExposed(canvas, QRect(0, 0, 700, 10 * h));
  ASSERT_EQ(canvas.fills.size(), 1u);
  const auto& [rect, color] = canvas.fills[0];
  EXPECT_EQ(rect.left(), f.context.settings.column_positions[2]);
  // QRect::right() is the last pixel inside, left + width - 1, so one is added to get the edge at
  // 1000.
  EXPECT_EQ(rect.right() + 1, 1000);
  EXPECT_EQ(color, ColorFromSetting(f.context.settings.selected_background_color));
  testing::SaveScreenshot(f.window, "view_local_list_selected");
}

// A group header counts the rows under it: after an Insert the phone list said "(3/250)"
// over four rows, as the phone had last reported; the calls view the same after a delete.
TEST(ListView, GroupHeadersCountTheRowsShown) {
  ViewFixture f;
  ASSERT_TRUE(f.rig.Connect());
  const auto header = [&f](std::string_view storage_name) {
    for (const ViewRow& row : f.view->Layout().rows) {
      // The name must be followed by two spaces and a bracket, which keeps an entry that merely
      // begins with the same word from being taken for the header. A group that is not shown gives
      // an empty string.
      if (row.col3.startsWith(Q(storage_name) + "  (")) return row.col3;
    }
    return QString();
  };
  // Counts straight from the session's list, so the header is checked against the data and not
  // against another count of the view.
  const auto rows_of = [](const PhoneBookList& list, int storage) {
    return std::count_if(list.begin(), list.end(),
                         [storage](const PhoneBookEntry& e) { return e.storage == storage; });
  };
  f.Show(ViewKind::kPhoneList);
  ASSERT_TRUE(f.context.session.phone_list());
  const auto before = rows_of(*f.context.session.phone_list(), kStorageSM);
  // The part after the slash is the storage's total from the phonebook table; it stays the same
  // while the count before it changes.
  const QString total = QString("/%1)").arg(f.context.phonebooks[kStorageSM].total);
  EXPECT_EQ(header("SIM adresár"_cp), Q("SIM adresár  ("_cp) + QString::number(before) + total);
  // Put into the session's list alone, without a command to the phone, so what the phone last
  // reported no longer fits: "(3/250)" has to become "(4/250)".
  f.context.session.EditPhoneList()->Insert(
      {.index = 200, .number = "0905", .name = std::string("Nový"_cp), .storage = kStorageSM});
  f.view->ShowView();
  EXPECT_EQ(header("SIM adresár"_cp), Q("SIM adresár  ("_cp) + QString::number(before + 1) + total);

  f.Show(ViewKind::kCalls);
  ASSERT_TRUE(f.context.session.calls_list());
  int storage = -1;
  // Ends with the storage of the last call, which guarantees a group with at least one row
  // whatever the phone holds.
  for (const PhoneBookEntry& e : *f.context.session.calls_list()) storage = e.storage;
  ASSERT_GE(storage, 0) << "the calls list has calls";
  const QString name = Q(StorageName(storage));
  const auto calls = rows_of(*f.context.session.calls_list(), storage);
  const QString calls_total = QString("/%1)").arg(f.context.phonebooks[storage].total);
  EXPECT_EQ(header(ToCp1250(name)), name + "  (" + QString::number(calls) + calls_total);
  for (std::size_t i = 0; i < f.context.session.calls_list()->size(); ++i) {
    if ((*f.context.session.calls_list())[i].storage == storage) {
      f.context.session.EditCallsList()->Erase(i);
      // Exactly one call is removed, and leaving at once keeps the index from running on over the
      // shifted list.
      break;
    }
  }
  f.view->ShowView();
  // If that was the group's only call the header goes with it, and the lookup gives an empty
  // string.
  const QString after =
      calls > 1 ? name + "  (" + QString::number(calls - 1) + calls_total : QString();
  EXPECT_EQ(header(ToCp1250(name)), after);
}

}  // namespace
}  // namespace tavoli
