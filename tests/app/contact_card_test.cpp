// The contact card: its sixteen values for a contact and for an entry without one, and the
// mend that it compares the values it shows, not only the record number.
#include <gtest/gtest.h>

#include <QTest>

#include "app/contact_card_window.h"
#include "app/qt_text.h"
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

}  // namespace
}  // namespace tavoli
