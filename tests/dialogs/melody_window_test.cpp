// The melody window over the simulated phone (the ringer, the gallery, the transfers) and
// the player through the embedded synthesizer, rendered into WAV files (no sound card).
#include "dialogs/melody_window.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cmath>

#include "data/midi_file.h"
#include "data/settings.h"
#include "dialogs/midi_output.h"
#include "dialogs/test_window_services.h"
#include "gui_support/screenshot.h"
#include "sim/phone_state.h"
#include "support/media_files.h"
#include "support/simulated_phone_rig.h"
#include "support/temp_dir.h"
#include "texts/cp1250.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

// Checks the melody window against a simulated phone, and the MIDI player and output on their own,
// with the sound rendered into WAV files. The window tests write melodies into a temporary folder,
// build the window over it and compare what it shows with the commands the phone received.
// Positions are the thing to watch: the window counts them from 1 and the phone from 0, so shown
// position 2 is slot 1 in the commands. The player tests depend on time, and wait for the player's
// Finished signal through an event loop rather than sleeping.
struct MelodyRig {
  // The melody folder needs its trailing slash, the form in which the window stores a folder it
  // was given.
  MelodyRig() {
    SetDataDir(rig.context.settings, data.path());
    rig.context.settings.midi_dir = folder.path() + "/";
  }
  // The synthesizer writes what it plays into a file instead of the sound card.
  MidiOutputOptions FileOutput() {
    MidiOutputOptions options;
    options.audio_driver = "file";
    // The file lies in the rig's temporary directory, so the rig has to outlive the window that
    // plays into it. Declaring the rig first in each test ensures that.
    options.audio_file = data.File("played.wav");
    // Without the sequencer's ports the synthesizer is the only device left to choose, whatever
    // MIDI ports the machine has.
    options.list_sequencer_ports = false;
    return options;
  }
  testing::TempDir data;
  testing::TempDir folder;
  testing::SimulatedPhoneRig rig;
  // Takes rig.context, so it must come after rig in the declaration order.
  testing::TestWindowServices services{rig.context, /*with_window=*/false};
};

// A point 5 pixels inside the item's corner, or QPoint(0, 0) when the window has no item with that
// id.
QPoint ItemCentre(const PictureWindow& window, int id) {
  for (const PictureItem& item : window.items()) {
    if (item.id == id) return {item.x + 5, item.y + 5};
  }
  return {};
}

// A point inside the cell, four cells to a row: cell 5 is column 1 of row 1.
QPoint CellCentre(int cell) {
  return {PictureWindow::kGridX + (cell % 4) * PictureWindow::kCellWidth + 50,
          PictureWindow::kGridY + (cell / 4) * PictureWindow::kCellHeight + 30};
}

TEST(MelodyWindow, FillsTheRingerFromThePhoneWithoutSendingIt) {
  MelodyRig t;
  testing::WriteFileBytes(t.folder.File("Tune.mid"), testing::Tune(3, "Jarná pieseň"_cp));
  // The header says format 1 with two tracks, which is enough to make the file unplayable; it
  // stays in the gallery all the same.
  testing::WriteFileBytes(t.folder.File("Two.MID"), testing::MidiHeader(1, 2, 96) +
                                                        testing::MidiTrack(testing::EndOfTrack()));
  MelodyWindow window(t.services, t.FileOutput());
  window.show();
  // This count and the next are both 1, so the only command with an equals sign was the query for
  // the ranges, and no tone was set.
  EXPECT_EQ(t.rig.Count("AT^SRTC="), 1);  // the ranges only
  EXPECT_EQ(t.rig.Count("AT^SRTC=?"), 1);
  // Filling the boxes and buttons from the phone's values must not be taken for a user's change,
  // or opening the window would write the settings back.
  EXPECT_EQ(t.rig.Count("AT+CVIB="), 0);
  EXPECT_EQ(t.rig.Count("AT+CMUT="), 0);
  EXPECT_EQ(t.rig.Count("AT+CALM="), 0);
  ASSERT_EQ(window.slot_list()->count(), 10);  // positions 0-9 shown as 1-10
  EXPECT_EQ(window.slot_list()->itemText(0), " 1");
  EXPECT_EQ(window.slot_list()->itemText(9), "10");
  EXPECT_EQ(window.slot(), 1);
  // The list's entries are padded with blanks for alignment, hence the trim before the number is
  // read.
  EXPECT_EQ(window.tone_list()->currentText().trimmed().toInt(), window.ring_tone());
  ASSERT_EQ(window.gallery().size(), 2u);
  EXPECT_TRUE(window.gallery()[0].playable);
  EXPECT_FALSE(window.gallery()[1].playable);  // format 1
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Melódie"));
  QTest::mouseClick(&window, Qt::LeftButton, {}, CellCentre(0));
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Jarná pieseň"));
  QTest::mouseClick(&window, Qt::LeftButton, {}, CellCentre(1));
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Melódie"));  // no track name
  QTest::mouseClick(&window, Qt::LeftButton, {}, CellCentre(0));
  testing::SaveScreenshot(window, "melody_window");
}

