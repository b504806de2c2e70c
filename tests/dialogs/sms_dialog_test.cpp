// DL_SAVESENDSMS over the simulated phone: the counter, what the phone gets for each option,
// and the options kept in the settings.
// The simulated phone's headers come first: a member of theirs is called "slots", a word Qt's
// headers take for themselves.
#include "sim/phone_state.h"
#include "support/simulated_phone_rig.h"
// clang-format off
#include "dialogs/sms_dialog.h"
// clang-format on

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/qt_text.h"
#include "gui_support/screenshot.h"
#include "link/port_error.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using testing::SimulatedPhoneRig;

// A click on a check box's square (its middle may lie past its text, where a click does
// nothing).
void Tick(QAbstractButton* box) {
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

void Type(SmsDialog& dialog, const QString& text) {
  dialog.text()->setFocus();
  dialog.text()->moveCursor(QTextCursor::End);
  QString ascii;
  const auto flush = [&] {
    if (!ascii.isEmpty()) QTest::keyClicks(dialog.text(), ascii);
    ascii.clear();
  };
  for (const QChar c : text) {
    if (c == '\n') {
      flush();
      QTest::keyClick(dialog.text(), Qt::Key_Return);
    } else if (c.unicode() < 0x80) {
      ascii += c;
    } else {
      // A key of a Slovak keyboard: the event carries the letter.
      flush();
      QTest::sendKeyEvent(QTest::Click, dialog.text(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
  flush();
}

TEST(SmsDialog, TheCounterCountsAsTheMessageWillGo) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  SmsDialog dialog(rig.context);
  dialog.show();
  EXPECT_EQ(dialog.counter()->text(), "0/760/1");
  EXPECT_EQ(dialog.service_centre()->text(), "+421903333000") << "read from the phone";

  Type(dialog, QString(160, 'a'));
  EXPECT_EQ(dialog.counter()->text(), "160/760/1");
  Type(dialog, "a");
  EXPECT_EQ(dialog.counter()->text(), "161/760/2");

  dialog.text()->clear();
  Type(dialog, QString(159, 'a') + QString::fromUtf8("€"));
  EXPECT_EQ(dialog.counter()->text(), "160/760/2") << "the euro sign takes two septets";
  Tick(dialog.unicode());
  EXPECT_EQ(dialog.counter()->text(), "160/760/3") << "UCS-2: parts of 66";

  dialog.text()->clear();
  Type(dialog, QString(70, 'a'));
  EXPECT_EQ(dialog.counter()->text(), "70/760/1");
  Type(dialog, QString::fromUtf8("č"));
  EXPECT_EQ(dialog.counter()->text(), "71/760/2");
  Tick(dialog.unicode());

  dialog.text()->clear();
  Type(dialog, QString(380, 'b') + "\n" + QString(380, 'c'));
  EXPECT_EQ(dialog.counter()->text(), "760/760/5") << "line breaks are not counted";
  Type(dialog, "dd");
  EXPECT_EQ(dialog.counter()->text(), "760/760/5") << "no more can be typed";
  EXPECT_FALSE(dialog.text()->toPlainText().contains('d'));
}

TEST(SmsDialog, SendAndStoreAsOftenAsWanted) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  SmsDialog dialog(rig.context);
  dialog.show();
  dialog.recipient()->setEditText("+421900000001");
  Type(dialog, QString::fromUtf8("Ďakujem, ťava ľúbi ôsmu."));
  Tick(dialog.unicode());
  Tick(dialog.flash());
  QTest::mouseClick(dialog.hours(), Qt::LeftButton);
  dialog.validity()->setText("5");
  QTest::mouseClick(dialog.send_button(), Qt::LeftButton);

  auto& sent = rig.phone.state().sms.sent;
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].decoded.text, "Ďakujem, ťava ľúbi ôsmu.");
  EXPECT_EQ(sent[0].decoded.dcs, 0x18) << "UCS-2, class 0";
  ASSERT_FALSE(rig.ui.boxes.empty());
  EXPECT_EQ(rig.ui.boxes.back().caption, "Odosielanie SMS");
  EXPECT_EQ(rig.ui.boxes.back().text, "Správa bola úspešne odeslaná"_cp);
  EXPECT_EQ(PackSmsOptions(rig.context.settings.sms_options), 2 | 16 | 64);
  EXPECT_EQ(rig.context.settings.sms_validity_count, 5);

  // Without the box the letters the alphabet lacks arrive as "?"; the dialog stays open.
  Tick(dialog.unicode());
  QTest::mouseClick(dialog.send_button(), Qt::LeftButton);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].decoded.text, "?akujem, ?ava ?ùbi øsmu.");
  EXPECT_TRUE(dialog.isVisible());

  rig.Forget();
  QTest::mouseClick(dialog.store_button(), Qt::LeftButton);
  EXPECT_EQ(rig.Count("AT+CMGW="), 1);
  EXPECT_EQ(rig.ui.boxes.back().text, "Správa bola úspešne uložená"_cp);
  testing::SaveScreenshot(dialog, "sms_dialog");
}

