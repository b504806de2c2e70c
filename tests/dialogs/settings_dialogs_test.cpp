// The settings dialogs and the small phone dialogs, through their commands: the setup
// reconnecting, preferences, the profile dialogs through the INI file, the phonebook sending,
// the language, dialling, the colour and font choices.
#include "sim/phone_state.h"
#include "support/simulated_phone_rig.h"
// clang-format off
#include "dialogs/colour_font_choice.h"
#include "dialogs/language_dialog.h"
#include "dialogs/phone_dialog_commands.h"
#include "dialogs/preference_dialog.h"
#include "dialogs/profile_list_dialog.h"
#include "dialogs/profile_new_dialog.h"
#include "dialogs/save_dialog.h"
#include "dialogs/setup_dialog.h"
#include "dialogs/test_window_services.h"
// clang-format on

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/list/list_font.h"
#include "app/qt_text.h"
#include "data/contacts/contact_edit.h"
#include "data/ini_store.h"
#include "gui_support/screenshot.h"
#include "session/profiles.h"
#include "support/temp_dir.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using testing::RunBinding;
using testing::SimulatedPhoneRig;
using testing::TestWindowServices;
using testing::WhenModalOpens;

// Clicks eight pixels in from the left edge, at half height, to land on the box's square; the
// middle of a wide box may lie past its text, where a click does nothing.
void Tick(QAbstractButton* box) {
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

// Finds the dialog's button box and clicks its OK with the mouse, as a user would. The ASSERT
// returns from this helper alone: without a button box the caller goes on and the dialog stays
// open.
void PressOk(QWidget* dialog) {
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Ports count from 1 and port_devices from 0, so port 3 opens port_devices[2] and port 5 opens
// port_devices[4].
TEST(SetupDialog, ShowsTheDevicesAndReconnectsAtTheNewPortAndSpeed) {
  SimulatedPhoneRig rig;
  // With an override left in place the device would not have to come from the port chosen in the
  // settings, which is what this test follows.
  rig.context.device_override.clear();
  rig.context.settings.port_devices[2] = "/dev/simulated";
  rig.context.settings.port = 3;
  ASSERT_TRUE(rig.Connect());
  EXPECT_EQ(rig.port.device, "/dev/simulated");
  TestWindowServices services(rig.context);
  const CommandBindings bindings = PhoneDialogCommands();
  // Set after the first connect but before the dialog is built, so that the label of port 5 can
  // show it while the open line still uses port 3.
  rig.context.settings.port_devices[4] = "/dev/simulated-too";

  // The handler is registered before the command runs, because the command does not return until
  // its modal dialog is closed. The checks inside therefore run in the middle of RunBinding below,
  // and an ASSERT there leaves the lambda, not the test.
  WhenModalOpens([](QWidget* modal) {
    auto* dialog = qobject_cast<SetupDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->port(3)->isChecked());
    // text() gives the raw label, so the "&" that marks the keyboard shortcut is part of it. The
    // device of port 1 is the settings' default, as the test sets none for it.
    EXPECT_EQ(dialog->port(1)->text(), "COM&1  (/dev/ttyS0)");
    EXPECT_EQ(dialog->port(5)->text(), "COM&5  (/dev/simulated-too)");
    EXPECT_FALSE(dialog->speed(115200)->isEnabled());
    testing::SaveScreenshot(*dialog, "setup_dialog");
    QTest::mouseClick(dialog->port(5), Qt::LeftButton);
    QTest::mouseClick(dialog->speed(57600), Qt::LeftButton);
    PressOk(dialog);
  });
  ASSERT_TRUE(RunBinding(bindings, Command::kCommunications, services));
  EXPECT_EQ(rig.context.settings.port, 5);
  EXPECT_EQ(rig.context.settings.speed, 57600);
  // The port object holds the device and speed it was last opened with, so both checks prove a new
  // opening and not just changed settings.
  EXPECT_EQ(rig.port.device, "/dev/simulated-too") << "reconnected at once";
  EXPECT_EQ(rig.port.speed, 57600);
  EXPECT_TRUE(rig.context.connection.Connected());
}

// Values the dialog has no button for fall back to one it has: speed 4800 shows as 19200, and port
// 9 as port 1. 115200 has a button, so settings that already hold it come back from Form()
// unchanged instead of dropping to the fallback.
TEST(SetupDialog, AnUnknownSpeedShowsAnd115200IsKept) {
  Settings settings;
  settings.speed = 4800;
  EXPECT_TRUE(SetupDialog(settings).speed(19200)->isChecked());
  EXPECT_EQ(SetupDialog(settings).Form().speed, 19200);
  settings.speed = 115200;
  settings.port = 9;
  SetupDialog dialog(settings);
  EXPECT_TRUE(dialog.speed(115200)->isChecked());
  EXPECT_TRUE(dialog.port(1)->isChecked());
  EXPECT_EQ(dialog.Form().speed, 115200);
}

// Two of the four settings are changed and two left alone, so the test sees both that a form
// carries changes over and that it keeps what was not touched: no_load_fd stays true and
// mini_help_off stays false.
TEST(PreferenceDialog, ShowsAndTakesTheFourSettings) {
  Settings settings;
  settings.no_load_fd = true;
  PreferenceDialog dialog(settings);
  dialog.show();
  EXPECT_EQ(dialog.country_code()->text(), "+420");
  EXPECT_TRUE(dialog.no_load_fd()->isChecked());
  // Emptied first, since typed keys would otherwise be added to "+420". Of "+42x1" the field drops
  // the "x" and keeps "+421".
  dialog.country_code()->clear();
  QTest::keyClicks(dialog.country_code(), "+42x1");
  EXPECT_EQ(dialog.country_code()->text(), "+421") << "only the characters of a number";
  Tick(dialog.no_load_on());
  ApplyPreferenceForm(settings, dialog.Form());
  EXPECT_EQ(settings.country_code, "+421");
  EXPECT_TRUE(settings.no_load_on);
  EXPECT_TRUE(settings.no_load_fd);
  EXPECT_FALSE(settings.mini_help_off);
  testing::SaveScreenshot(dialog, "preference_dialog");
}

// Starts each test with an INI file of a default profile, "Tavoli", and two filled slots, "Doma"
// and "Práca". The order of the members matters: services_ refers to rig_.context, so rig_ has to
// be built before it, and dir_, declared first, is destroyed last, after everything that may use
// its files.
class ProfileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the store is opened, because the ini_path used on the next line belongs to the
    // same settings.
    SetDataDir(rig_.context.settings, dir_.path());
    IniStore store = IniStore::Open(rig_.context.settings.ini_path);
    store.WriteString("User", "Profile", "Tavoli");
    store.WriteString("User", "Profile1", "Doma");
    store.WriteString("User", "Profile2", "Práca"_cp);
    // A profile's own settings stand in a section named after it. Port 4 is what later tells that
    // this profile was really loaded.
    store.WriteString("Práca"_cp, "Port", "4");
    // Closed before LoadSettings goes to the same file.
    store.Close();
    LoadSettings(rig_.context.settings, true);
  }
  testing::TempDir dir_;
  SimulatedPhoneRig rig_;
  TestWindowServices services_{rig_.context};
  CommandBindings bindings_ = PhoneDialogCommands();
};

