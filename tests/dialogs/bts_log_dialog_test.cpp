// DL_LOGSTART over the simulated phone whose serving cell and signal change.
#include "dialogs/bts_log_dialog.h"

#include <gtest/gtest.h>

#include <QTest>

#include "data/ini_store.h"
#include "data/settings.h"
#include "gui_support/screenshot.h"
#include "link/port_error.h"
#include "sim/phone_state.h"
#include "support/simulated_phone_rig.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

// Drives the serving cell log against a simulated phone and reads its labels, plot and stored note
// back through accessors. The tests change the signal and the cell through phone() and then call
// Tick() themselves, so none of them waits for the timer. Settings and port failures must be in
// place before the dialog is built, because it takes a first reading before any Tick(). The data
// directory is declared before the rig and so outlives it.
struct DialogRig {
  DialogRig() { SetDataDir(rig.context.settings, data.path()); }
  testing::TempDir data;
  testing::SimulatedPhoneRig rig;
  phonesim::PhoneData& phone() { return rig.phone.state().data; }
};

TEST(BtsLogDialog, ShowsTheCellAndFollowsItsChanges) {
  DialogRig t;
  t.rig.context.settings.log_bts_update = 5;
  BtsLogDialog dialog(t.rig.context, nullptr);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Logovanie BTS");
  EXPECT_EQ(dialog.timer().interval(), 5000);
  EXPECT_TRUE(dialog.timer().isActive());
  EXPECT_EQ(dialog.operator_text()->text(), "EUROTEL - SK");
  EXPECT_EQ(dialog.signal_text()->text(), "-79dB (-113..-51dB)");
  EXPECT_EQ(dialog.cell_text()->text(), "LAC=0A1B, CI=3C4D");
  // A walk: the signal falls, the phone changes cells, the signal is lost for a moment.
  const int rssi[] = {17, 15, 12, 9, 6, 99, 8, 14, 20, 24, 26, 26};
  for (std::size_t i = 0; i < std::size(rssi); ++i) {
    t.phone().status.rssi = rssi[i];
    // The new cell comes with the seventh value, right after the lost signal, so the dialog has to
    // carry on past the gap.
    if (i == 6) {
      t.phone().network.lac = "0A1C";
      t.phone().network.ci = "4D21";
    }
    dialog.Tick();
  }
  EXPECT_EQ(dialog.cell_text()->text(), "LAC=0A1C, CI=4D21");
  // Twelve ticks and the reading taken at opening make 13 samples. So rssi[i] lands in samples()[i
  // + 1], and the 99 at rssi[5] is the empty sample 6.
  EXPECT_EQ(dialog.plot().samples().size(), 13u);
  EXPECT_FALSE(dialog.plot().samples()[6].has_value());
  EXPECT_TRUE(dialog.refusal_text()->text().isEmpty());
  QTest::keyClicks(dialog.description(), "Nam. SNP;");
  EXPECT_EQ(dialog.description()->text(), "Nam. SNP");  // ";" cannot be typed
  // ... and the user is told why, not left with a key that does nothing.
  EXPECT_EQ(dialog.refusal_text()->text(), QString::fromUtf8("Znak „;“ popis obsahovať nemôže."));
  testing::SaveScreenshot(dialog, "bts_log_dialog_semicolon_refused");
  // Backspace takes the P off and the next key puts it back: the text ends as it was, but ordinary
  // typing has cleared the refusal.
  QTest::keyClick(dialog.description(), Qt::Key_Backspace);
  QTest::keyClicks(dialog.description(), "P");
  EXPECT_EQ(dialog.description()->text(), "Nam. SNP");
  EXPECT_TRUE(dialog.refusal_text()->text().isEmpty()) << "gone once typing goes on";
  QTest::mouseClick(dialog.store_button(), Qt::LeftButton);
  // The note is filed under LAC/CI of the cell shown last; "-" would come back if nothing had been
  // stored.
  EXPECT_EQ(IniStore::Open(t.rig.context.settings.ini_path).ReadString("BTS", "0A1C/4D21", "-"),
            "Nam. SNP");
  testing::SaveScreenshot(dialog, "bts_log_dialog");
}

TEST(BtsLogDialog, IntervalIsHeldTo1To65SecondsAndSaysSo) {
  // 0 is raised to 1, 66 and 3600 are cut to 65, and the two limits themselves stay as set.
  for (const int setting : {0, 1, 65, 66, 3600}) {
    SCOPED_TRACE(setting);
    DialogRig t;
    t.rig.context.settings.log_bts_update = static_cast<std::int16_t>(setting);
    BtsLogDialog dialog(t.rig.context, nullptr);
    const int seconds = std::clamp(setting, 1, 65);
    EXPECT_EQ(dialog.timer().interval(), seconds * 1000);
    EXPECT_EQ(dialog.interval_text()->text().contains("1 a"), seconds != setting);
  }
}

TEST(BtsLogDialog, SaysDisconnectedWhileThePhoneIsAway) {
  DialogRig t;
  t.rig.port.FailOpen(kPortUnavailable);
  BtsLogDialog dialog(t.rig.context, nullptr);
  EXPECT_EQ(dialog.state_text()->text(), QString::fromUtf8("Odpojené"));
  // The rig's clock is moved by hand, so the next Tick() finds the phone again without a real
  // wait.
  t.rig.clock.Advance(61000);
  dialog.Tick();
  EXPECT_TRUE(dialog.state_text()->text().isEmpty());
  EXPECT_EQ(dialog.cell_text()->text(), "LAC=0A1B, CI=3C4D");
}

}  // namespace
}  // namespace tavoli