TEST(SmsDialog, OpensWithTheSelectedMessageAndListsThePhonebook) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  rig.context.session.EditPhoneList(Session::Missing::kMake);
  PhoneBookEntry peter;
  peter.name = "Peter 12";
  peter.number = "0900123456";
  peter.index = 1;
  peter.storage = kStorageSM;
  rig.context.session.EditPhoneList()->Insert(peter);
  SmsMessage message;
  message.address = "0900123456";
  message.joined_text = "Príď zajtra"_cp;
  rig.context.view.selection.sms = message;
  rig.context.settings.sms_options = UnpackSmsOptions(1 | 8);

  SmsDialog dialog(rig.context);
  dialog.show();
  EXPECT_EQ(dialog.recipient()->currentText(), "0900123456") << "no line begins with it";
  EXPECT_EQ(dialog.text()->toPlainText(), QString::fromUtf8("Príď zajtra"));
  EXPECT_TRUE(dialog.minutes()->isChecked());
  EXPECT_TRUE(dialog.diacritics()->isChecked());
  EXPECT_FALSE(dialog.unicode()->isChecked());

  // The list line of a name ending in digits goes to the entry's number.
  dialog.recipient()->setCurrentIndex(0);
  QTest::mouseClick(dialog.send_button(), Qt::LeftButton);
  auto& sent = rig.phone.state().sms.sent;
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].decoded.address.value, "0900123456");
  EXPECT_EQ(sent[0].decoded.text, "Prid zajtra");
}

// A list line longer than the recipient field (a long name from the local list) is shown
// whole, so choosing it sends to that entry's number; a cut line was scanned instead and
// lost the number's last digits. Typing is still held to 39 characters.
TEST(SmsDialog, ALongListLineKeepsItsNumberAndTypingStopsAt39) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  rig.context.session.EditLocalList(Session::Missing::kMake);
  PhoneBookEntry jozef;
  jozef.name = "Ing. Jozef Mrkvička-Petrovský"_cp;
  jozef.number = "0905123456";
  jozef.index = 1;
  jozef.storage = kStorageME;
  rig.context.session.EditLocalList()->entries.Insert(jozef);

  SmsDialog dialog(rig.context);
  dialog.show();
  ASSERT_EQ(dialog.recipient()->count(), 1);
  dialog.recipient()->setCurrentIndex(0);
  EXPECT_EQ(dialog.recipient()->currentText(),
            QString::fromUtf8("Ing. Jozef Mrkvička-Petrovský  0905123456"));
  Type(dialog, "Ahoj");
  QTest::mouseClick(dialog.send_button(), Qt::LeftButton);
  auto& sent = rig.phone.state().sms.sent;
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].decoded.address.value, "0905123456");

  dialog.recipient()->clearEditText();
  QTest::keyClicks(dialog.recipient()->lineEdit(), QString(45, '1'));
  EXPECT_EQ(dialog.recipient()->currentText(), QString(39, '1'));
}

