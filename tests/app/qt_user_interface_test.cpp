#include "app/qt_user_interface.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "gui_support/screenshot.h"
#include "texts/cp1250.h"
#include "window_fixture.h"

namespace tavoli {
namespace {

using testing::WhenModalOpens;

TEST(QtUserInterface, BoxesHaveTheirCaptionsIconsAndButtons) {
  struct Case {
    const char* name;
    std::function<UserInterface::Button(QtUserInterface&)> show;
    const char* caption;
    const char* text;
    QMessageBox::Icon icon;
    bool cancel;
  };
  const Case cases[] = {
      {"error",
       [](QtUserInterface& ui) {
         ui.ShowError("Timeout");
         return UserInterface::Button::kOk;
       },
       "Chyba", "Timeout", QMessageBox::Critical, false},
      {"notice",
       [](QtUserInterface& ui) {
         ui.ShowNotice("Hotovo");
         return UserInterface::Button::kOk;
       },
       "Upozornenie", "Hotovo", QMessageBox::Information, false},
      {"question", [](QtUserInterface& ui) { return ui.ShowMessage("Otázka"_cp, "Vymazať?"_cp); },
       "Otázka", "Vymazať?", QMessageBox::Question, true},
      {"stop", [](QtUserInterface& ui) { return ui.ShowMessage("Pozor", "Nie!"); }, "Pozor", "Nie!",
       QMessageBox::Critical, false},
      {"information", [](QtUserInterface& ui) { return ui.ShowMessage("Info", "Text."); }, "Info",
       "Text.", QMessageBox::Information, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QtUserInterface ui;
    QString caption, text, buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool has_cancel = false;
    WhenModalOpens([&](QWidget* widget) {
      auto* box = static_cast<QMessageBox*>(widget);
      caption = box->windowTitle();
      text = box->text();
      for (QAbstractButton* button : box->buttons()) buttons += button->text() + QLatin1Char('|');
      icon = box->icon();
      has_cancel = box->findChild<QPushButton*>(QStringLiteral("cancel")) != nullptr;
      testing::SaveScreenshot(*box, QStringLiteral("message_box_") + QLatin1String(c.name));
      box->findChild<QPushButton*>(has_cancel ? QStringLiteral("cancel") : QStringLiteral("ok"))
          ->click();
    });
    const UserInterface::Button pressed = c.show(ui);
    EXPECT_EQ(caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(text, QString::fromUtf8(c.text)) << "the Slovak letters arrive as they are";
    EXPECT_EQ(buttons, c.cancel ? QString::fromUtf8("OK|Zrušiť|") : QStringLiteral("OK|"));
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(has_cancel, c.cancel);
    if (c.cancel) EXPECT_EQ(pressed, UserInterface::Button::kCancel);
  }
}

TEST(QtUserInterface, ErrorBoxesCanBeSilenced) {
  QtUserInterface ui;
  ui.set_error_boxes_enabled(false);
  ui.ShowError("Timeout");  // would block in exec() if it showed a box
  SUCCEED();
}

TEST(QtUserInterface, BusyBoxesShowAtOnceAndHide) {
  QWidget owner;
  owner.resize(640, 480);
  owner.show();
  QtUserInterface ui;
  ui.SetOwner(&owner);
  struct Case {
    UserInterface::BusyBox box;
    const char* caption;
    const char* text;
    const char* shot;
  };
  const Case cases[] = {
      {UserInterface::BusyBox::kCommunication, "Komunikácia s telefónom",
       "Prebieha komunikácia s mobilným telefónom, prosím, čakajte ...", "busy_box_205"},
      {UserInterface::BusyBox::kOpeningPort, "Čítanie dát z telefónu",
       "Otváram port a kontrolujem pripojenie telefónu", "busy_box_206"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    ui.ShowBusy(c.box);
    QDialog* box = ui.BusyBoxWidget(c.box);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal()) << "the box has no input of its own";
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.caption));
    bool found = false;
    for (QLabel* label : box->findChildren<QLabel*>())
      found |= label->text() == QString::fromUtf8(c.text);
    EXPECT_TRUE(found);
    testing::SaveScreenshot(*box, QString::fromLatin1(c.shot));
    ui.ShowBusy(c.box);  // a shown box stays the one box
    ui.HideBusy(c.box);
    EXPECT_EQ(ui.BusyBoxWidget(c.box), nullptr);
    ui.HideBusy(c.box);
  }
}

TEST(QtUserInterface, ProgressGoesToItsSinkAtOnce) {
  QtUserInterface ui;
  QStringList seen;
  ui.SetProgressSink([&](const QString& text) { seen << text; });
  ui.ShowProgress("SM 3/40");
  ui.ShowProgress("Čítam"_cp);
  EXPECT_EQ(seen, (QStringList{QStringLiteral("SM 3/40"), QString::fromUtf8("Čítam")}));
}

TEST(QtUserInterface, CodePromptsHideTheCodeAndTakeAtMost29Characters) {
  QtUserInterface ui;
  WhenModalOpens([](QWidget* dialog) {
    EXPECT_EQ(dialog->objectName(), QStringLiteral("DL_PIN"));
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Prístup odmietnutý"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("label147"))->text(),
              QStringLiteral("SIM &PIN2"));
    auto* code = dialog->findChild<QLineEdit*>(QStringLiteral("edit148"));
    EXPECT_EQ(code->echoMode(), QLineEdit::NoEcho) << "not even a bullet per digit";
    EXPECT_EQ(code->maxLength(), 29);
    QTest::keyClicks(code, QString(40, QLatin1Char('1')));
    testing::SaveScreenshot(*dialog, QStringLiteral("dl_pin"));
    dialog->findChild<QPushButton*>(QStringLiteral("button1"))->click();
  });
  EXPECT_EQ(ui.AskAccessCode("SIM PIN2"), std::string(29, '1'));

