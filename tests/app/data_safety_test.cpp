// What the user has is never lost by the window: a save that fails is asked about before any
// list is dropped, a file that is no file is named instead of read, a list file longer than
// the list stays whole, a logout saves, the phone list view keeps what only the PC has, and
// the commands that destroy ask first.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <array>
#include <csignal>
#include <filesystem>

#include "app/list/list_view.h"
#include "app/main_window.h"
#include "app/quit_signals.h"
#include "data/contacts/contact_table.h"
#include "data/dbf_table.h"
#include "gui_support/screenshot.h"
#include "support/temp_dir.h"
#include "sim/phone_state.h"
#include "window_fixture.h"

namespace tavoli {
namespace {

using testing::WhenModalOpens;
using testing::WindowRig;

// The casts narrow without a check, so storage must fit eight bits and index sixteen. The number
// type is fixed at 129, so the numbers passed in have no leading plus sign; in this document's
// list files a "+421" number carries 145.
PhoneBookEntry Entry(int storage, int index, const char* name, const char* number) {
  PhoneBookEntry entry;
  entry.storage = static_cast<std::uint8_t>(storage);
  entry.index = static_cast<std::int16_t>(index);
  entry.name = name;
  entry.number = number;
  entry.number_type = 129;
  return entry;
}

// Answers the next box with the button of that object name and keeps its text (and its
// picture, under `shot`).
void Answer(const char* button, QString* text, const char* shot = nullptr) {
  // Must be called before the command that opens the box, since that command returns only after
  // the box is answered. The pointers are captured as they are, so the QString has to outlive the
  // box. The box must hold a button of that object name, because the result of the search is used
  // directly.
  WhenModalOpens([button, text, shot](QWidget* box) {
    // The cast is unchecked, so this serves message boxes only. Text and picture are taken before
    // the click, which closes the box.
    if (text != nullptr) *text = static_cast<QMessageBox*>(box)->text();
    if (shot != nullptr) testing::SaveScreenshot(*box, QString::fromLatin1(shot));
    box->findChild<QPushButton*>(QString::fromLatin1(button))->click();
  });
}

// Counts line ends, so a last line without one would not be counted; the saved list ends each
// entry with one.
std::size_t LineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(DataSafety, AReloadAfterAFailedSaveAsksAndZrusitKeepsTheEntries) {
  WindowRig rig({}, [](Settings& s) {
    // Nothing creates the folder "missing", so neither the list nor the table can be made there
    // and each save fails.
    s.local_list_path = s.data_dir + "missing/list.csv";
    s.local_dbf_path = s.data_dir + "missing/list.DBF";
  });
  MainWindow& w = rig.window();
  w.show();
  // An entry that is in no file is what makes the reload try to save first.
  rig.context().session.EditLocalList()->entries.Insert(Entry(kStorageSM, 1, "Jano", "0905"));

  QString asked;
  Answer("cancel", &asked);
  w.RunCommand(Command::kReload);
  EXPECT_TRUE(asked.startsWith(QString::fromUtf8("Súbor nie je možné vytvoriť"))) << asked.toStdString();
  EXPECT_TRUE(asked.contains(QStringLiteral("missing/list.csv")));
  ASSERT_TRUE(rig.context().session.local_list());
  EXPECT_EQ(rig.context().session.local_list()->entries.size(), 1u) << "Zrušiť keeps the entry";

  // Cleared so that the text checked next can come only from the second question.
  asked.clear();
  Answer("ok", &asked);
  w.RunCommand(Command::kReload);
  EXPECT_FALSE(asked.isEmpty());
  ASSERT_TRUE(rig.context().session.local_list());
  EXPECT_EQ(rig.context().session.local_list()->entries.size(), 0u) << "OK gives the entry up";

  // Nothing changed since: the end asks nothing, neither about the list nor the table.
  asked.clear();
  // Armed although no box is expected: an unwanted question would be recorded in `asked` and
  // answered, instead of holding the test.
  Answer("cancel", &asked);
  EXPECT_TRUE(w.close());
  QTest::qWait(30);
  EXPECT_TRUE(asked.isEmpty()) << asked.toStdString();
}

TEST(DataSafety, AListFileThatIsNoFileIsNamedAndNeverWrittenOver) {
  testing::TempDir places;
  const std::string folder = places.File("folder/");
  std::filesystem::create_directory(folder);
  // Opening a FIFO for reading waits until somebody opens it for writing, and /dev/zero has no
  // end, so a program that simply read these paths would hang here.
  const std::string fifo = places.File("pipe.csv");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {{"a folder", folder}, {"a device", "/dev/zero"}, {"a FIFO", fifo}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString told;
    // Armed before the rig is built, so the notice is caught however early the start raises it.
    // Only the folder case takes a picture.
    Answer("ok", &told, c.path == folder ? "notice_list_file_is_a_folder" : nullptr);
    WindowRig rig({}, [&](Settings& s) { s.local_list_path = c.path; });
    MainWindow& w = rig.window();
    w.show();
    // The notice is shown from the event loop, so the test lets it run until the text arrives, for
    // three seconds at the longest.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 3000));
    EXPECT_TRUE(told.contains(QString::fromStdString(c.path))) << told.toStdString();
    ASSERT_TRUE(rig.context().session.local_list());

    // The inserted entry gives the closing window something to save. The box at the close names
    // the path again, and its OK lets the window go without that save.
    rig.context().session.EditLocalList()->entries.Insert(Entry(kStorageSM, 1, "Jano", "0905"));
    QString asked;
    Answer("ok", &asked);
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(asked.contains(QString::fromStdString(c.path))) << "the list is not saved there";
  }
  // Checked after all cases have closed: a save that replaced the path with a new regular file
  // would fail here, even if it had reported nothing.
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  struct stat info {};
  ASSERT_EQ(::stat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST(DataSafety, AListFileLongerThanTheListKeepsEveryLineAndSaysHowMany) {
  constexpr std::size_t kLines = PhoneBookList::kMaxEntries + 500;
  std::string text;
  for (std::size_t i = 0; i < kLines; ++i) {
    // Names count from 0 and indexes from 1, so the last line is index kLines with the name "Meno
    // " and kLines - 1. The apostrophe before the number is part of the file's format, as in the
    // other list files here.
    text += "\"ME\"," + std::to_string(i + 1) + ",\"Meno " + std::to_string(i) +
            "\",\"'0905" + std::to_string(100000 + i) + "\",\" \",129\r\n";
  }
  WindowRig rig({}, [&](Settings& s) { testing::WriteFileBytes(s.local_list_path, text); });
  MainWindow& w = rig.window();
  w.show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.StatusBarWidget().FieldText(3).isEmpty(); }, 2000));
  EXPECT_TRUE(w.StatusBarWidget().FieldText(3).startsWith(
      QString::fromUtf8("500 položiek sa nezmestilo")))
      << w.StatusBarWidget().FieldText(3).toStdString();