// The three steps build on one another: the new profile takes the third slot and becomes current,
// the change makes "Práca" current, and what the delete dialog offers depends on both.
TEST_F(ProfileDialogs, NewChangeAndDeleteThroughTheFile) {
  WhenModalOpens([](QWidget* modal) {
    auto* dialog = qobject_cast<ProfileNewDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    // These characters have a meaning in an INI file: "=" ends a key and the brackets enclose a
    // section name, and a profile's name is used as a section name.
    QTest::keyClicks(dialog->edit(), "Au=to[1]");
    EXPECT_EQ(dialog->edit()->text(), "Auto1") << "= [ ] cannot be typed";
    testing::SaveScreenshot(*dialog, "profile_new_dialog");
    PressOk(dialog);
  });
  ASSERT_TRUE(RunBinding(bindings_, Command::kNewProfile, services_));
  EXPECT_EQ(rig_.context.settings.current_profile, "Auto1");
  // The file is opened afresh, so this sees what was written and not what the settings hold in
  // memory. Slots 1 and 2 were taken, so the name went to Profile3.
  EXPECT_EQ(IniStore::Open(rig_.context.settings.ini_path).ReadString("User", "Profile3", ""),
            "Auto1");

  WhenModalOpens([](QWidget* modal) {
    auto* dialog = qobject_cast<ProfileListDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->list()->count(), 4) << "Tavoli and the three slots";
    EXPECT_EQ(dialog->list()->currentText(), "Auto1");
    // The current profile is preselected, and leaving it selected counts as no choice: chosen() is
    // empty.
    EXPECT_EQ(dialog->chosen(), "");
    dialog->list()->setFocus();
    // The rows are Tavoli, Doma, Práca, Auto1. Home goes to the first whatever was selected, and
    // two steps down reach Práca.
    QTest::keyClick(dialog->list(), Qt::Key_Home);
    QTest::keyClick(dialog->list(), Qt::Key_Down);
    QTest::keyClick(dialog->list(), Qt::Key_Down);
    EXPECT_EQ(dialog->chosen(), "Práca"_cp);
    testing::SaveScreenshot(*dialog, "profile_list_dialog");
    PressOk(dialog);
  });
  ASSERT_TRUE(RunBinding(bindings_, Command::kChangeProfile, services_));
  EXPECT_EQ(rig_.context.settings.current_profile, "Práca"_cp);
  EXPECT_EQ(rig_.context.settings.port, 4) << "the profile was loaded";
  // The whole record of requested commands is compared, so this also shows that making the new
  // profile before asked for no reload.
  EXPECT_EQ(services_.commands, std::vector<Command>{Command::kReload})
      << "the lists are read again";

  WhenModalOpens([](QWidget* modal) {
    auto* dialog = qobject_cast<ProfileListDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    // Of the four profiles Práca is now current and Tavoli is the default, which leaves Doma and
    // Auto1. Doma comes first and is already chosen, so OK alone deletes it.
    EXPECT_EQ(dialog->list()->count(), 2) << "neither the current nor the default profile";
    EXPECT_EQ(dialog->chosen(), "Doma");
    PressOk(dialog);
  });
  ASSERT_TRUE(RunBinding(bindings_, Command::kDeleteProfile, services_));
  // "-" is the fallback given to ReadString, so getting it back means the slot no longer yields a
  // name.
  EXPECT_EQ(IniStore::Open(rig_.context.settings.ini_path).ReadString("User", "Profile1", "-"),
            "-");
}

