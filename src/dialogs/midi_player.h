// The melody window's player: reads a melody into its event table and sends the events to
// the MIDI output, each after its delay, paced by one precise timer on the window's event
// loop. Events with no delay go out at once one after the other, so chords do not wait.
//
//   MidiPlayer player(output, context.ui);
//   player.Load(path);          // the table and the name (the track name)
//   player.Play();              // "Neznámá chyba portu MIDI" when the device will not open
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <string>

#include "data/midi_file.h"
#include "dialogs/midi_output.h"

namespace tavoli {

class UserInterface;

class MidiPlayer : public QObject {
  Q_OBJECT

 public:
  // Chooses the device of `output` (ChooseMidiDevice); both must outlive the player.
  MidiPlayer(MidiOutput& output, UserInterface& ui, QObject* parent = nullptr);
  ~MidiPlayer() override;

  // Reads the file: the whole melody, or its header alone (the gallery's flag). Replaces the
  // event table. False when the file cannot be opened.
  bool Load(const std::string& path, bool header_only = false);
  const MidiReading& reading() const { return reading_; }
  bool Playable() const { return reading_.playable; }
  int device() const { return device_; }

  // Stops, opens the device and starts with the first event; an opening error is shown and
  // nothing plays.
  void Play();
  // Closes the device and kills the timer; with `clear_table` the event table empties too.
  void Stop(bool clear_table = false);
  bool Playing() const { return playing_; }
  int PlayPosition() const { return position_; }

 signals:
  void Finished();

 private:
  void Next();
  void Fire();

  MidiOutput& output_;
  UserInterface& ui_;
  int device_ = -1;
  MidiReading reading_;
  int position_ = 0;
  bool playing_ = false;
  std::uint32_t pending_ = 0;
  QTimer timer_;
};

}  // namespace tavoli