  PhoneBookList& entries = rig.context().session.EditLocalList()->entries;
  ASSERT_EQ(entries.size(), PhoneBookList::kMaxEntries);
  // Deleting an entry changes the list, so the close has to write it. The list then holds
  // kMaxEntries - 1 entries, and with the 500 lines that did not fit the file must have kLines - 1
  // lines.
  entries.Erase(0);
  ASSERT_TRUE(w.close());
  const std::string saved = testing::ReadFileBytes(rig.dir().File("TAVOLI.csv"));
  EXPECT_EQ(LineCount(saved), kLines - 1) << "one entry deleted, none cut";
  // The name of the very last line lies beyond what the list holds, so finding it shows that the
  // tail of the file was written back too.
  EXPECT_NE(saved.find("\"Meno " + std::to_string(kLines - 1) + "\""), std::string::npos);
}

// A contacts table as other programs leave it: records of INDEX, display name and mobile.
void WriteContactTable(const std::string& path,
                       const std::vector<std::array<const char*, 3>>& records) {
  // A failed ASSERT in a helper leaves only the helper; the calling test goes on with whatever
  // table there is.
  ASSERT_TRUE(CreateContactTable(path));
  DbfTable table;
  table.Open(path, DbfMode::UpdateAppend);
  for (const auto& [index, name, mobile] : records) {
    table.BlankRecord();
    table.SetField(kContactIndex, index);
    table.SetField(kContactDisplay, name);
    table.SetField(kContactTelCell, mobile);
    table.Append();
  }
  ASSERT_EQ(table.LastError(), 0);
}

TEST(DataSafety, ContactsTheListCannotTakeAreCountedOnceAndStayInTheTable) {
  // Two of the six become contacts, Jana and Peter. The second record of index 1, the 40000 and
  // the "x7" are left out and counted, which gives the 3 in the message; the record with an empty
  // index is not counted.
  const std::vector<std::array<const char*, 3>> records = {
      {"1", "Jana", "0905111"},
      {"1", "Druha Jana", "0905222"},  // the first record of an index wins
      {"40000", "Daleko", "0905333"},  // past the 16-bit indexes
      {"", "Zmazana", "0905444"},      // deleted: no contact, nothing to tell
      {"x7", "Pokazena", "0905555"},   // no number
      {"2", "Peter", "0905666"},
  };
  std::string dbf;
  ::testing::internal::CaptureStderr();
  // Capturing starts before the rig is built, so a message written during the start is not missed.
  // The callback also notes the table's path, which the expected message contains.
  WindowRig rig({}, [&](Settings& s) {
    dbf = s.local_dbf_path;
    WriteContactTable(s.local_dbf_path, records);
  });
  MainWindow& w = rig.window();
  w.show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.StatusBarWidget().FieldText(3).isEmpty(); }, 2000));
  const QString told = QString::fromUtf8("3 kontakty sa nenačítali do zoznamu; v súbore zostanú");
  const QString field = w.StatusBarWidget().FieldText(3);
  EXPECT_TRUE(field.startsWith(told)) << field.toStdString();
  // The comparison runs from the full text to the field, because the field may show only the
  // beginning of the path.
  EXPECT_TRUE((told + " (" + QString::fromStdString(dbf) + ")").startsWith(field))
      << "the path follows, as far as the field takes it";
  EXPECT_FALSE(testing::SaveScreenshot(w, QStringLiteral("main_window_contacts_left_out")).isEmpty());
  ASSERT_NE(rig.context().session.contacts().held(), nullptr);
  EXPECT_EQ(rig.context().session.contacts().held()->size(), 2u);
  // The clock's ticks after it tell it no more.
  QTest::qWait(2500);
  ASSERT_TRUE(w.close());
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::string line = "tavoli: " + told.toStdString() + " (" + dbf + ")\n";
  ASSERT_NE(err.find(line), std::string::npos) << err;
  // The second search starts one character after the first hit, so it finds only a repetition of
  // the line.
  EXPECT_EQ(err.find(line, err.find(line) + 1), std::string::npos) << "told once: " << err;

  DbfTable table;
  table.Open(dbf, DbfMode::ReadOnly);
  ASSERT_EQ(table.RecordCount(), static_cast<std::int64_t>(records.size()));
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    // Records of the table are numbered from 1, the vector from 0.
    table.GoTo(static_cast<std::int64_t>(i) + 1);
    table.ReadRecord();
    // The index is compared as text, so "40000", "x7" and the empty one must have come through
    // start and close exactly as they were written.
    EXPECT_EQ(table.GetFieldTrimmed(kContactIndex), records[i][0]);
    EXPECT_EQ(table.GetFieldTrimmed(kContactTelCell), records[i][2]);
  }
}

