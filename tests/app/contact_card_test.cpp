// The contact card: its sixteen values for a contact and for an entry without one, and the
// mend that it compares the values it shows, not only the record number.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "app/contact_card_window.h"
#include "app/qt_text.h"
#include "app/view_commands.h"
#include "app/window_services.h"
#include "data/contacts/contact_record.h"
#include "gui_support/screenshot.h"
#include "view_fixture.h"

namespace tavoli {
namespace {

using testing::ViewFixture;

TEST(ContactCard, ShowsTheContactBehindTheSelectedNumber) {
  ViewFixture f;
  ASSERT_TRUE(f.rig.Connect());
  f.Show(ViewKind::kPhoneList);
  // The contacts are the last group: select the first of them.
  int row = -1;
  for (std::size_t r = 0; r < f.view->Layout().rows.size(); ++r) {
    const ViewRow& candidate = f.view->Layout().rows[r];
    if (candidate.kind == RowKind::kRecord && candidate.bitmap == "tbDirAD") {
      row = static_cast<int>(r);
      break;
    }
  }
  ASSERT_GE(row, 0);
  f.context.view.selection.selection_y = row * f.view->RowHeight() + 1;
  f.view->ShowView();
  ASSERT_TRUE(f.context.view.selection.entry);
  ASSERT_GE(f.context.view.selection.contact_record, 0);

  ContactCardWindow card(f.context, &f.window);
  EXPECT_TRUE(f.context.settings.info_visible);
  const auto& values = card.ShownValues();
  EXPECT_EQ(values[0], ToQString(f.context.view.selection.entry->name));
  EXPECT_FALSE(values[5].isEmpty()) << "the mobile number";
  card.show();
  QApplication::processEvents();
  testing::SaveScreenshot(card, "contact_card");
  card.close();
  EXPECT_FALSE(f.context.settings.info_visible) << "closed by the user: not opened at start";
}

// Between two entries without a contact record (both -1) the card used to keep the first
// entry's name and number: it compared the record numbers only.
TEST(ContactCard, MovingBetweenEntriesWithoutContactsUpdatesNameAndNumber) {
  ViewFixture f;
  f.Show(ViewKind::kLocalList);
  ContactCardWindow card(f.context, &f.window);
  QObject::connect(f.view, &ListView::SelectionChanged, &card,
                   &ContactCardWindow::SelectionChanged);
  const int h = f.view->RowHeight();
  QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, QPoint(100, 3 * h + 2));
  EXPECT_EQ(card.ShownValues()[0], ToQString("Moje číslo"_cp));
  EXPECT_EQ(card.ShownValues()[5], QStringLiteral("+421905000000"));
  EXPECT_EQ(card.ShownValues()[4], QString());
  const int refreshes = card.Refreshes();
  QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, QPoint(100, 11 * h + 2));
  EXPECT_EQ(card.ShownValues()[0], ToQString("Ďurčo Ľubomír"_cp));
  EXPECT_EQ(card.ShownValues()[5], QStringLiteral("0905333444"));
  EXPECT_EQ(card.ShownValues()[4], QStringLiteral("VIP"));
  EXPECT_GT(card.Refreshes(), refreshes);
  const int settled = card.Refreshes();
  card.SelectionChanged();
  EXPECT_EQ(card.Refreshes(), settled) << "the same values repaint nothing";
}