TEST(MelodyWindow, UserChoicesGoToThePhone) {
  MelodyRig t;
  MelodyWindow window(t.services, t.FileOutput());
  window.show();
  // Drops the commands of the opening, so the counts below belong to the user's actions alone.
  t.rig.Forget();
  const int tone = window.ring_tone();
  QTest::keyClick(window.tone_list(), Qt::Key_Down);
  EXPECT_EQ(window.ring_tone(), tone + 1);
  // The count stops at the comma because the tone number is followed by a further value that is of
  // no interest here; the comma also keeps tone 1 from matching 10.
  EXPECT_EQ(t.rig.Count("AT^SRTC=" + std::to_string(tone + 1) + ","), 1);
  // Read before the click, because the expected command is the opposite of the state the phone had
  // at the start.
  const bool vibrating = window.vibration() == 1;
  QTest::mouseClick(window.vibration_box(), Qt::LeftButton);
  EXPECT_EQ(t.rig.Count(vibrating ? "AT+CVIB=0" : "AT+CVIB=1"), 1);
  EXPECT_EQ(t.rig.Count("AT+CVIB?"), 1);  // read back
  // The box has to show what the phone answered to the read-back, not merely what was clicked.
  EXPECT_EQ(window.vibration_box()->isChecked(), window.vibration() == 1);
  QTest::mouseClick(window.mute_box(), Qt::LeftButton);
  EXPECT_EQ(t.rig.Count("AT+CMUT="), 1);
  // Chooses a mode that differs from the current one: mode 2 gives 1, anything else gives 2. A
  // click on the current mode would send nothing and prove nothing.
  const int other = window.alert_mode() == 2 ? 1 : 2;
  QTest::mouseClick(window.alert_button(other), Qt::LeftButton);
  EXPECT_EQ(t.rig.Count("AT+CALM=" + std::to_string(other)), 1);
  QTest::mouseClick(window.alert_button(other), Qt::LeftButton);
  EXPECT_EQ(t.rig.Count("AT+CALM="), 1);  // the same mode again sends nothing
}

TEST(MelodyWindow, ReadingPosition2WritesTavoli2) {
  MelodyRig t;
  // Slot 1 in the phone is the position shown as 2.
  t.rig.phone.state().data.objects.stored.push_back({"mid", 1, testing::Tune(2, "Z telefónu")});
  MelodyWindow window(t.services, t.FileOutput());
  window.show();
  QTest::keyClick(window.slot_list(), Qt::Key_Down);
  ASSERT_EQ(window.slot(), 2);
  t.rig.Forget();
  QTest::mouseClick(&window, Qt::LeftButton, {}, ItemCentre(window, 1110));
  EXPECT_EQ(t.rig.Count("AT^SBNR=\"MID\",1"), 1);
  ASSERT_NE(window.picked(), nullptr);
  // The file is named after the shown position, 2, although the command above asked for slot 1.
  EXPECT_EQ(window.picked()->path, t.folder.File("TAVOLI2.MID"));
  EXPECT_TRUE(window.picked()->playable);
  // The file is kept as its phone copy, which has no track name.
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Melódie"));
  t.rig.Forget();
  window.RunButton(1112);
  // Length 0 erases the melody, and the slot is again the shown position less one.
  EXPECT_EQ(t.rig.Count("AT^SBNW=\"MID\",1,0"), 1);
}

