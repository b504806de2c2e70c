// DL_LOCK and DL_FORWARD over the simulated phone: the reads, the class changes, the codes,
// and that only the user's own changes reach the phone.
#include "sim/phone_state.h"
#include "support/simulated_phone_rig.h"
// clang-format off
#include "dialogs/forward_dialog.h"
#include "dialogs/lock_dialog.h"
// clang-format on

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "gui_support/screenshot.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using testing::SimulatedPhoneRig;

void Tick(QAbstractButton* box) {
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

struct Asked {
  QString prompt;
  QString offered;
};

// An AskCode that records each question in `asked` and gives the next of `answers`.
LockDialog::AskCode AskingFrom(std::vector<Asked>& asked,
                               std::deque<std::optional<QString>>& answers) {
  return [&asked, &answers](QWidget*, const QString& prompt, const QString& offered) {
    asked.push_back({prompt, offered});
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  };
}

TEST(LockDialog, NineQueriesPerClassAndNoneForTheSameClass) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  LockDialog dialog(rig.context, nullptr, [](QWidget*, const QString&, const QString&) {
    return std::optional<QString>();
  });
  dialog.show();
  EXPECT_EQ(rig.Count("AT+CLCK="), 9);
  EXPECT_EQ(rig.Count("AT+CLCK=\"AO\",2,,1"), 1);
  EXPECT_TRUE(dialog.facility(5)->isChecked()) << "the scenario bars outgoing international";
  testing::SaveScreenshot(dialog, "lock_dialog");

  rig.Forget();
  dialog.classes()->setFocus();
  QTest::keyClick(dialog.classes(), Qt::Key_End);  // "Faxy"
  EXPECT_EQ(rig.Count("AT+CLCK="), 9);
  EXPECT_EQ(rig.Count("AT+CLCK=\"IR\",2,,4"), 1) << "fax";
  EXPECT_EQ(rig.Count("AT+CLCK=\"CS\",2"), 1);
  EXPECT_EQ(rig.Count("AT+CLCK=\"CS\",2,,"), 1);

  rig.Forget();
  // Picking "Faxy" from the open list again reports the same item.
  emit dialog.classes()->activated(2);
  EXPECT_EQ(rig.Count("AT+CLCK="), 0);
  EXPECT_TRUE(rig.Lines().empty());
}

TEST(LockDialog, ACancelledCodeSendsNothingAndTheKeypadAsksForNone) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  std::vector<Asked> asked;
  std::deque<std::optional<QString>> answers = {std::nullopt};
  LockDialog dialog(rig.context, nullptr, AskingFrom(asked, answers));
  dialog.show();
  rig.Forget();
  Tick(dialog.facility(kFacilitySimPin));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].prompt, QString::fromUtf8("Zadajte kód (SIM PIN)"));
  EXPECT_FALSE(dialog.facility(kFacilitySimPin)->isChecked());
  EXPECT_TRUE(rig.Lines().empty()) << "cancelled: nothing sent";

  Tick(dialog.facility(kFacilityKeypad));
  EXPECT_EQ(asked.size(), 1u) << "the keypad lock asks for no code";
  EXPECT_EQ(rig.Lines(), std::vector<std::string>{"AT+CLCK=\"CS\",1"});
  EXPECT_TRUE(dialog.facility(kFacilityKeypad)->isChecked());
}

// Mend: the code typed for one kind was offered, and with Enter sent, for another kind.
TEST(LockDialog, ACodeIsOfferedOnlyToAFacilityOfItsKind) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  std::vector<Asked> asked;
  std::deque<std::optional<QString>> answers = {QString("1234"), std::nullopt, QString("0000"),
                                                QString("0000")};
  LockDialog dialog(rig.context, nullptr, AskingFrom(asked, answers));
  dialog.show();
  Tick(dialog.facility(kFacilitySimPin));  // the SIM PIN 1234: the PIN goes on
  EXPECT_TRUE(dialog.facility(kFacilitySimPin)->isChecked());
  Tick(dialog.facility(kFacilityFixedDialling));  // PIN2: nothing offered
  Tick(dialog.facility(kFacilityBarOutgoing));    // the barring password 0000
  Tick(dialog.facility(kFacilityBarIncoming));    // offered the barring password again
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[1].prompt, QString::fromUtf8("Zadajte kód (SIM PIN2)"));
  EXPECT_EQ(asked[1].offered, "") << "no SIM PIN offered for the PIN2";
  EXPECT_EQ(asked[2].prompt, QString::fromUtf8("Zadajte kód"));
  EXPECT_EQ(asked[2].offered, "") << "no SIM PIN offered for the barring password";
  EXPECT_EQ(asked[3].offered, "0000");

  rig.Forget();
  Tick(dialog.facility(kFacilityKeypad));
  EXPECT_EQ(rig.Lines(), std::vector<std::string>{"AT+CLCK=\"CS\",1"}) << "no code with it";
}