// The sixteen values in the order of their labels: from the contact record behind the
// selected number, else what the selected entry knows.
TEST(ContactCard, TheSixteenValuesFromAContactOrFromTheEntry) {
  ViewFixture f;
  f.Show(ViewKind::kLocalList);
  ContactRecord contact;
  contact.index = 5;
  contact.display_name = "Ján Novák"_cp;
  contact.name = "Novák;Ján"_cp;
  contact.company = "Firma s.r.o.";
  contact.category = "VIP";
  contact.tel_cell = "+421905123456";
  contact.tel_home = "02111222";
  contact.tel_work = "02333444";
  contact.tel_fax = "02555666";
  contact.email = "jan@example.sk";
  contact.url = "http://example.sk";
  contact.address = ";;Hlavná 12;Bratislava;;81101;Slovensko"_cp;
  contact.revision = "20040315T101500";
  ASSERT_TRUE(
      f.context.session.EditContacts()->For(f.context.settings.local_dbf_path).Insert(contact));

  ViewSelection& selection = f.context.view.selection;
  PhoneBookEntry entry;
  entry.name = "Zápis"_cp;
  entry.number = "0905999888";
  entry.vip = true;
  selection.entry = entry;
  selection.number = "0905999888";
  const struct {
    const char* name;
    int contact_record;
    std::array<std::string_view, kContactCardFields> values;
  } cases[] = {
      {"a contact record",
       5,
       {"Ján Novák"_cp, "Novák"_cp, "Ján"_cp, "Firma s.r.o.", "VIP", "+421905123456", "02111222",
        "02333444", "02555666", "jan@example.sk", "http://example.sk", "Hlavná 12"_cp, "Bratislava",
        "81101", "Slovensko", "15.3.2004 10:15:00"}},
      {"no contact record", -1, {"Zápis"_cp, "", "", "", "VIP", "0905999888"}},
      {"a record number the table lacks", 9, {"Zápis"_cp, "", "", "", "VIP", "0905999888"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    selection.contact_record = c.contact_record;
    const std::array<std::string, kContactCardFields> values = ContactCardValues(f.context);
    for (int i = 0; i < kContactCardFields; ++i) {
      EXPECT_EQ(Cp1250ToUtf8(values[static_cast<std::size_t>(i)]),
                Cp1250ToUtf8(c.values[static_cast<std::size_t>(i)]))
          << "field " << i;
    }
  }
}

// A call without a name: the card's "Zobrazované meno" is the name the view shows for it,
// looked up in the lists; it was empty.
TEST(ContactCard, ACallWithoutANameShowsTheLookedUpName) {
  ViewFixture f;
  f.Show(ViewKind::kLocalList);
  ViewSelection& selection = f.context.view.selection;
  PhoneBookEntry call;
  call.number = "+421903555666";
  call.storage = kStorageMC;
  call.index = 1;
  selection.entry = call;
  selection.number = call.number;
  selection.contact_record = -1;
  ContactCardWindow card(f.context, &f.window);
  EXPECT_EQ(card.ShownValues()[0], ToQString("Šťastný Ján"_cp));
  EXPECT_EQ(card.ShownValues()[5], QStringLiteral("+421903555666"));
  EXPECT_TRUE(selection.entry->name.empty()) << "the lookup changes no record";
  card.show();
  QApplication::processEvents();
  testing::SaveScreenshot(card, "contact_card_looked_up_name");

  selection.entry->number = "0911000111";
  selection.number = "0911000111";
  card.SelectionChanged();
  EXPECT_TRUE(card.ShownValues()[0].isEmpty()) << "no list holds the number";
}

// A colour or font change repaints the card although its values stayed: it kept the old
// look until the selection moved.
TEST(ContactCard, AColourOrFontChangeRepaintsTheCard) {
  ViewFixture f;
  f.Show(ViewKind::kLocalList);
  ContactCardWindow card(f.context, &f.window);
  QObject::connect(f.view, &ListView::SelectionChanged, &card,
                   &ContactCardWindow::SelectionChanged);
  QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {},
                    QPoint(100, 3 * f.view->RowHeight() + 2));
  card.show();
  QApplication::processEvents();
  const QColor red(255, 0, 0);
  const auto shows_red = [&card] {
    const QImage image = card.viewport()->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return true;
      }
    }
    return false;
  };
  EXPECT_FALSE(shows_red());
  int refreshes = card.Refreshes();
  f.context.settings.text_colors[0] = SettingFromColor(red);  // the labels
  f.view->ShowView();                                         // what the colour commands ask for
  EXPECT_GT(card.Refreshes(), refreshes);
  QApplication::processEvents();
  EXPECT_TRUE(shows_red()) << "the labels in the new colour";

  refreshes = card.Refreshes();
  f.context.settings.custom_font = true;
  f.context.settings.list_font.face_name = ToCp1250(QApplication::font().family());
  f.context.settings.list_font.height = -24;
  f.view->ShowView();
  EXPECT_GT(card.Refreshes(), refreshes) << "a font change";
  QApplication::processEvents();
  testing::SaveScreenshot(card, "contact_card_recoloured");
  refreshes = card.Refreshes();
  f.view->ShowView();
  EXPECT_EQ(card.Refreshes(), refreshes) << "nothing changed: no repaint";
}

// The card opens where it was ("InfoOrgX" ...), without taking the focus, and keeps where
// the user moved it.
TEST(ContactCard, OpensAtItsPlacementAndKeepsTheNewOne) {
  ViewFixture f;
  f.context.settings.contact_card_window = {120, 90, 230, 310};
  {
    ContactCardWindow card(f.context, &f.window);
    EXPECT_TRUE(card.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(card.isWindow());
    EXPECT_EQ(card.geometry().size(), QSize(230, 310));
    card.show();
    QApplication::processEvents();
    EXPECT_EQ(card.frameGeometry().topLeft(), QPoint(120, 90));
    card.resize(250, 330);
    card.move(140, 100);
    QApplication::processEvents();
  }
  const WindowPlacement& kept = f.context.settings.contact_card_window;
  EXPECT_EQ(kept.left, 140);
  EXPECT_EQ(kept.top, 100);
  EXPECT_EQ(kept.width, 250);
  EXPECT_EQ(kept.height, 330);
}

// The contact card command opens the card and closes it again; its menu item carries a check mark
// while the card is open.
TEST(ContactCard, ItsCommandTogglesTheCardAndItsCheckMark) {
  ViewFixture f;
  f.Show(ViewKind::kLocalList);
  struct Services final : WindowServices {
    explicit Services(ViewFixture& fixture) : f(fixture) {}
    AppContext& Context() override { return f.context; }
    QWidget* Window() override { return &f.window; }
    void RefreshView() override { f.view->ShowView(); }
    void RunCommand(Command) override {}
    ViewFixture& f;
  } services(f);
  QAction* item = new QAction(QStringLiteral("Kontakt"), &f.window);
  item->setData(CommandNumber(Command::kContactCard));
  std::function<void(WindowServices&)> toggle;
  for (const CommandBinding& binding : ViewCommands()) {
    if (binding.command == Command::kContactCard) toggle = binding.handler;
  }
  ASSERT_TRUE(toggle);
  toggle(services);
  auto* card = f.window.findChild<ContactCardWindow*>();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->isVisible());
  EXPECT_TRUE(item->isChecked());
  EXPECT_TRUE(f.context.settings.info_visible);
  EXPECT_EQ(card->windowTitle(), QStringLiteral("Kontakt"));
  // The card follows the list's selection.
  QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {},
                    QPoint(100, 3 * f.view->RowHeight() + 2));
  EXPECT_EQ(card->ShownValues()[0], ToQString("Moje číslo"_cp));
  toggle(services);
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(f.window.findChild<ContactCardWindow*>(), nullptr);
  EXPECT_FALSE(item->isChecked());
  EXPECT_FALSE(f.context.settings.info_visible);
}

}  // namespace
}  // namespace tavoli
