// The list view over the simulated phone: each view's rows, reading before painting, the
// selection, the sort orders, the right-click menu, the letter search and the exposed band.
#include "app/list_view.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "app/list_painter.h"
#include "app/qt_text.h"
#include "gui_support/screenshot.h"
#include "support/recording_user_interface.h"
#include "view_fixture.h"  // first: the simulated phone's headers before Qt's
namespace tavoli {
namespace {

using testing::RecordingCanvas;
using testing::ViewFixture;

QString Q(std::string_view cp1250) { return ToQString(cp1250); }

// Every row of the current layout through the painter, on a recording canvas.
RecordingCanvas PaintAll(ViewFixture& f) {
  RecordingCanvas canvas;
  PaintBand band;
  band.last_row = static_cast<int>(f.view->Layout().rows.size());
  std::array<int, 6> positions{};
  for (int i = 0; i < 6; ++i) positions[i] = f.context.settings.column_positions[i];
  PaintListRows(canvas, f.view->Layout(), positions, ViewColors::From(f.context.settings), band,
                {});
  return canvas;
}

QStringList Column3Texts(const ViewLayout& layout) {
  QStringList out;
  for (const ViewRow& row : layout.rows) out << row.col3;
  return out;
}

TEST(ListView, EachViewShowsItsRows) {
  ViewFixture f;
  ASSERT_TRUE(f.rig.Connect());
  struct Case {
    ViewKind view;
    const char* screenshot;
    std::vector<std::string_view> texts;  // cp1250, each drawn somewhere in the view
  };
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
      for (const auto& drawn : canvas.texts) found = found || drawn.text.startsWith(Q(text));
      EXPECT_TRUE(found) << "missing: " << Cp1250ToUtf8(text);
    }
    testing::SaveScreenshot(f.window, c.screenshot);
  }
}

}  // namespace
}  // namespace tavoli