TEST(DataSafety, TheTermSignalSavesWhatAltXSavesWithoutAsking) {
  WindowRig rig;
  MainWindow& w = rig.window();
  w.show();
  QuitSignals quit_signals;
  // Without an installed handler the raise below would end the whole test process, as that is what
  // SIGTERM does by default; hence an ASSERT.
  ASSERT_TRUE(quit_signals.installed());
  QObject::connect(&quit_signals, &QuitSignals::QuitRequested, &w,
                   &MainWindow::QuitWithoutAsking);
  rig.context().session.EditLocalList()->entries.Insert(Entry(kStorageSM, 1, "Jano", "0905"));
  rig.context().settings.text_colors[0] = 0x123456;

  QString asked;
  Answer("cancel", &asked);
  ASSERT_EQ(std::raise(SIGTERM), 0);
  // The signal only requests the quit; the window closes once the event loop runs, so the test
  // waits for it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 3000));
  EXPECT_TRUE(asked.isEmpty()) << "no question: " << asked.toStdString();
  EXPECT_EQ(testing::ReadFileBytes(rig.dir().File("TAVOLI.csv")),
            "\"SM\",1,\"Jano\",\"'0905\",\" \",129\r\n");
  // Read into a fresh object from the rig's folder, so the colour can come only from the file and
  // not from the running window's settings.
  Settings saved;
  SetDataDir(saved, rig.dir().path());
  LoadSettings(saved, true);
  EXPECT_EQ(saved.text_colors[0], 0x123456) << "the settings are written";
}