  WhenModalOpens(
      [](QWidget* dialog) { dialog->findChild<QPushButton*>(QStringLiteral("button2"))->click(); });
  EXPECT_EQ(ui.AskAccessCode("SIM PIN"), std::nullopt) << "Cancel";

  WhenModalOpens([](QWidget* dialog) {
    EXPECT_EQ(dialog->objectName(), QStringLiteral("DL_PUK"));
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(" Prístup odmietnutý "));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("label149"))->text(),
              QString::fromUtf8("&Nový SIM PIN2"));
    auto* code = dialog->findChild<QLineEdit*>(QStringLiteral("edit148"));
    auto* fresh = dialog->findChild<QLineEdit*>(QStringLiteral("edit150"));
    EXPECT_EQ(code->echoMode(), QLineEdit::NoEcho);
    EXPECT_EQ(fresh->echoMode(), QLineEdit::NoEcho);
    EXPECT_EQ(code->maxLength(), 29);
    EXPECT_EQ(fresh->maxLength(), 29);
    QTest::keyClicks(code, QStringLiteral("12345678"));
    QTest::keyClicks(fresh, QStringLiteral("4321"));
    testing::SaveScreenshot(*dialog, QStringLiteral("dl_puk"));
    dialog->findChild<QPushButton*>(QStringLiteral("button1"))->click();
  });
  const auto puk = ui.AskPuk("SIM PUK2", "Nový SIM PIN2"_cp);
  ASSERT_TRUE(puk);
  EXPECT_EQ(puk->puk, "12345678");
  EXPECT_EQ(puk->new_code, "4321");
}

TEST(QtUserInterface, BoxesShownBetweenCommandsTakeInput) {
  // Not inside a wait: a box's buttons answer to the keyboard.
  QtUserInterface ui;
  WhenModalOpens([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
  EXPECT_EQ(ui.ShowMessage("Otázka"_cp, "Pokračovať?"_cp), UserInterface::Button::kCancel);
}

// Esc ends the wait it comes in, so the engine can look at it; the press stays noted for
// BreakPressed, and the waits that follow block again instead of returning at once for the
// rest of the reply's time-out.
TEST(QtUserInterface, AfterEscTheNextWaitsBlockAgain) {
  struct Case {
    const char* name;
    bool descriptor;  // a real port's descriptor, or the in-process phone's own wait
  };
  for (const Case c : {Case{"descriptor", true}, Case{"in-process port", false}}) {
    SCOPED_TRACE(c.name);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    QWidget window;
    window.show();
    QtUserInterface ui;
    int port_waits = 0;
    if (!c.descriptor) ui.SetPortWait([&](int, int) { ++port_waits; });
    const int fd = c.descriptor ? fds[0] : -1;

    QTimer::singleShot(0, &window, [&] { QTest::keyClick(&window, Qt::Key_Escape); });
    ui.Yield(fd, 5000);
    if (!c.descriptor) EXPECT_EQ(port_waits, 0) << "the Esc ended this wait";

    if (c.descriptor) {
      // The second wait is ended by the phone's byte, which comes from inside it.
      bool inside = false;
      QTimer::singleShot(10, &window, [&] {
        inside = true;
        ASSERT_EQ(::write(fds[1], "O", 1), 1);
      });
      ui.Yield(fd, 5000);
      EXPECT_TRUE(inside) << "the wait after the Esc waited for the phone";
    } else {
      ui.Yield(fd, 5000);
      EXPECT_EQ(port_waits, 1) << "the wait after the Esc waited on the port";
    }
    EXPECT_TRUE(ui.EscPressed()) << "the press is still there for BreakPressed";
    EXPECT_FALSE(ui.EscPressed());
    ::close(fds[0]);
    ::close(fds[1]);
  }
}

}  // namespace
}  // namespace tavoli
