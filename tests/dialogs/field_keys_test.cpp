// The dialogs' Alt keys: Alt and a label's letter moves the focus to the label's field (a
// frame's letter into the frame), and no two controls of one dialog, its buttons with them,
// answer to the same key.
#include "sim/phone_state.h"
#include "support/simulated_phone_rig.h"
// clang-format off
#include "dialogs/bts_log_dialog.h"
#include "dialogs/calendar_dialog.h"
#include "dialogs/contact_dialog.h"
#include "dialogs/edit_entry_dialog.h"
#include "dialogs/forward_dialog.h"
#include "dialogs/language_dialog.h"
#include "dialogs/lock_dialog.h"
#include "dialogs/phone_dialog_commands.h"
#include "dialogs/preference_dialog.h"
#include "dialogs/preferred_operator_dialog.h"
#include "dialogs/profile_list_dialog.h"
#include "dialogs/profile_new_dialog.h"
#include "dialogs/save_dialog.h"
#include "dialogs/setup_dialog.h"
#include "dialogs/sms_dialog.h"
#include "dialogs/test_window_services.h"
// clang-format on

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QTest>
#include <functional>
#include <map>
#include <memory>

#include "app/about_dialog.h"
#include "app/access_code_dialogs.h"
#include "app/field_keys.h"
#include "data/settings.h"
#include "session/item_edits.h"

namespace tavoli {
namespace {

using testing::SimulatedPhoneRig;

// A control that answers to an Alt key, and where the key should put the focus (none for a
// button: its key presses it).
struct Keyed {
  QWidget* control;
  QKeySequence key;
  // The label's buddy, or the group box itself; CheckKeys also accepts the focus on a child of it.
  QWidget* target;
};

// Names a control in failure messages: its text or title, or the class name for fields that have
// none.
QString Describe(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
  if (const auto* box = qobject_cast<const QGroupBox*>(w)) return box->title();
  return QString::fromLatin1(w->metaObject()->className());
}

// Visibility is asked relative to the dialog, which leaves out controls on hidden pages. A widget
// with a focus proxy hands the focus on, so it can't be the place where the focus ends.
bool TakesFocus(QWidget& dialog, const QWidget* w) {
  return w->isVisibleTo(&dialog) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

// Controls may have different parents, so their rectangles compare only once mapped into the
// dialog's coordinates.
QRect PlaceIn(QWidget& dialog, const QWidget* w) {
  return {w->mapTo(&dialog, QPoint(0, 0)), w->size()};
}

// The field a label stands before: the nearest control to its right on its line, else the
// nearest one under it.
QWidget* FieldAfter(QWidget& dialog, const QLabel* label) {
  const QRect at = PlaceIn(dialog, label);
  QWidget* right = nullptr;
  QWidget* below = nullptr;
  for (QWidget* w : dialog.findChildren<QWidget*>()) {
    if (!TakesFocus(dialog, w)) continue;
    const QRect r = PlaceIn(dialog, w);
    // On the label's line means that the two overlap vertically, so a field slightly taller than
    // its label still counts.
    if (r.top() <= at.bottom() && r.bottom() >= at.top() && r.left() >= at.right()) {
      if (!right || r.left() < PlaceIn(dialog, right).left()) right = w;
    } else if (r.top() >= at.bottom() && r.right() >= at.left()) {
      if (!below || r.top() < PlaceIn(dialog, below).top()) below = w;
    }
  }
  // A field on the line wins even if one underneath is nearer. Null means neither was found, which
  // fails the caller's comparison with the buddy.
  return right ? right : below;
}

// Gathers the visible controls that have an Alt key, checking each label on the way. The checks
// are EXPECTs because gtest's ASSERT macros can't be used in a function that returns a value.
std::vector<Keyed> KeyedControls(QWidget& dialog) {
  std::vector<Keyed> keyed;
  for (QWidget* w : dialog.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&dialog)) continue;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      const QKeySequence key = QKeySequence::mnemonic(label->text());
      // A buddy and a marked letter go together: either one alone would give a key that does
      // nothing or a field with no visible key.
      EXPECT_EQ(label->buddy() != nullptr, !key.isEmpty())
          << label->text().toStdString() << ": a key without a field, or a field without a key";
      if (!label->buddy()) continue;
      EXPECT_EQ(label->buddy(), FieldAfter(dialog, label))
          << label->text().toStdString() << ": the key leads to another field than the next";
      keyed.push_back({label, key, label->buddy()});
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      // Qt makes the shortcut from the letter marked in the button's text. The null target keeps
      // CheckKeys from pressing it.
      if (!button->shortcut().isEmpty()) keyed.push_back({button, button->shortcut(), nullptr});
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
      const QKeySequence key = QKeySequence::mnemonic(box->title());
      if (!key.isEmpty()) keyed.push_back({box, key, box});
    }
  }
  return keyed;
}