// 1113 loads another folder (title 64, filter 63 "*.MID"), 1117 asks the phone to play its
// ring tone, 1111 sends the picked melody's phone copy to the shown position - 1, and a
// melody the phone cannot take (format 1, two tracks) is refused with message 33 instead of
// erasing the phone's melody.
TEST(MelodyWindow, FolderRingToneTestAndSending) {
  MelodyRig t;
  testing::TempDir other;
  testing::WriteFileBytes(other.File("Song.MID"), testing::Tune(2, "Pieseň"_cp));
  testing::WriteFileBytes(other.File("Two.mid"), testing::MidiHeader(1, 2, 96) +
                                                     testing::MidiTrack(testing::EndOfTrack()) +
                                                     testing::MidiTrack(testing::EndOfTrack()));
  // Built while its own folder is still empty, so both melodies found later must come from the
  // folder chosen below.
  MelodyWindow window(t.services, t.FileOutput());
  window.show();
  QString title;
  QString filter;
  window.choose_file = [&](const QString&, const QString& caption, const QString& patterns) {
    title = caption;
    filter = patterns;
    return QString::fromStdString(other.File("Song.MID"));
  };
  window.RunButton(1113);
  EXPECT_EQ(title, QString::fromUtf8("Adresár s melódiami"));
  EXPECT_TRUE(filter.startsWith(QString::fromUtf8("Melódie *.MID"))) << filter.toStdString();
  EXPECT_EQ(t.rig.context.settings.midi_dir, other.path() + "/");
  // Both are listed, although one has a lower-case extension and the filter shown to the user
  // names *.MID.
  ASSERT_EQ(window.gallery().size(), 2u);
  EXPECT_EQ(window.picked(), nullptr);
  EXPECT_EQ(window.page_start(), 0);
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Melódie"));

  t.rig.Forget();
  window.RunButton(1117);
  const std::vector<std::string> lines = t.rig.Lines();
  // Compares whole lines: the bare command plays the tone, while a line that goes on with an
  // equals sign would not be counted.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "AT^SRTC"), 1);

  QTest::mouseClick(&window, Qt::LeftButton, {}, CellCentre(1));  // Two.mid
  ASSERT_NE(window.picked(), nullptr);
  EXPECT_FALSE(window.picked()->playable);
  t.rig.Forget();
  window.RunButton(1111);
  EXPECT_EQ(t.rig.Count("AT^SBNW"), 0) << "nothing goes to the phone";
  // Exactly one message is expected, so neither the folder change nor the ring tone test may have
  // reported anything before it.
  EXPECT_EQ(t.rig.ui.ErrorTexts(), std::vector<std::string>{std::string(MessageText(33))});

  QTest::mouseClick(&window, Qt::LeftButton, {}, CellCentre(0));  // Song.MID
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Pieseň"));
  t.rig.Forget();
  window.RunButton(1111);
  EXPECT_GE(t.rig.Count("AT^SBNW=\"MID\",0,"), 1) << "shown position 1 is slot 0";
}

// A track name is the file's bytes: a CR LF or a tab in it reached the caption as it stood.
TEST(MelodyWindow, ControlCharactersOfATrackNameShowAsBlanks) {
  struct Case {
    const char* name;
    std::string track;
    const char* caption;
  };
  // Each control character becomes one blank, so CR LF inside a name leaves two. Blanks at the end
  // are dropped, and a name with nothing left falls back to the window's ordinary title.
  const Case cases[] = {
      {"CR LF inside", std::string("Prvá\r\nDruhá"_cp), "Prvá  Druhá"},
      {"a tab and a trailing CR LF", std::string("Pieseň\tA\r\n"_cp), "Pieseň A"},
      {"only control characters", "\r\n", "Melódie"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each case gives it an empty folder, so cell 0 is sure to be this case's file.
    MelodyRig t;
    testing::WriteFileBytes(t.folder.File("Song.MID"), testing::Tune(2, c.track));
    MelodyWindow window(t.services, t.FileOutput());
    window.show();
    QTest::mouseClick(&window, Qt::LeftButton, {}, CellCentre(0));
    ASSERT_NE(window.picked(), nullptr);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.caption));
  }
}

TEST(MelodyWindow, PlaysThroughTheSynthesizerToTheEnd) {
  MelodyRig t;
  testing::WriteFileBytes(t.folder.File("Short.mid"), testing::Tune(1));
  MelodyWindow window(t.services, t.FileOutput());
  window.show();
  QTest::mouseClick(&window, Qt::LeftButton, {}, CellCentre(0));
  // The spy has to exist before playing starts, or a signal sent early would be missed.
  QSignalSpy finished(&window.player(), &MidiPlayer::Finished);
  QTest::mouseClick(&window, Qt::LeftButton, {}, ItemCentre(window, 1121));
  EXPECT_TRUE(window.player().Playing());
  EXPECT_TRUE(t.rig.ui.ErrorTexts().empty());
  // One note lasts 500 ms; the 5 seconds are only a limit for a slow machine. The wait also runs
  // the event loop that the player's timer needs.
  ASSERT_TRUE(finished.wait(5000));
  EXPECT_FALSE(window.player().Playing());
  EXPECT_EQ(window.player().PlayPosition(), 3);  // program change, note on, note off
}

