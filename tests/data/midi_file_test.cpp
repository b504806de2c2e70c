#include "data/midi_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/media_files.h"

namespace tavoli {
namespace {

using testing::Bytes;
using testing::EndOfTrack;
using testing::MidiHeader;
using testing::MidiTrack;
using testing::Tune;

MidiReading ReadWithCopy(std::string_view bytes) { return ReadMidi(bytes, {.make_copy = true}); }

TEST(MidiFile, TempoAndDivision96Give500MsPer96Ticks) {
  const std::string body = Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) +  // 500000 us
                           Bytes({0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0}) + EndOfTrack();
  const MidiReading m = ReadMidi(MidiHeader(0, 1, 96) + MidiTrack(body));
  ASSERT_EQ(m.events.size(), 2u);
  EXPECT_EQ(m.events[1].delta_ticks, 96);
  EXPECT_EQ(m.events[1].delta_ms, 500u);
  EXPECT_EQ(m.tempo, 120);
  EXPECT_TRUE(m.playable);
  EXPECT_TRUE(m.track_ended);
}

TEST(MidiFile, SmpteDivisionOf25FramesBy40TicksIsOneMsATick) {
  // High byte -25 (0xE7), 40 ticks a frame; a tempo event changes nothing then.
  const std::string body = Bytes({0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}) +
                           Bytes({0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0}) + EndOfTrack();
  const MidiReading m = ReadMidi(MidiHeader(0, 1, 0xE728) + MidiTrack(body));
  EXPECT_TRUE(m.frame_time);
  EXPECT_DOUBLE_EQ(m.ms_per_tick, 1.0);
  ASSERT_EQ(m.events.size(), 2u);
  EXPECT_EQ(m.events[1].delta_ms, 480u);
  EXPECT_EQ(m.tempo, 60);
}

TEST(MidiFile, RunningStatusIsReadAndCopiedByteForByte) {
  const std::string body =
      Bytes({0x00, 0x90, 60, 100, 0x10, 62, 100, 0x10, 64, 100}) + EndOfTrack();
  const std::string file = MidiHeader(0, 1, 96) + MidiTrack(body);
  const MidiReading m = ReadWithCopy(file);
  ASSERT_EQ(m.events.size(), 3u);
  for (const MidiEvent& e : m.events) EXPECT_EQ(e.status, 0x90);
  EXPECT_EQ(m.events[2].data1, 64);
  EXPECT_EQ(m.copy, file);
  EXPECT_TRUE(PhoneCopySendable(m));
}

TEST(MidiFile, PhoneCopyKeepsChannelTempoTimeSignatureAndEndOnly) {
  const std::string kept_start = Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) +
                                 Bytes({0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8});
  const std::string body = Bytes({0x00, 0xFF, 0x03, 0x04}) + "Name" + kept_start +
                           Bytes({0x00, 0xFF, 0x01, 0x02}) + "hi" +       // text
                           Bytes({0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7}) +  // sysex
                           Bytes({0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0}) + EndOfTrack();
  const MidiReading m = ReadWithCopy(MidiHeader(0, 1, 96) + MidiTrack(body));
  EXPECT_EQ(m.name, "Name");
  const std::string copied_body =
      kept_start + Bytes({0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0}) + EndOfTrack();
  EXPECT_EQ(m.copy, MidiHeader(0, 1, 96) + MidiTrack(copied_body));
  EXPECT_TRUE(PhoneCopySendable(m));
}