// A character cp1250 lacks cannot go in any coding the message has: the edit shows the "?"
// it becomes, and the counter and the 760 limit count it as that one character.
TEST(SmsDialog, ACharacterOutsideTheProgramsLettersShowsAsWhatItBecomes) {
  struct Case {
    const char* name;
    const char* typed;  // UTF-8
    const char* shown;
    const char* counter;
  };
  const Case cases[] = {
      {"Cyrillic letters", "Жук ok", "??? ok", "6/760/1"},
      {"an emoji, two UTF-16 units", "a\U0001F600b", "a?b", "3/760/1"},
      {"Slovak letters stay", "ďťľ", "ďťľ", "3/760/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedPhoneRig rig;
    ASSERT_TRUE(rig.Connect());
    SmsDialog dialog(rig.context);
    dialog.show();
    dialog.text()->setFocus();
    dialog.text()->insertPlainText(QString::fromUtf8(c.typed));
    EXPECT_EQ(dialog.text()->toPlainText(), QString::fromUtf8(c.shown));
    EXPECT_EQ(dialog.counter()->text(), c.counter);
    Type(dialog, "z");
    EXPECT_TRUE(dialog.text()->toPlainText().endsWith('z')) << "the cursor stays at the end";
  }
  // 759 characters and an emoji make 760: the limit counts the "?", not the emoji's halves.
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  SmsDialog dialog(rig.context);
  dialog.show();
  dialog.text()->setFocus();
  dialog.text()->insertPlainText(QString(759, 'a') + QString::fromUtf8("\U0001F600"));
  EXPECT_EQ(dialog.counter()->text(), "760/760/5");
  EXPECT_TRUE(dialog.text()->toPlainText().endsWith('?'));
}

// A message costs money and cannot be called back: Return in a one-line field goes on to
// the next control and never stores or sends; the buttons take a click or Alt+O / Alt+U.
TEST(SmsDialog, ReturnNeverSendsAndAltOSends) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  SmsDialog dialog(rig.context);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  EXPECT_FALSE(dialog.send_button()->isDefault());
  EXPECT_FALSE(dialog.store_button()->isDefault());
  Type(dialog, "Ahoj");

  struct Case {
    const char* name;
    QWidget* field;
    Qt::Key key;
  };
  const Case cases[] = {
      {"Return in the recipient", dialog.recipient(), Qt::Key_Return},
      {"Enter of the keypad in the recipient", dialog.recipient(), Qt::Key_Enter},
      {"Return in the service centre", dialog.service_centre(), Qt::Key_Return},
      {"Return in the validity", dialog.validity(), Qt::Key_Return},
  };
  rig.Forget();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.field->setFocus();
    if (c.field == dialog.recipient()) {
      dialog.recipient()->clearEditText();
      QTest::keyClicks(dialog.recipient(), "0900123456");
    }
    QTest::keyClick(QApplication::focusWidget(), c.key);
    EXPECT_EQ(rig.Count("AT+CMGS"), 0);
    EXPECT_EQ(rig.Count("AT+CMGW"), 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(QApplication::focusWidget(), c.field) << "the focus went on";
  }
  dialog.recipient()->setFocus();
  QTest::keyClick(dialog.recipient(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), dialog.text()) << "from the recipient to the text";
  testing::SaveScreenshot(dialog, "sms_dialog_alt_keys");

  EXPECT_EQ(dialog.send_button()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_O));
  EXPECT_EQ(dialog.store_button()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_U));
  QTest::keyClick(&dialog, Qt::Key_O, Qt::AltModifier);
  QTest::qWait(300);  // a button's key presses it visibly first
  ASSERT_EQ(rig.phone.state().sms.sent.size(), 1u) << "Alt+O sends";
  EXPECT_EQ(rig.phone.state().sms.sent[0].decoded.text, "Ahoj");
  QTest::keyClick(&dialog, Qt::Key_U, Qt::AltModifier);
  QTest::qWait(300);
  EXPECT_EQ(rig.Count("AT+CMGW="), 1) << "Alt+U stores";
}