TEST(MelodyWindow, StopClearsTheTable) {
  MelodyRig t;
  // Eight notes of 500 ms make 4 seconds, long enough that the melody is still playing when the
  // stop comes.
  testing::WriteFileBytes(t.folder.File("Long.mid"), testing::Tune(8));
  MelodyWindow window(t.services, t.FileOutput());
  QTest::mouseClick(&window, Qt::LeftButton, {}, CellCentre(0));
  window.RunButton(1121);
  ASSERT_TRUE(window.player().Playing());
  window.RunButton(1122);
  EXPECT_FALSE(window.player().Playing());
  // Stopping drops the loaded events too, not just the timer.
  EXPECT_TRUE(window.player().reading().events.empty());
}

// The events without a delay go out at once, in Play itself (a chord does not wait for the
// timer); the next one waits for its delay, and the last one ends the play. Stopping silences
// every channel.
TEST(MidiPlayer, EventsWithoutDelayGoOutAtOnceTheRestAfterTheTimer) {
  testing::SimulatedPhoneRig rig;
  testing::TempDir dir;
  MidiOutput output({.audio_driver = "file",
                     .audio_file = dir.File("played.wav"),
                     .list_sequencer_ports = false});
  // The player works on the output declared above it, which therefore has to outlive it.
  MidiPlayer player(output, rig.ui);
  testing::WriteFileBytes(dir.File("two.mid"), testing::Tune(2));
  ASSERT_TRUE(player.Load(dir.File("two.mid")));
  // Program change and note on at 0 ms, note off after 500, note on at 0, note off after 500.
  ASSERT_EQ(player.reading().events.size(), 5u);
  QSignalSpy finished(&player, &MidiPlayer::Finished);
  player.Play();
  ASSERT_TRUE(player.Playing());
  EXPECT_EQ(output.SentCount(), 2) << "the two events at 0 ms, sent before Play returned";
  // The position already counts the event it is waiting for, so it is one ahead of the two sent.
  EXPECT_EQ(player.PlayPosition(), 3) << "the third waits for its 500 ms";
  ASSERT_TRUE(finished.wait(10000));
  EXPECT_FALSE(player.Playing());
  EXPECT_FALSE(output.IsOpen());
  // The 16 messages that silence the channels are counted as sent as well: 5 + 16 = 21.
  EXPECT_EQ(output.SentCount(), 5 + 16) << "every event, then all notes off on 16 channels";
  EXPECT_TRUE(rig.ui.ErrorTexts().empty());
}

TEST(MidiOutput, DeviceRulePrefersAMicrosoftPortElseTheLast) {
  using K = MidiDevice::Kind;
  struct Row {
    const char* name;
    std::vector<MidiDevice> devices;
    int chosen;
  };
  // The result is an index into the device list, or -1 for an empty one. In the third row no port
  // is from Microsoft, so the last device, index 1, is taken; in the fourth the Microsoft port at
  // 1 wins over the synthesizer behind it at 2.
  const Row rows[] = {
      {"none", {}, -1},
      {"synthesizer alone", {{K::kSynthesizer, "FluidSynth", -1, -1}}, 0},
      {"ports then synthesizer",
       {{K::kSequencerPort, "Midi Through: Port-0", 14, 0},
        {K::kSynthesizer, "FluidSynth", -1, -1}},
       1},
      {"a Microsoft port",
       {{K::kSequencerPort, "x", 1, 0},
        {K::kSequencerPort, "Microsoft GS Wavetable", 2, 0},
        {K::kSynthesizer, "FluidSynth", -1, -1}},
       1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ChooseMidiDevice(row.devices), row.chosen);
  }
  EXPECT_EQ(MidiOpenErrorText(MidiOpenError::kAllocated), "Specifikovaný MIDI port je obsazen"_cp);
  EXPECT_EQ(MidiOpenErrorText(MidiOpenError::kOther), "Neznámá chyba portu MIDI"_cp);
  // What the sequencer answers when the port is opened or connected to, and the text shown.
  const struct {
    const char* name;
    int error;
    std::string_view text;
  } errors[] = {
      {"a port another program holds", -EBUSY, "Specifikovaný MIDI port je obsazen"_cp},
      {"no sequencer device", -ENOENT, "Neznámá chyba portu MIDI"_cp},
      {"not permitted", -EPERM, "Neznámá chyba portu MIDI"_cp},
      {"the port went away", -ENXIO, "Neznámá chyba portu MIDI"_cp},
      {"no memory", -ENOMEM, "Neznámá chyba portu MIDI"_cp},
  };
  // The sequencer reports failures as negative errno values. Only -EBUSY means that the port is
  // taken; the others share the general text.
  for (const auto& e : errors) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(MidiOpenErrorText(SequencerOpenError(e.error)), e.text);
  }
  MidiOutput output({.list_sequencer_ports = false});
  ASSERT_EQ(output.Devices().size(), 1u);
  EXPECT_EQ(output.Devices().back().kind, K::kSynthesizer);
  // The synthesizer needs a sound font to make any sound, so this fails on a machine where none is
  // found.
  EXPECT_FALSE(FindSoundFont().empty());
}