// Mend: a profile called "user" shared the section of the profile slots.
TEST_F(ProfileDialogs, AReservedNameIsRefusedWithAMessage) {
  // The program's section is written "User" and the typed name is "user": the refusal does not
  // depend on upper or lower case. The command still counts as handled, so RunBinding returns true
  // although no profile was made.
  WhenModalOpens([](QWidget* modal) {
    auto* dialog = qobject_cast<ProfileNewDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->edit(), "user");
    PressOk(dialog);
  });
  ASSERT_TRUE(RunBinding(bindings_, Command::kNewProfile, services_));
  EXPECT_EQ(rig_.context.settings.current_profile, "Tavoli");
  EXPECT_EQ(rig_.ui.ErrorTexts(), std::vector<std::string>{std::string(kReservedProfileNameText)});

  // A slot of that name in a file an older program wrote is listed, and refused when chosen.
  rig_.context.settings.profile_list[2] = "Ports";
  WhenModalOpens([](QWidget* modal) {
    auto* dialog = qobject_cast<ProfileListDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    // Row 0 is the default profile, so the slot at profile_list[2] appears in row 3.
    ASSERT_EQ(dialog->list()->findText("Ports"), 3);
    dialog->list()->setFocus();
    QTest::keyClick(dialog->list(), Qt::Key_End);
    EXPECT_EQ(dialog->chosen(), "Ports");
    PressOk(dialog);
  });
  ASSERT_TRUE(RunBinding(bindings_, Command::kChangeProfile, services_));
  EXPECT_EQ(rig_.context.settings.current_profile, "Tavoli");
  EXPECT_TRUE(services_.commands.empty()) << "no reload";
  // The messages add up over the test: one from the new profile, one from this change.
  EXPECT_EQ(rig_.ui.ErrorTexts().size(), 2u);
  EXPECT_EQ(rig_.ui.ErrorTexts().back(), kReservedProfileNameText);
}

