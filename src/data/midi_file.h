// Standard MIDI files (format 0, one track) as the melody window uses them: the table of
// timed events the player sends, and the phone copy, the same file without the events the
// phone has no use for. Works on the bytes of a file or of the phone's object and reads
// nothing past them.
//
//   MidiReading melody = ReadMidi(bytes, {.make_copy = true});
//   if (melody.playable) player.Play(melody.events);     // 96 ticks at 120 bpm: 500 ms
//   if (PhoneCopySendable(melody)) Send(melody.copy);
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavoli {

inline constexpr std::size_t kMidiTrackMax = 30000;   // a track this long or longer is not read
inline constexpr std::size_t kMidiEventMax = 3333;    // the event table's capacity
inline constexpr std::size_t kMidiObjectMax = 20000;  // the phone's melody buffer

struct MidiEvent {
  std::int32_t delta_ticks = 0;  // from the previous event; -1 when it needs more than 16 bits
  std::uint32_t delta_ms = 0;    // rounded, held at the 32-bit maximum
  std::uint8_t status = 0;
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;

  // The short message of the event: status + data1 * 256 + data2 * 65536.
  std::uint32_t ShortMessage() const {
    return status | (static_cast<std::uint32_t>(data1) << 8) |
           (static_cast<std::uint32_t>(data2) << 16);
  }
};

struct MidiReadOptions {
  bool header_only = false;  // stop after the header chunk (the gallery's flag)
  bool make_copy = false;    // build the phone copy
  std::size_t copy_capacity = kMidiObjectMax;
};

struct MidiReading {
  std::string name;  // the last track name read
  std::uint16_t format = 0;
  std::uint16_t track_count = 0;
  std::uint16_t division = 0;
  bool frame_time = false;  // the division gives frames per second and ticks per frame
  double ms_per_tick = 0;   // from the header, then from each tempo event
  int tempo = 120;          // beats per minute (kept for show, not used for timing)
  // Format 0 with one track and a divisor that is not 0 (division, tempo, frames x ticks).
  bool playable = false;
  bool zero_divisor = false;  // a division, tempo or SMPTE product of 0 was met
  bool track_ended = false;   // a track was parsed to its end-of-track event
  std::vector<MidiEvent> events;
  std::string copy;            // the phone copy (make_copy), at most copy_capacity bytes
  bool copy_overflow = false;  // the copy needed more than copy_capacity bytes
};

// Reads a MIDI file. Meta and system-exclusive events are not entered into the table, and
// those the phone copy leaves out (every meta event but end of track, tempo and time
// signature; system exclusive; statuses without data bytes) are left out whole: their delta
// time moves to the next event kept, so the events after them keep their times. The copy's
// track length is the number of bytes it holds. A first data byte of 180 or more gets 77
// added, in the table and in the copy, as the phone itself writes it. Reading ends at a
// chunk that is neither the first "MThd" nor an "MTrk".
MidiReading ReadMidi(std::string_view bytes, const MidiReadOptions& options = {});

// Returns whether the copy may go to the phone: the file was read to its end of track, the
// copy fitted, and it holds 1 to 20000 bytes. Sending anything else would erase the phone's
// melody or leave a stub of a header there.
bool PhoneCopySendable(const MidiReading& reading);

// Returns the delay the player waits before it sends `event`: the low 16 bits of its delay
// in milliseconds (a delay of 70000 ms waits 4464 ms).
inline std::uint16_t PlaybackDelay(const MidiEvent& event) {
  return static_cast<std::uint16_t>(event.delta_ms & 0xFFFFu);
}

// Returns the sum of the playback delays of `events` in milliseconds.
std::uint64_t PlaybackLength(const std::vector<MidiEvent>& events);

}  // namespace tavoli