// The phone dropped while the dialog was open: "Odoslať" looks for it again (the opening
// box and the probe) and then sends, instead of failing at once on a closed line.
TEST(SmsDialog, SendingReconnectsADroppedPhoneFirst) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  SmsDialog dialog(rig.context);
  dialog.show();
  dialog.recipient()->setEditText("+421900000001");
  Type(dialog, "Som tu");
  rig.context.connection.Disconnect();
  rig.Forget();

  QTest::mouseClick(dialog.send_button(), Qt::LeftButton);
  EXPECT_TRUE(rig.context.connection.Connected());
  EXPECT_GE(rig.Count("ATZ"), 1) << "the probe ran";
  ASSERT_FALSE(rig.ui.busy.empty());
  EXPECT_TRUE(rig.ui.busy.front().shown);
  EXPECT_EQ(rig.ui.busy.front().box, UserInterface::BusyBox::kOpeningPort);
  ASSERT_EQ(rig.phone.state().sms.sent.size(), 1u);
  EXPECT_EQ(rig.phone.state().sms.sent[0].decoded.text, "Som tu");
  EXPECT_EQ(rig.ui.boxes.back().text, "Správa bola úspešne odeslaná"_cp);

  // An earlier failed attempt does not stand in the way of the button.
  rig.context.connection.Disconnect();
  rig.port.FailOpen(kPortUnavailable);
  QTest::mouseClick(dialog.send_button(), Qt::LeftButton);
  EXPECT_TRUE(rig.context.connection.ConnectFailed());
  EXPECT_EQ(rig.ui.boxes.back().text, "Chyba pri odosielaní správy!"_cp);
  QTest::mouseClick(dialog.send_button(), Qt::LeftButton);
  EXPECT_TRUE(rig.context.connection.Connected());
  EXPECT_EQ(rig.phone.state().sms.sent.size(), 2u);
}

// A text typed into a dialog that was closed without storing or sending it comes back the
// next time the dialog opens in this run; a text that went, or a message's own text left
// untouched, leaves no draft.
TEST(SmsDialog, ATextClosedUnsentIsOfferedAgain) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  std::string draft;
  const QString long_text =
      QString::fromUtf8("Dlhý text, ktorý nechcem písať znova. ").repeated(18);
  {
    SmsDialog dialog(rig.context, nullptr, &draft);
    dialog.show();
    Type(dialog, long_text);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
  }
  {
    SmsDialog dialog(rig.context, nullptr, &draft);
    dialog.show();
    EXPECT_EQ(dialog.text()->toPlainText(), long_text.left(760));
    testing::SaveScreenshot(dialog, "sms_dialog_draft_offered");
    dialog.close();
  }
  {
    // A message's own text opens in place of the draft; closing it untouched keeps the draft.
    SmsMessage message;
    message.address = "0900123456";
    message.joined_text = "Príď zajtra"_cp;
    rig.context.view.selection.sms = message;
    SmsDialog dialog(rig.context, nullptr, &draft);
    dialog.show();
    EXPECT_EQ(dialog.text()->toPlainText(), QString::fromUtf8("Príď zajtra"));
    dialog.close();
    rig.context.view.selection.sms.reset();
  }
  {
    SmsDialog dialog(rig.context, nullptr, &draft);
    dialog.show();
    EXPECT_EQ(dialog.text()->toPlainText(), long_text.left(760));
    dialog.recipient()->setEditText("+421900000001");
    QTest::mouseClick(dialog.send_button(), Qt::LeftButton);
    EXPECT_EQ(rig.phone.state().sms.sent.size(), 5u) << "760 characters go in five parts";
    EXPECT_EQ(rig.ui.boxes.back().text, "Správa bola úspešne odeslaná"_cp);
    dialog.close();
  }
  EXPECT_TRUE(draft.empty()) << "the text went";
  SmsDialog dialog(rig.context, nullptr, &draft);
  dialog.show();
  EXPECT_TRUE(dialog.text()->toPlainText().isEmpty());
}

}  // namespace
}  // namespace tavoli
