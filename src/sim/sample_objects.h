// The objects the simulated phone comes with, made here rather than copied from anywhere:
// operator logos as small monochrome BMP files, melodies as format-0 MIDI files, and the
// organiser entries and address-book cards as the phone writes them (vCalendar 1.0, vCard
// in the 2.1 style with quoted-printable UTF-8).
#pragma once

#include <string>
#include <vector>

namespace phonesim {

// Returns a 1-bit BMP file of `width` x `height` pixels (rows bottom-up, each padded to four
// bytes, a two-colour palette) showing a frame and a diagonal pattern picked by `pattern`.
std::string MakeLogoBitmap(int width, int height, int pattern);

// One note of a melody: the MIDI key (60 is middle C) and its length in ticks.
struct MelodyNote {
  int key = 60;
  int ticks = 96;  // a quarter note at 96 ticks per quarter
};

// Returns a format-0 MIDI file with one track: the tempo, the instrument `program`, and the
// notes one after the other.
std::string MakeMelodyMidi(const std::vector<MelodyNote>& notes, int program, int beats_per_minute);

// The texts of the phone's own organiser entries and cards, lines ending in CR LF.
std::vector<std::string> SampleCalendarTexts();
std::vector<std::string> SampleCardTexts();

}  // namespace phonesim