// A removed event's delta moves to the next event kept: the note after a lyric 48 ticks
// later still starts 96 ticks after the previous one, on the PC and on the phone.
TEST(MidiFile, RemovedEventsHandTheirDeltaOn) {
  const std::string body = Bytes({0x00, 0x90, 60, 100}) + Bytes({0x30, 0xFF, 0x05, 0x02}) +
                           "la" +                                      // lyric at +48
                           Bytes({0x20, 0xF0, 0x01, 0xF7}) +           // sysex at +32
                           Bytes({0x10, 0x80, 60, 0}) + EndOfTrack();  // note off at +16
  const MidiReading m = ReadWithCopy(MidiHeader(0, 1, 96) + MidiTrack(body));
  ASSERT_EQ(m.events.size(), 2u);
  EXPECT_EQ(m.events[1].delta_ticks, 96);
  EXPECT_EQ(m.events[1].delta_ms, 500u);
  EXPECT_EQ(m.copy, MidiHeader(0, 1, 96) +
                        MidiTrack(Bytes({0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0}) + EndOfTrack()));
  // A removed event before a tempo change keeps its time at the old tempo.
  const std::string two_tempos = Bytes({0x00, 0x90, 60, 100}) + Bytes({0x60, 0xFF, 0x01, 0x00}) +
                                 Bytes({0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}) +  // 60 bpm
                                 Bytes({0x60, 0x80, 60, 0}) + EndOfTrack();
  const MidiReading t = ReadMidi(MidiHeader(0, 1, 96) + MidiTrack(two_tempos));
  ASSERT_EQ(t.events.size(), 2u);
  EXPECT_EQ(t.events[1].delta_ms, 1500u);  // 500 ms at 120 bpm, then 1000 ms at 60 bpm
}

TEST(MidiFile, HighFirstDataByteGets77AddedInTableAndCopy) {
  const std::string body = Bytes({0x00, 0xB0, 180, 5}) + EndOfTrack();
  const MidiReading m = ReadWithCopy(MidiHeader(0, 1, 96) + MidiTrack(body));
  ASSERT_EQ(m.events.size(), 1u);
  EXPECT_EQ(m.events[0].data1, static_cast<std::uint8_t>(180 + 77));
  EXPECT_EQ(m.copy, MidiHeader(0, 1, 96) +
                        MidiTrack(Bytes({0x00, 0xB0, (180 + 77) % 256, 5}) + EndOfTrack()));
}

TEST(MidiFile, LongDelaysAreClampedAndPlayTheirLow16Bits) {
  // 0x8F 0xFF 0xFF 0x7F ticks at 5.2 ms: far past 32 bits of milliseconds.
  const std::string body =
      Bytes({0x8F, 0xFF, 0xFF, 0x7F, 0x90, 60, 1, 0x83, 0xD4, 0x60, 0x80, 60, 0}) + EndOfTrack();
  const MidiReading m = ReadMidi(MidiHeader(0, 1, 1) + MidiTrack(body));
  ASSERT_EQ(m.events.size(), 2u);
  EXPECT_EQ(m.events[0].delta_ticks, -1);
  EXPECT_EQ(m.events[0].delta_ms, 0xFFFFFFFFu);
  // 60000 ticks at division 1 (500 ms a tick): 30000000 ms, whose low 16 bits are played.
  EXPECT_EQ(m.events[1].delta_ms, 30000000u);
  EXPECT_EQ(PlaybackDelay(m.events[1]), 30000000u & 0xFFFFu);
}