TEST(LockDialog, ARefusedChangeIsReadBackAndReported) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  LockDialog dialog(rig.context, nullptr, [](QWidget*, const QString&, const QString&) {
    return std::optional<QString>("9999");
  });
  dialog.show();
  rig.Forget();
  Tick(dialog.facility(kFacilitySimPin));
  EXPECT_FALSE(dialog.facility(kFacilitySimPin)->isChecked()) << "the phone refused the code";
  EXPECT_EQ(rig.ui.ErrorTexts(),
            std::vector<std::string>{std::string("Požiadavku nie je možné nastaviť"_cp)});
}

TEST(ForwardDialog, OnlyTheChangedReasonIsSent) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  ForwardDialog dialog(rig.context);
  dialog.show();
  EXPECT_EQ(rig.Count("AT+CCFC="), 4);
  EXPECT_EQ(rig.Count("AT+CCFC=3,2,,,1"), 1);

  rig.Forget();
  QTest::mouseClick(dialog.mode_button(kForwardEnable), Qt::LeftButton);
  EXPECT_TRUE(rig.Lines().empty()) << "nothing changed, nothing sent";

  Tick(dialog.active(kForwardBusy));
  dialog.number(kForwardBusy)->setText("0905111222");
  QTest::mouseClick(dialog.mode_button(kForwardEnable), Qt::LeftButton);
  EXPECT_EQ(rig.Lines(),
            (std::vector<std::string>{"AT+CCFC=1,1,0905111222,,1,0", "AT+CCFC=1,2,,,1"}));
  EXPECT_TRUE(dialog.active(kForwardBusy)->isChecked());
  EXPECT_EQ(dialog.number(kForwardBusy)->text(), "0905111222");
  testing::SaveScreenshot(dialog, "forward_dialog");

  rig.Forget();
  dialog.classes()->setFocus();
  QTest::keyClick(dialog.classes(), Qt::Key_Down);  // "Dáta"
  EXPECT_EQ(rig.Count("AT+CCFC="), 4);
  EXPECT_EQ(rig.Count("AT+CCFC=0,2,,,2"), 1) << "data";
}

// A refused forwarding change is told twice, by the engine's box and by text 26, and the
// read-back shows what the phone keeps.
TEST(ForwardDialog, ARefusedChangeIsToldTwiceAndReadBack) {
  // The command line the change will be: one after the connection's and the opening reads.
  std::int64_t lines_before = 0;
  {
    SimulatedPhoneRig probe;
    ASSERT_TRUE(probe.context.connection.Connect());
    ForwardDialog opened(probe.context);
    // The ESC that frees a phone left at a prompt is no command line of the phone's count.
    for (const std::string& line : probe.Lines()) lines_before += line == "\x1B" ? 0 : 1;
  }
  phonesim::Scenario scenario = phonesim::DefaultScenario();
  scenario.faults.errors.push_back({.nth = lines_before + 1});
  SimulatedPhoneRig rig(scenario);
  ASSERT_TRUE(rig.context.connection.Connect());
  ForwardDialog dialog(rig.context);
  dialog.show();
  const bool was = dialog.active(kForwardBusy)->isChecked();
  const QString number = dialog.number(kForwardBusy)->text();
  rig.Forget();
  dialog.number(kForwardBusy)->setText("0905999888");
  QTest::mouseClick(dialog.mode_button(kForwardEnable), Qt::LeftButton);
  EXPECT_EQ(rig.Count("AT+CCFC=1,1,0905999888"), 1);
  EXPECT_EQ(rig.Count("AT+CCFC=1,2"), 1) << "read back";
  const std::vector<std::string> errors = rig.ui.ErrorTexts();
  ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
  EXPECT_EQ(errors[1], "Požiadavku nie je možné nastaviť"_cp);
  EXPECT_EQ(dialog.active(kForwardBusy)->isChecked(), was);
  EXPECT_EQ(dialog.number(kForwardBusy)->text(), number) << "the phone's number again";
}

}  // namespace
}  // namespace tavoli