// A control other than `target` and outside it that takes the focus, to start from.
QWidget* Elsewhere(QWidget& dialog, const QWidget* target) {
  // Controls inside the target or around it are passed over, since starting there would prove
  // nothing. Null means the target holds the only usable place for the focus.
  for (QWidget* w : dialog.findChildren<QWidget*>()) {
    if (w != target && !target->isAncestorOf(w) && !w->isAncestorOf(target) && w->isEnabled() &&
        TakesFocus(dialog, w)) {
      return w;
    }
  }
  return nullptr;
}

// Checks first that the keys are distinct, then presses each one that leads to a field. The
// expected count catches a key that was lost or added, which the other checks would not notice.
void CheckKeys(QWidget& dialog, int expected_keys) {
  dialog.activateWindow();
  // Shortcuts and the focus widget depend on the window being active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  const std::vector<Keyed> keyed = KeyedControls(dialog);
  EXPECT_EQ(static_cast<int>(keyed.size()), expected_keys);
  std::map<int, QString> taken;
  for (const Keyed& k : keyed) {
    const QString name = Describe(k.control);
    SCOPED_TRACE(name.toStdString());
    ASSERT_EQ(k.key.count(), 1);
    // Drops the modifier, so Alt+P is compared as plain P.
    const int key = k.key[0].key();
    EXPECT_TRUE((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        << "a plain letter or digit";
    // emplace keeps the earlier entry when the key is already there, so a clash names the control
    // that had it first.
    const auto [clash, fresh] = taken.emplace(key, name);
    EXPECT_TRUE(fresh) << "the same key as " << clash->second.toStdString();
  }
  for (const Keyed& k : keyed) {
    // Pressing a button would run its action and could close the dialog in the middle of the loop.
    if (!k.target) continue;
    SCOPED_TRACE(Describe(k.control).toStdString());
    // If the focus were already on the target, the check would pass without the key doing
    // anything.
    if (QWidget* start = Elsewhere(dialog, k.target)) start->setFocus();
    QTest::keyClick(&dialog, k.key[0].key(), Qt::AltModifier);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // A group box passes the focus on to a control inside it, hence the test for an ancestor.
    EXPECT_TRUE(focus == k.target || k.target->isAncestorOf(focus))
        << "the focus is on " << Describe(focus).toStdString();
  }
}

using Check = std::function<void(QWidget&)>;

// Uses show(), which returns at once, so the check runs while the caller's local dialog is still
// alive.
template <typename Dialog>
void Shown(Dialog& dialog, const Check& check) {
  dialog.show();
  check(dialog);
}

// Answers the next modal box with `check`, then closes it.
void WhenBoxOpens(const Check& check) {
  // The check is captured by value because it runs after this function has returned. What it
  // refers to lives in the test, which waits until the box is closed.
  testing::WhenModalOpens([check](QWidget* box) {
    check(*box);
    // Closing the box ends its modal loop and lets the code that opened it return.
    qobject_cast<QDialog*>(box)->reject();
  });
}

struct DialogCase {
  const char* name;
  int keys;  // the controls with a key, buttons included
  // Builds the dialog as a local and must run the check before returning, because the dialog is
  // gone afterwards.
  std::function<void(SimulatedPhoneRig&, const Check&)> open;
};

// A label, button or frame that gains or loses its key in one of these dialogs changes that row's
// count.
const DialogCase kDialogs[] = {
    {"language", 1,
     [](SimulatedPhoneRig& rig, const Check& check) {
       LanguageDialog d(rig.context.link);
       Shown(d, check);
     }},
    {"options", 4,
     [](SimulatedPhoneRig& rig, const Check& check) {
       PreferenceDialog d(rig.context.settings);
       Shown(d, check);
     }},
    {"communication", 8,
     [](SimulatedPhoneRig& rig, const Check& check) {
       SetupDialog d(rig.context.settings);
       Shown(d, check);
     }},
    {"phonebook sending", 9,
     [](SimulatedPhoneRig&, const Check& check) {
       SaveDialog d(SaveForm{});
       Shown(d, check);
     }},
    {"new profile", 1,
     [](SimulatedPhoneRig&, const Check& check) {
       ProfileNewDialog d;
       Shown(d, check);
     }},
    {"profile list", 1,
     [](SimulatedPhoneRig& rig, const Check& check) {
       ProfileListDialog d(rig.context.settings, ProfileListMode::kChange);
       Shown(d, check);
     }},
    {"entry", 4,
     [](SimulatedPhoneRig&, const Check& check) {
       EditEntryDialog d(nullptr, NewEntryForm("", ""));
       Shown(d, check);
     }},
    {"contact", 15,
     [](SimulatedPhoneRig&, const Check& check) {
       ContactDialog d(nullptr, ContactEditValues{});
       Shown(d, check);
     }},
    {"preferred operator", 2,
     [](SimulatedPhoneRig&, const Check& check) {
       PreferredOperatorDialog d(nullptr, "", "", {"Slovensko <Orange SK> 23101"});
       Shown(d, check);
     }},
    {"calendar", 11,
     [](SimulatedPhoneRig& rig, const Check& check) {
       CalendarDialog d(nullptr, NewCalendarForm({2004, 3, 1, 9, 0, 0}), {1, 50},
                        rig.context.settings, QDate(2004, 3, 1));
       Shown(d, check);
     }},
    {"sms", 13,
     [](SimulatedPhoneRig& rig, const Check& check) {
       SmsDialog d(rig.context);
       Shown(d, check);
     }},
    {"locks", 10,
     [](SimulatedPhoneRig& rig, const Check& check) {
       // The function that asks for a lock code is replaced by one that gives none, so no box can
       // open during the check.
       LockDialog d(rig.context, nullptr,
                    [](QWidget*, const QString&, const QString&) { return std::nullopt; });
       Shown(d, check);
     }},
    {"lock code box", 1,
     [](SimulatedPhoneRig&, const Check& check) {
       // Set up before the call, because the box blocks until it is answered; the number box
       // further down needs the same order.
       WhenBoxOpens(check);
       LockDialog::AskCodeInBox(nullptr, QString::fromUtf8("Zadajte kód (SIM PIN)"), QString());
     }},
    {"forwarding", 5,
     [](SimulatedPhoneRig& rig, const Check& check) {
       ForwardDialog d(rig.context);
       Shown(d, check);
     }},
    {"serving cell log", 1,
     [](SimulatedPhoneRig& rig, const Check& check) {
       BtsLogDialog d(rig.context, nullptr);
       Shown(d, check);
     }},
    {"number box", 1,
     [](SimulatedPhoneRig& rig, const Check& check) {
       testing::TestWindowServices services(rig.context);
       WhenBoxOpens(check);
       // This box is reached through the Call command's own handler, not by building a dialog
       // here.
       testing::RunBinding(PhoneDialogCommands(), Command::kCall, services);
     }},
    {"PIN", 1,
     [](SimulatedPhoneRig&, const Check& check) {
       AccessCodeDialog d(QStringLiteral("PH-SIM PIN"), QString(), nullptr);
       Shown(d, check);
     }},
    {"PUK", 2,
     [](SimulatedPhoneRig&, const Check& check) {
       // The second text labels a second field, so there are two keys where the PIN case has one.
       AccessCodeDialog d(QStringLiteral("SIM PUK2"), QString::fromUtf8("Nový SIM PIN2"), nullptr);
       Shown(d, check);
     }},
    {"about", 0,
     [](SimulatedPhoneRig&, const Check& check) {
       AboutDialog d(nullptr);
       Shown(d, check);
     }},
};

TEST(FieldKeys, EachKeyReachesItsFieldAndNoTwoClash) {
  for (const DialogCase& c : kDialogs) {
    SCOPED_TRACE(c.name);
    // A fresh connected phone for each dialog, so nothing one of them changes can reach the next.
    SimulatedPhoneRig rig;
    ASSERT_TRUE(rig.Connect());
    // Without this flag a case that opened nothing would pass, since no check would have run.
    bool checked = false;
    c.open(rig, [&](QWidget& dialog) {
      CheckKeys(dialog, c.keys);
      checked = true;
    });
    EXPECT_TRUE(checked) << "the dialog did not open";
  }
}

// The letter is matched without regard to case and its first occurrence is marked. An ampersand of
// the text itself is doubled, so Qt shows it and does not take it for a key.
TEST(FieldKeys, AGivenTextGetsItsKeyAndKeepsItsOwnAmpersand) {
  struct Case {
    const char* text;
    char letter;
    const char* keyed;
  };
  // In "COM3  (/dev/R&D3)" the first 3 gets the mark and the device name's ampersand becomes two.
  // "Zadajte kód" has no x and comes back unchanged.
  const Case cases[] = {
      {"SIM PIN2", 'p', "SIM &PIN2"},
      {"Nový SIM PIN", 'n', "&Nový SIM PIN"},
      {"COM3  (/dev/R&D3)", '3', "COM&3  (/dev/R&&D3)"},
      {"Zadajte kód", 'x', "Zadajte kód"},
      {"A & B", 'b', "A && &B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WithKey(QString::fromUtf8(c.text), QLatin1Char(c.letter)),
              QString::fromUtf8(c.keyed));
  }
}

}  // namespace
}  // namespace tavoli