// Makes an entry marked as changed, so that a sending of changed entries alone includes it. The
// casts narrow to the entry's field types; an index above 32767 would not fit.
PhoneBookEntry Entry(int storage, int index, std::string name) {
  PhoneBookEntry e;
  e.storage = static_cast<std::uint8_t>(storage);
  e.index = static_cast<std::int16_t>(index);
  e.name = std::move(name);
  e.number = "0905000001";
  e.changed = true;
  return e;
}

// The ON entry is inserted first and its box ticked first, yet SM has to be sent first: the order
// comes from the storages, not from the list or the clicks.
TEST(SaveDialog, SendsTheCheckedStoragesInOrderAndKeepsTheRangeForTheRun) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  rig.context.view.current_view = ViewKind::kPhoneList;
  // The first call makes the list; the calls after it, without an argument, rely on it being
  // there.
  rig.context.session.EditPhoneList(Session::Missing::kMake);
  rig.context.session.EditPhoneList()->Insert(Entry(kStorageON, 1, "Moje"));
  rig.context.session.EditPhoneList()->Insert(Entry(kStorageSM, 1, "Sim"));
  TestWindowServices services(rig.context);
  const CommandBindings bindings = PhoneDialogCommands();

  WhenModalOpens([](QWidget* modal) {
    auto* dialog = qobject_cast<SaveDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->only_changed()->isChecked());
    EXPECT_FALSE(dialog->range_only()->isChecked());
    EXPECT_EQ(dialog->index_max()->text(), "10000");
    Tick(dialog->storage(3));  // "Vlastné čísla"
    Tick(dialog->storage(1));  // "Adresár na SIM"
    Tick(dialog->range_only());
    // Spaces around a number are accepted, so " 1 " gives 1. "5x" is not a whole number, so the
    // maximum stays at 10000 instead of becoming 5.
    dialog->index_min()->setText(" 1 ");
    dialog->index_max()->setText("5x");
    testing::SaveScreenshot(*dialog, "save_dialog");
    PressOk(dialog);
  });
  ASSERT_TRUE(RunBinding(bindings, Command::kSendPhoneList, services));
  std::vector<std::string> selected;
  for (const std::string& line : rig.Lines()) {
    // rfind with position 0 tests for a beginning. The quote in the prefix keeps out queries such
    // as AT+CPBS=? and leaves the commands that select a storage.
    if (line.rfind("AT+CPBS=\"", 0) == 0) selected.push_back(line);
  }
  EXPECT_EQ(selected, (std::vector<std::string>{"AT+CPBS=\"SM\"", "AT+CPBS=\"ON\""}))
      << "SM before ON";
  EXPECT_EQ(rig.context.settings.index_min, 1);
  EXPECT_EQ(rig.context.settings.index_max, 10000) << "not a whole number: kept";

  WhenModalOpens([](QWidget* modal) {
    auto* dialog = qobject_cast<SaveDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->range_only()->isChecked()) << "as confirmed last in this run";
    modal->close();
  });
  RunBinding(bindings, Command::kSendPhoneList, services);
}