TEST(MidiOutput, AnOutputThatCannotOpenShowsTheUnknownErrorAndPlaysNothing) {
  testing::SimulatedPhoneRig rig;
  // A sound font that does not exist makes the opening fail without depending on the machine's
  // devices.
  MidiOutput output({.sound_font = "/nonexistent.sf2", .list_sequencer_ports = false});
  MidiPlayer player(output, rig.ui);
  testing::TempDir dir;
  testing::WriteFileBytes(dir.File("a.mid"), testing::Tune(1));
  // Loading only reads the file and succeeds; the output is not needed until Play.
  ASSERT_TRUE(player.Load(dir.File("a.mid")));
  player.Play();
  EXPECT_FALSE(player.Playing());
  EXPECT_EQ(rig.ui.ErrorTexts(),
            std::vector<std::string>{std::string("Neznámá chyba portu MIDI"_cp)});
}

// Runs a sox tool and takes one number from what it prints: the entire output when key is empty,
// otherwise the part after the colon on the first line that starts with key. A program that is
// missing, takes over 30 seconds or prints no such line gives -1, which fails both checks of the
// caller.
double SoxValue(const QString& program, const QStringList& args, const QString& key) {
  QProcess sox;
  sox.start(program, args);
  if (!sox.waitForFinished(30000)) return -1;
  // Both streams are joined because sox writes its stat report to the error stream, while soxi
  // prints to the standard one.
  const QString out = QString::fromUtf8(sox.readAllStandardOutput() + sox.readAllStandardError());
  if (key.isEmpty()) return out.trimmed().toDouble();
  for (const QString& line : out.split('\n')) {
    if (line.startsWith(key)) return line.section(':', 1).trimmed().toDouble();
  }
  return -1;
}

TEST(MidiOutput, RendersTheEventTableIntoAWavFileOfItsLength) {
  testing::TempDir dir;
  struct Row {
    const char* name;
    std::string file;
  };
  // 1 ms a tick: 25 frames of 40 ticks.
  const std::string smpte =
      testing::MidiHeader(0, 1, 0xE728) +
      testing::MidiTrack(testing::Bytes({0x00, 0x90, 64, 110, 0x86, 0x0E, 0x80, 64, 0,  // 782 ms
                                         0x00, 0x90, 67, 110, 0x83, 0x60, 0x80, 67, 0}) +
                         testing::EndOfTrack());
  for (const Row& row :
       {Row{"four quarter notes at 120 bpm", testing::Tune(4)}, Row{"SMPTE", smpte}}) {
    SCOPED_TRACE(row.name);
    const MidiReading melody = ReadMidi(row.file);
    const std::string wav = dir.File("render.wav");
    ASSERT_TRUE(RenderMidiToWav(melody.events, wav));
    const double seconds = SoxValue("soxi", {"-D", QString::fromStdString(wav)}, {});
    // soxi gives seconds and the table's length is in milliseconds; 5 ms are allowed for rounding
    // to whole audio blocks.
    EXPECT_NEAR(seconds * 1000.0, static_cast<double>(PlaybackLength(melody.events)), 5.0);
    const double rms =
        SoxValue("sox", {QString::fromStdString(wav), "-n", "stat"}, "RMS     amplitude");
    // A file of the right length could still be silent, so the loudness is checked too.
    EXPECT_GT(rms, 0.001);
  }
  // A quarter note at 120 bpm lasts 60000 / 120 = 500 ms, and four of them 2000.
  EXPECT_EQ(PlaybackLength(ReadMidi(testing::Tune(4)).events), 2000u);
  // The two delays are variable-length numbers of 7 bits a byte: 86 0E is 6 * 128 + 14 = 782 and
  // 83 60 is 3 * 128 + 96 = 480. At 1 ms a tick they are milliseconds as they stand.
  EXPECT_EQ(PlaybackLength(ReadMidi(smpte).events), 782u + 480u);
}

}  // namespace
}  // namespace tavoli