TEST(DataSafety, ThePhoneListViewKeepsWhatOnlyThePcHas) {
  WindowRig rig({}, [](Settings& s) {
    // Peter was made on the PC in an earlier run and not sent, on the place of the phone's
    // Jano; Zuzka the phone has too.
    testing::WriteFileBytes(s.local_list_path,
                            "\"SM\",1,\"Peter\",\"'0911222333\",\" \",129\r\n"
                            "\"SM\",9,\"Zuzka\",\"'+421244556677\",\" \",145\r\n");
    // The companion file names by storage and index the entries made on the PC. It lists SM 1,
    // Peter, and not SM 9, so Zuzka does not count as one of them.
    testing::WriteFileBytes(s.local_list_path + ".pc", "SM,1\r\n");
  });
  MainWindow& w = rig.window();
  w.show();
  QString told;
  Answer("ok", &told, "notice_kept_local_entries");
  w.RunCommand(Command::kShowPhoneList);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // All three are needed: the phone's list is there, the view has stopped reading, and the
        // notice has been answered. The local list is compared only after that.
        return rig.context().session.phone_list().has_value() && !w.ListViewWidget().Reading() &&
               !told.isEmpty();
      },
      5000));
  // The number in brackets is the count of kept entries: Peter alone.
  EXPECT_TRUE(told.contains(QStringLiteral("(1)"))) << told.toStdString();
  const PhoneBookList& local = rig.context().session.local_list()->entries;
  int peters = 0, janos = 0, zuzkas = 0;
  for (const PhoneBookEntry& entry : local) {
    if (entry.storage != kStorageSM) continue;
    if (entry.name == "Peter") {
      ++peters;
      EXPECT_EQ(entry.index, 2) << "moved to the first free index";
      EXPECT_TRUE(entry.changed) << "marked as made on the PC until sent";
    }
    // Only the beginning of the name is compared, so a phone entry with more text after "Jano"
    // counts as well.
    if (entry.name.starts_with("Jano")) {
      ++janos;
      EXPECT_EQ(entry.index, 1);
    }
    // Zuzka is in both lists, so a count of 2 would mean that the merge had doubled her.
    if (entry.name == "Zuzka") ++zuzkas;
  }
  EXPECT_EQ(peters, 1);
  EXPECT_EQ(janos, 1) << "the phone's own SM 1 is not pushed out";
  EXPECT_EQ(zuzkas, 1);
}