// "Vlastné čísla" and "Kontakty" checked: the own numbers go first, the contacts' cards last.
TEST(SaveDialog, OwnNumbersGoBeforeTheContacts) {
  testing::TempDir dir;
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  AppContext& context = rig.context;
  // The contacts are looked up by this path further down, so it is set before the list and the
  // card are made.
  context.settings.local_dbf_path = dir.File("TAVOLI.DBF");
  context.view.current_view = ViewKind::kLocalList;
  context.session.EditLocalList(Session::Missing::kMake);
  context.session.EditLocalList()->entries.Insert(Entry(kStorageAD, 1, "Anna"));
  context.session.EditLocalList()->entries.Insert(Entry(kStorageON, 1, "Moje"));
  ContactEditValues anna;
  anna.display_name = "Anna";
  anna.tel_cell = "0905000001";
  ASSERT_TRUE(SaveContactEdit(context.session.EditContacts()->For(context.settings.local_dbf_path),
                              0, 1, anna, "20240101T000000"));
  TestWindowServices services(context);
  WhenModalOpens([](QWidget* modal) {
    auto* dialog = qobject_cast<SaveDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    Tick(dialog->storage(4));  // "Kontakty", ticked first
    Tick(dialog->storage(3));  // "Vlastné čísla"
    PressOk(dialog);
  });
  // Drops the lines recorded while connecting, so that the positions compared below belong to the
  // sending.
  rig.Forget();
  ASSERT_TRUE(RunBinding(PhoneDialogCommands(), Command::kSendPhoneList, services));
  const std::vector<std::string> lines = rig.Lines();
  // Gives the position of the first line that begins with the prefix, or -1 when there is none.
  const auto first = [&lines](std::string_view prefix) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    }
    return -1;
  };
  const int own = first("AT+CPBS=\"ON\"");
  const int card = first("AT^SBNW=\"VCF\"");
  // Both positions are checked before they are compared: a missing own-number line would give -1,
  // which is less than any position, and the comparison would pass for nothing.
  ASSERT_GE(own, 0) << ::testing::PrintToString(lines);
  ASSERT_GE(card, 0) << ::testing::PrintToString(lines);
  EXPECT_LT(own, card);
}

// Mend: with "NoLoadON" the own numbers were never read, and sending them erased the phone's.
TEST(SaveDialog, AStorageNeverReadLosesNothingTheListLacks) {
  // The list knows ON entry 2 alone while the phone also holds entry 1. Sending the whole storage
  // must write entry 2 and leave entry 1, since its absence from a list that was never read does
  // not mean it was deleted.
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  ASSERT_TRUE(rig.context.connection.Connect());
  rig.context.view.current_view = ViewKind::kPhoneList;
  rig.context.session.EditPhoneList(Session::Missing::kMake);
  rig.context.session.EditPhoneList()->Insert(Entry(kStorageON, 2, "Nove"));  // the phone has 1 too
  bool range_only = false;
  SaveForm form = SaveFormFrom(rig.context.settings, false);
  form.storages[3] = true;  // ON
  // With changed entries alone, unlisted slots might not come into question at all; the full
  // sending is the case that could erase them.
  form.only_changed = false;
  rig.Forget();
  EXPECT_TRUE(SendPhonebookForm(rig.context, form, range_only));
  // A write carries the index and the data, separated by commas; AT+CPBW with just an index
  // deletes that entry. The comma therefore tells the two apart in the count below.
  int deletes = 0;
  int writes = 0;
  for (const std::string& line : rig.Lines()) {
    // AT+CPBW=? asks the phone's limits before the sending: neither a write nor a delete.
    if (line.rfind("AT+CPBW=", 0) != 0 || line == "AT+CPBW=?") continue;
    (line.find(',') == std::string::npos ? deletes : writes) += 1;
  }
  EXPECT_EQ(writes, 1) << ::testing::PrintToString(rig.Lines());
  EXPECT_EQ(deletes, 0);

  // In the calls view nothing is sent.
  rig.context.view.current_view = ViewKind::kCalls;
  // Emptied again, so that the lines of the sending above do not hide whether this one sent
  // something.
  rig.Forget();
  EXPECT_FALSE(SendPhonebookForm(rig.context, form, range_only));
  EXPECT_TRUE(rig.Lines().empty());
}