TEST(MidiFile, DamagedHeadersAndZeroDivisors) {
  const std::string notes = Bytes({0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0}) + EndOfTrack();
  struct Row {
    const char* name;
    std::string bytes;
    bool playable;
    bool ended;
  };
  std::string long_track =
      MidiHeader(0, 1, 96) + "MTrk" + testing::Be32Bytes(30000) + std::string(30000, '\0');
  const Row rows[] = {
      {"good", MidiHeader(0, 1, 96) + MidiTrack(notes), true, true},
      {"empty", "", false, false},
      {"header cut", MidiHeader(0, 1, 96).substr(0, 11), false, false},
      {"not MThd", "MThx" + MidiHeader(0, 1, 96).substr(4) + MidiTrack(notes), false, false},
      {"format 1, two tracks", MidiHeader(1, 2, 96) + MidiTrack(notes) + MidiTrack(notes), false,
       false},
      {"format 1, one track", MidiHeader(1, 1, 96) + MidiTrack(notes), false, true},
      {"division 0", MidiHeader(0, 1, 0) + MidiTrack(notes), false, false},
      {"SMPTE 0 ticks a frame", MidiHeader(0, 1, 0xE700) + MidiTrack(notes), false, false},
      {"tempo 0",
       MidiHeader(0, 1, 96) + MidiTrack(Bytes({0x00, 0xFF, 0x51, 0x03, 0, 0, 0}) + notes), false,
       false},
      {"tempo of 2 bytes at the end",
       MidiHeader(0, 1, 96) + MidiTrack(Bytes({0x00, 0xFF, 0x51, 0x02, 7, 0xA1})), true, false},
      {"track cut short", MidiHeader(0, 1, 96) + MidiTrack(notes).substr(0, 14), true, false},
      // Its events end properly before the bytes do: the copy's length is put right.
      {"track length past the file",
       MidiHeader(0, 1, 96) + "MTrk" + testing::Be32Bytes(500) + notes, true, true},
      {"track of 30000 bytes", long_track, true, false},
      {"meta length past the track",
       MidiHeader(0, 1, 96) + MidiTrack(Bytes({0x00, 0xFF, 0x01, 0x7F, 1})), true, false},
      {"sysex length past the track",
       MidiHeader(0, 1, 96) + MidiTrack(Bytes({0x00, 0xF0, 0x8F, 0x7F})), true, false},
      // A second header after the track ends the reading: the file keeps the format, the
      // timing and the events of its first header and track.
      {"second header after the track",
       MidiHeader(0, 1, 96) + MidiTrack(notes) + MidiHeader(0x7400, 1, 0) +
           MidiTrack(Bytes({0x00, 0xFF, 0x51, 0x03, 0, 0, 0}) + notes),
       true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const MidiReading m = ReadWithCopy(row.bytes);
    EXPECT_EQ(m.playable, row.playable);
    EXPECT_EQ(m.track_ended, row.ended);
    EXPECT_EQ(PhoneCopySendable(m), row.ended);
    if (!row.playable) {
      EXPECT_TRUE(m.events.empty() || m.format != 0);
    }
    // The gallery reads the header alone: it sees the format and the tracks the player sees.
    const MidiReading header = ReadMidi(row.bytes, {.header_only = true});
    EXPECT_EQ(header.format, m.format);
    EXPECT_EQ(header.track_count, m.track_count);
  }
}

TEST(MidiFile, HeaderOnlyGivesThePlayableFlag) {
  EXPECT_TRUE(ReadMidi(Tune(3), {.header_only = true}).playable);
  EXPECT_TRUE(ReadMidi(Tune(3), {.header_only = true}).events.empty());
  EXPECT_FALSE(ReadMidi(MidiHeader(1, 2, 96), {.header_only = true}).playable);
}

TEST(MidiFile, CopyLargerThanTheBufferIsNotSendable) {
  const std::string file = Tune(2500);  // about 20 KB of notes
  ASSERT_GT(file.size(), kMidiObjectMax);
  const MidiReading m = ReadWithCopy(file);
  EXPECT_TRUE(m.copy_overflow);
  EXPECT_LE(m.copy.size(), kMidiObjectMax);
  EXPECT_FALSE(PhoneCopySendable(m));
  EXPECT_EQ(m.events.size(), kMidiEventMax);  // the table keeps its first 3333 events
}

TEST(MidiFile, TrackLengthOfTheCopyIsCorrected) {
  const MidiReading m = ReadWithCopy(Tune(4, "Name of the tune"));
  ASSERT_TRUE(PhoneCopySendable(m));
  const std::string& c = m.copy;
  const std::uint32_t length =
      (static_cast<unsigned char>(c[18]) << 24) | (static_cast<unsigned char>(c[19]) << 16) |
      (static_cast<unsigned char>(c[20]) << 8) | static_cast<unsigned char>(c[21]);
  EXPECT_EQ(length, c.size() - 22);
  EXPECT_EQ(ReadMidi(c).events.size(), ReadMidi(Tune(4)).events.size());
  EXPECT_EQ(PlaybackLength(ReadMidi(c).events), 2000u);
}

}  // namespace
}  // namespace tavoli