TEST(DataSafety, CommandsThatDestroyAskFirstAndNieKeepsEverything) {
  WindowRig rig;
  MainWindow& w = rig.window();
  w.show();
  ASSERT_TRUE(rig.context().connection.Connect());
  rig.context().session.EditLocalList()->entries.Insert(Entry(kStorageSM, 1, "Jano", "0905"));
  // Looks into the simulated phone itself, not into the program's copy of its lists. A phone
  // without a "DC" storage gives 0.
  const auto dialled = [&] {
    for (const auto& storage : rig.phone().state().data.phonebooks) {
      if (storage.code == "DC") return storage.entries.size();
    }
    return std::size_t{0};
  };
  const std::size_t dialled_before = dialled();
  // With an empty list to begin with, the later comparison would hold even if the command had
  // cleared it.
  ASSERT_GT(dialled_before, 0u);

  struct Case {
    const char* name;
    Command command;
    const char* shot;
  };
  for (const Case& c :
       {Case{"Vymazať volané čísla", Command::kClearDialledNumbers, "confirm_clear_dialled"},
        Case{"Zoznamy mobilu -> Lokálny zoznam", Command::kCopyPhoneToLocal,
             "confirm_phone_over_local"}}) {
    SCOPED_TRACE(c.name);
    QString asked;
    Answer("no", &asked, c.shot);
    w.RunCommand(c.command);
    EXPECT_TRUE(asked.endsWith(QString::fromUtf8("Pokračovať?"))) << asked.toStdString();
  }
  EXPECT_EQ(dialled(), dialled_before) << "AT^SDLD did not go out";
  EXPECT_EQ(rig.context().session.local_list()->entries.size(), 1u)
      << "the local list is as it was";

  // The counterpart of the "no" above: the same command with consent does replace the list. As no
  // phone list has been read, what it copies is empty and Jano is gone.
  Answer("yes", nullptr);
  w.RunCommand(Command::kCopyPhoneToLocal);
  EXPECT_EQ(rig.context().session.local_list()->entries.size(), 0u)
      << "Áno copies (no phone list yet)";
}

TEST(DataSafety, ACloseDuringAReadEndsTheReadThenShutsDownWithItsQuestions) {
  WindowRig rig({}, [](Settings& s) {
    // Peter is marked as made on the PC by the ".pc" file, so reading the phone's list raises the
    // notice about kept entries, and the test gets its moment inside the read.
    testing::WriteFileBytes(s.local_list_path, "\"SM\",3,\"Peter\",\"'0911222333\",\" \",129\r\n");
    testing::WriteFileBytes(s.local_list_path + ".pc", "SM,3\r\n");
  });
  MainWindow& w = rig.window();
  w.show();
  // The notice of the kept entry comes inside the read: the close is asked for from there.
  bool closed_inside = true;
  WhenModalOpens([&](QWidget* box) {
    // The close has to come before the click, while the box still holds up the read.
    closed_inside = w.close();
    box->findChild<QPushButton*>(QStringLiteral("ok"))->click();
  });
  w.RunCommand(Command::kShowPhoneList);
  // Ends when the close was refused or when the window has gone, so a window that closed too early
  // fails at the next check and does not use up the five seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !closed_inside || !w.isVisible(); }, 5000));
  EXPECT_FALSE(closed_inside) << "the window does not close while the read runs";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 5000))
      << "it closes once the read ended";
  EXPECT_TRUE(std::filesystem::exists(rig.dir().File("Tavoli.ini"))) << "the shutdown ran";
  // Peter was known only to the PC, so his name in the saved file shows that the shutdown after
  // the interrupted read wrote the merged list.
  EXPECT_NE(testing::ReadFileBytes(rig.dir().File("TAVOLI.csv")).find("Peter"),
            std::string::npos);
}

}  // namespace
}  // namespace tavoli