// A sending of a storage the list holds nothing of empties it on the phone: asked first.
TEST(SaveDialog, SendingAStorageTheListHasNothingOfAsksFirst) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  rig.context.view.current_view = ViewKind::kLocalList;
  rig.context.session.EditLocalList(Session::Missing::kMake);
  // The list holds an ME entry and nothing for SM, the storage chosen below, so a sending would
  // leave SM empty.
  rig.context.session.EditLocalList()->entries.Insert(Entry(kStorageME, 2, "Len ME"));
  bool range_only = false;
  SaveForm form = SaveFormFrom(rig.context.settings, false);
  form.storages[1] = true;  // SM
  form.only_changed = false;
  // The answer is set before the sending, because the question is put and answered inside
  // SendPhonebookForm.
  rig.ui.box_answer = UserInterface::Button::kCancel;
  rig.Forget();
  EXPECT_FALSE(SendPhonebookForm(rig.context, form, range_only));
  ASSERT_FALSE(rig.ui.boxes.empty());
  EXPECT_EQ(rig.ui.boxes.back().kind, UserInterface::BoxKind::kConfirm);
  EXPECT_NE(rig.ui.boxes.back().text.find("SM"), std::string::npos);
  for (const std::string& line : rig.Lines()) {
    // The condition is true for a line that writes or deletes an entry, and the check fails then;
    // the question about limits, AT+CPBW=?, is let through.
    EXPECT_NE(line.rfind("AT+CPBW=", 0) == 0 && line != "AT+CPBW=?", true) << line;
  }
}

TEST(LanguageDialog, SendsTheChosenLanguageOnlyWhenItChanged) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  TestWindowServices services(rig.context);
  const CommandBindings bindings = PhoneDialogCommands();
  WhenModalOpens([](QWidget* modal) {
    auto* dialog = qobject_cast<LanguageDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    testing::SaveScreenshot(*dialog, "language_dialog");
    dialog->list()->setFocus();
    // One step away from the preselected language is enough to make the choice differ from the
    // phone's.
    QTest::keyClick(dialog->list(), Qt::Key_Down);
    PressOk(dialog);
  });
  rig.Forget();
  ASSERT_TRUE(RunBinding(bindings, Command::kLanguage, services));
  EXPECT_EQ(rig.Count("AT^SLNG?"), 1);
  EXPECT_EQ(rig.Count("AT^SLNG="), 1);

  // OK without touching the list confirms the preselected language, which must not be sent back to
  // the phone.
  WhenModalOpens([](QWidget* modal) { PressOk(modal); });
  rig.Forget();
  RunBinding(bindings, Command::kLanguage, services);
  EXPECT_EQ(rig.Count("AT^SLNG="), 0) << "unchanged: nothing sent";
}

TEST(DialCommand, DialsTheSelectionOrAsksForANumber) {
  SimulatedPhoneRig rig;
  ASSERT_TRUE(rig.Connect());
  TestWindowServices services(rig.context);
  const CommandBindings bindings = PhoneDialogCommands();
  // The selected number goes out as it stands, inner spaces included. The ";" that ends the dial
  // command asks for a voice call.
  rig.context.view.selection.number = "0905 123 456";
  ASSERT_TRUE(RunBinding(bindings, Command::kCall, services));
  EXPECT_EQ(rig.Count("ATD0905 123 456;"), 1);

  // Two different things are forgotten: the selection, so that the command has to ask for a
  // number, and the recorded lines, so that the first call is not counted again.
  rig.context.view.selection.Forget();
  rig.Forget();
  WhenModalOpens([](QWidget* modal) {
    auto* box = qobject_cast<QInputDialog*>(modal);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Číslo"));
    EXPECT_EQ(box->labelText(), "Zadajte čí&slo");
    // The leading spaces do not reach the phone: the command expected below has the digits right
    // after ATD.
    box->setTextValue("  0900111222");
    testing::SaveScreenshot(*box, "number_box");
    box->accept();
  });
  RunBinding(bindings, Command::kCall, services);
  EXPECT_EQ(rig.Count("ATD0900111222;"), 1);

  rig.Forget();
  WhenModalOpens([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  RunBinding(bindings, Command::kCall, services);
  EXPECT_EQ(rig.Count("ATD"), 0) << "cancelled";
}

// The text of a Qt dialog's cancel button.
QString CancelText(QDialog& dialog) {
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  // An empty string stands for a missing button box or Cancel button, so the comparison in the
  // test fails with both texts shown instead of following a null pointer.
  return buttons && buttons->button(QDialogButtonBox::Cancel)
             ? buttons->button(QDialogButtonBox::Cancel)->text()
             : QString();
}

TEST(ColourAndFont, TheColourCommandsAndTheFontWithItsColour) {
  SimulatedPhoneRig rig;
  TestWindowServices services(rig.context);
  const CommandBindings bindings = PhoneDialogCommands();
  // Qt keeps the custom colours for the whole program, not per dialog, so they can be read here
  // before one is opened.
  EXPECT_EQ(QColorDialog::customColor(1), QColor(0, 0, 127));
  EXPECT_EQ(QColorDialog::customColor(15), QColor(255, 255, 255));
  WhenModalOpens([](QWidget* modal) {
    auto* dialog = qobject_cast<QColorDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->currentColor(), QColor(0, 0, 0)) << "KEY_Color1's own colour";
    EXPECT_EQ(CancelText(*dialog), QString::fromUtf8("Zrušiť"));
    testing::SaveScreenshot(*dialog, "colour_dialog");
    dialog->setCurrentColor(QColor(10, 20, 30));
    dialog->accept();
  });
  ASSERT_TRUE(RunBinding(bindings, Command::kColourIndex, services));
  // The colour is one number with red in the lowest byte, then green, then blue: 10 + 5120 +
  // 1966080 = 1971210. text_colors counts from 0, so KEY_Color1 is element 0.
  EXPECT_EQ(rig.context.settings.text_colors[0], 10 + 256 * 20 + 65536 * 30);
  EXPECT_EQ(services.refreshes, 1);

  WhenModalOpens([](QWidget* modal) {
    auto* dialog = qobject_cast<QFontDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(CancelText(*dialog), QString::fromUtf8("Zrušiť"));
    QFont font = dialog->currentFont();
    font.setPixelSize(17);
    dialog->setCurrentFont(font);
    testing::SaveScreenshot(*dialog, "font_dialog");
    dialog->accept();
    // Registered from inside the first handler: the font dialog's loop ends after this handler
    // returns, and the colour dialog opens after that, so the second handler is in place in time.
    WhenModalOpens([](QWidget* next) {
      auto* colour = qobject_cast<QColorDialog*>(next);
      ASSERT_NE(colour, nullptr) << "the font's colour is asked right after";
      colour->setCurrentColor(QColor(200, 0, 0));
      colour->accept();
    });
  });
  ASSERT_TRUE(RunBinding(bindings, Command::kFont, services));
  EXPECT_TRUE(rig.context.settings.custom_font);
  // Read through ListFont, so the size has to survive being stored in the settings and turned back
  // into a font: 17 pixels in, 17 out.
  EXPECT_EQ(ListFont(rig.context.settings).pixelSize(), 17)
      << rig.context.settings.list_font.height;
  // Red 200 with no green or blue packs to plain 200.
  EXPECT_EQ(rig.context.settings.text_colors[4], 200) << "KEY_Color5";
}

}  // namespace
}  // namespace tavoli
